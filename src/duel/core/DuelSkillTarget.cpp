// Targeting: the candidate flags of one entry and the order patterns that take targets.
#include <algorithm>

#include "duel/core/DuelRules.h"
#include "duel/core/DuelSkill.h"
#include "duel/core/DuelUtils.h"

namespace {

constexpr uint32_t RANDOM_TARGET_MODULUS = 2147483647u;

bool HasColorBit(int mask, int color) { return color >= 1 && color <= 4 && (mask & (1 << (color - 1))) != 0; }

// The released stones are the first r, r being the number of stones marked released.
int ReleasedStones(const UnitState& u) {
  int r = 0;
  for (int k = 0; k < 3; ++k) r += (u.AtkOpen[k] || u.AtkOpenTemp[k]) ? 1 : 0;
  return r;
}

bool AnyReleased(const UnitState& u, bool sealed, int color) {
  const int r = ReleasedStones(u);
  for (int k = 0; k < r; ++k) {
    if (u.AtkNerf[k] == sealed && (color == 0 || u.AtkColor[k] == color)) return true;
  }
  return false;
}

template <class Flags>
bool FirstFlagged(const Flags& flags, bool fromTop, int& side, int& position) {
  for (int s = 1; s >= 0; --s) {
    const int n = static_cast<int>(flags[s].size());
    for (int i = 0; i < n; ++i) {
      const int p = fromTop ? n - 1 - i : i;
      if (flags[s][p]) {
        side = s;
        position = p;
        return true;
      }
    }
  }
  return false;
}

template <class Flags, class Targets>
void AppendFlagged(Targets& out, DuelArea area, const Flags& flags) {
  for (int s = 1; s >= 0; --s) {
    for (size_t p = 0; p < flags[s].size(); ++p) {
      if (flags[s][p]) out.push_back({area, s, static_cast<int>(p), 0});
    }
  }
}

bool PassesState(const UnitState& u, int filter) {
  const bool active = u.State == UnitState::STATE_ACTIVE;
  const bool skill = u.SkillType != UnitState::SKILL_TYPE_NONE;
  const int r = ReleasedStones(u);
  switch (filter) {
    case 1: return active;
    case 2: return u.State != UnitState::STATE_DISABLED && !AnyReleased(u, true, 0);
    case 3: return r >= 1 && (active || AnyReleased(u, true, 0));
    case 4: return u.State == UnitState::STATE_DISABLED;
    case 5: case 6: case 7: case 8: return active && AnyReleased(u, false, filter - 4);
    case 9: return active && AnyReleased(u, false, 0);
    case 10: case 11: case 12: case 13: return active && AnyReleased(u, true, filter - 9);
    case 14: return r >= 1 && (!active || !AnyReleased(u, false, 0));
    case 15: case 16: case 17: case 18: return active && AnyReleased(u, true, filter - 14);
    case 19: return skill && (u.fSkillOpen || u.fSkillOpenTemp) && !u.fSkillNerf;
    case 20: return !(skill && u.fSkillOpen && u.fSkillOpenTemp && !u.fSkillNerf);
    case 21: return skill && u.fSkillNerf;
    case 22: return skill && u.fSkillOpenTemp;
    case 23: return skill;
    case 24: return skill && u.fSkillOpen;
    case 25: return skill && !(u.fSkillOpen && u.fSkillOpenTemp);
    case 26: return !skill;
    default: return true;
  }
}

}  // namespace

int DuelSkill::SetTargetArea(int side, int card, const _SKILL_VALUE& entry, const CardTable& cards,
                             const DeckTable& deck, const HandTable& hand, const GraveTable& grave,
                             const FieldTable& field) {
  FlagSides(entry.targetSide, deck, hand, grave, field);
  const UnitState& user = cards[side][card];
  const int t = user.TargetId;
  const auto all = [&](auto&& keep) { KeepWhere(keep, cards, deck, hand, grave, field); };
  switch (entry.targetRelation) {
    case 1: all([t](const UnitState& u) { return u.UnitId == t; }); break;
    case 2: all([t](const UnitState& u) { return u.UnitId != t; }); break;
    case 3: all([t](const UnitState& u) { return u.TargetId == t; }); break;
    case 4: all([t](const UnitState& u) { return u.TargetId != t; }); break;
    default: break;
  }
  if (entry.areaMask != 0) {
    const int mask = entry.areaMask;
    for (int s = 0; s < SIDE_COUNT; ++s) {
      if (!(mask & 1)) FieldTarget[s] = {};
      if (!(mask & 2)) std::fill(DeckTarget[s].begin(), DeckTarget[s].end(), 0);
      if (!(mask & 4)) HandTarget[s] = {};
      if (!(mask & 8)) std::fill(GraveTarget[s].begin(), GraveTarget[s].end(), 0);
    }
  }
  FilterGrade(side, card, entry.gradeFilter, cards, deck, hand, grave, field);
  FilterColor(side, card, entry.colorFilter, cards, deck, hand, grave, field);
  SetAreaStateAttack(entry.stateFilter, cards, field);
  return GetAvailableUnitNum();
}

void DuelSkill::FlagSides(int targetSide, const DeckTable& deck, const HandTable& hand, const GraveTable& grave,
                          const FieldTable& field) {
  for (int s = 0; s < SIDE_COUNT; ++s) {
    // 0 both sides, 1 side 0, 2 side 1; any other value selects no side.
    const bool on = targetSide == 0 || targetSide == s + 1;
    DeckTarget[s].assign(deck[s].size(), on ? 1 : 0);
    GraveTarget[s].assign(grave[s].size(), on ? 1 : 0);
    for (int k = 0; k < HAND_SLOT_COUNT; ++k) HandTarget[s][k] = on && hand[s][k] >= 0;
    for (int c = 0; c < COLUMN_COUNT; ++c) {
      for (int l = 0; l < LEVEL_COUNT; ++l) FieldTarget[s][c][l] = on && field[s][c][l] >= 0;
    }
  }
}

template <class Keep>
void DuelSkill::KeepWhere(Keep&& keep, const CardTable& cards, const DeckTable& deck, const HandTable& hand,
                          const GraveTable& grave, const FieldTable& field) {
  for (int s = 0; s < SIDE_COUNT; ++s) {
    const std::vector<UnitState>& units = cards[s];
    for (int c = 0; c < COLUMN_COUNT; ++c) {
      for (int l = 0; l < LEVEL_COUNT; ++l) {
        bool& flag = FieldTarget[s][c][l];
        if (flag && !keep(units[field[s][c][l]])) flag = false;
      }
    }
    for (size_t p = 0; p < deck[s].size(); ++p) {
      if (DeckTarget[s][p] && !keep(units[deck[s][p]])) DeckTarget[s][p] = 0;
    }
    for (int k = 0; k < HAND_SLOT_COUNT; ++k) {
      if (HandTarget[s][k] && !keep(units[hand[s][k]])) HandTarget[s][k] = false;
    }
    for (size_t p = 0; p < grave[s].size(); ++p) {
      if (GraveTarget[s][p] && !keep(units[grave[s][p]])) GraveTarget[s][p] = 0;
    }
  }
}

void DuelSkill::DropOffField() {
  for (int s = 0; s < SIDE_COUNT; ++s) {
    std::fill(DeckTarget[s].begin(), DeckTarget[s].end(), 0);
    std::fill(GraveTarget[s].begin(), GraveTarget[s].end(), 0);
    HandTarget[s] = {};
  }
}

void DuelSkill::FilterGrade(int side, int card, int gradeFilter, const CardTable& cards, const DeckTable& deck,
                            const HandTable& hand, const GraveTable& grave, const FieldTable& field) {
  const int userGrade = cards[side][card].Grade;
  const auto grades = [&](auto&& inSet) {
    KeepWhere([&](const UnitState& u) { return inSet(u.Grade); }, cards, deck, hand, grave, field);
  };
  switch (gradeFilter) {
    case 0: grades([](int g) { return g >= 1 && g <= 3; }); return;
    case 1: case 2: case 3: grades([gradeFilter](int g) { return g == gradeFilter; }); return;
    case 4: grades([userGrade](int g) { return g == userGrade; }); return;
    case 9: grades([userGrade](int g) { return g >= 1 && g <= 3 && g != userGrade; }); return;
    case 5:
    case 6: {
      int g = 0;
      for (int s = 0; s < SIDE_COUNT; ++s) {
        for (const FieldColumn& column : field[s]) {
          for (int c : column) {
            if (c < 0) continue;
            const int grade = cards[s][c].Grade;
            if (g == 0 || (gradeFilter == 5 ? grade < g : grade > g)) g = grade;
          }
        }
      }
      for (int s = 0; s < SIDE_COUNT; ++s) {
        for (auto& column : FieldTarget[s]) {
          for (int l = 0; l < LEVEL_COUNT; ++l) column[l] = column[l] && l == g - 1;
        }
      }
      DropOffField();
      return;
    }
    case 7:
    case 8:
      for (int s = 0; s < SIDE_COUNT; ++s) {
        for (int c = 0; c < COLUMN_COUNT; ++c) {
          int keep = -1;
          for (int l = 0; l < LEVEL_COUNT; ++l) {
            if (field[s][c][l] >= 0 && (keep < 0 || gradeFilter == 8)) keep = l;
          }
          for (int l = 0; l < LEVEL_COUNT; ++l) FieldTarget[s][c][l] = FieldTarget[s][c][l] && l == keep;
        }
      }
      DropOffField();
      return;
    case 10:
      for (int c = 0; c < COLUMN_COUNT; ++c) {
        for (int l = 0; l < LEVEL_COUNT; ++l) {
          if (field[side][c][l] == card) FieldTarget[side][c][l] = false;
        }
      }
      DropOffField();
      return;
    default: return;
  }
}

void DuelSkill::FilterColor(int side, int card, int colorFilter, const CardTable& cards, const DeckTable& deck,
                            const HandTable& hand, const GraveTable& grave, const FieldTable& field) {
  const int userColor = cards[side][card].DefColor;
  const auto colors = [&](auto&& keep) {
    KeepWhere([&](const UnitState& u) { return keep(u.DefColor); }, cards, deck, hand, grave, field);
  };
  if (colorFilter == 0) return;
  if (colorFilter <= 15) {
    colors([colorFilter](int c) { return HasColorBit(colorFilter, c); });
  } else if (colorFilter == 16) {
    colors([userColor](int c) { return c == userColor; });
  } else if (colorFilter == 17) {
    colors([userColor](int c) { return c >= 1 && c <= 4 && c != userColor; });
  } else if (colorFilter == 18 || colorFilter == 19) {
    KeepFirstColumn(colorFilter == 18, field);
    DropOffField();
  } else if (colorFilter == 20) {
    const int end = (DuelUtils::GetInstance()->GetRandom() & 1u) ? COLUMN_COUNT - 1 : 0;
    int occupied = 0;
    for (int s = 1; s >= 0; --s) {
      occupied += DuelRules::OccupiedColumns(s, field);
      if (occupied > 3) FieldTarget[s][end] = {};
    }
    DropOffField();
  } else {
    colors([](int) { return false; });
  }
}

// Side 1 first, then side 0; only the first column of the scan that holds a unit keeps its flags.
void DuelSkill::KeepFirstColumn(bool fromLeft, const FieldTable& field) {
  bool found = false;
  for (int s = 1; s >= 0; --s) {
    for (int i = 0; i < COLUMN_COUNT; ++i) {
      const int c = fromLeft ? i : COLUMN_COUNT - 1 - i;
      const FieldColumn& column = field[s][c];
      const bool occupied = column[0] >= 0 || column[1] >= 0 || column[2] >= 0;
      if (found || !occupied) {
        FieldTarget[s][c] = {};
      } else {
        found = true;
      }
    }
  }
}

void DuelSkill::SetAreaStateAttack(int stateFilter, const CardTable& cards, const FieldTable& field) {
  if (stateFilter < 1 || stateFilter > 26) return;
  for (int s = 0; s < SIDE_COUNT; ++s) {
    for (int c = 0; c < COLUMN_COUNT; ++c) {
      for (int l = 0; l < LEVEL_COUNT; ++l) {
        bool& flag = FieldTarget[s][c][l];
        if (flag && !PassesState(cards[s][field[s][c][l]], stateFilter)) flag = false;
      }
    }
  }
}

int DuelSkill::GetAvailableUnitNum() const {
  int n = 0;
  for (int s = 0; s < SIDE_COUNT; ++s) {
    for (const auto& column : FieldTarget[s]) {
      for (bool f : column) n += f ? 1 : 0;
    }
    for (bool f : HandTarget[s]) n += f ? 1 : 0;
    for (uint8_t f : DeckTarget[s]) n += f;
    for (uint8_t f : GraveTarget[s]) n += f;
  }
  return n;
}

// ---- order patterns ----

int DuelSkill::Search(int side, int card, const _SKILL_VALUE& entry, const CardTable& cards) {
  return SetTargetArea(side, card, entry, cards, SkillDeckIds, SkillHandIds, SkillGraveIds, SkillFieldIds);
}

void DuelSkill::RunPattern(int side, int card, const _SKILL_VALUE& entry, CardTable& cards) {
  const int pattern = entry.orderPattern;
  if (pattern == PATTERN_ALL) {
    SkillAll(side, card, entry, cards);
    return;
  }
  uint32_t u = 0;
  if (pattern == PATTERN_RANDOM_CON && entry.repeatCount > 0) {
    u = DuelUtils::GetInstance()->GetRandom() % RANDOM_TARGET_MODULUS;
  }
  for (int r = 0; r < entry.repeatCount; ++r) {
    if (pattern == PATTERN_RANDOM_WIDE) u = DuelUtils::GetInstance()->GetRandom() % RANDOM_TARGET_MODULUS;
    const int n = Search(side, card, entry, cards);
    if (n < 1) return;
    Target target;
    if (pattern < PATTERN_RANDOM_WIDE) {
      if (!FirstInScan(pattern, target)) return;
    } else {
      NumberedCandidates(false);
      const uint32_t t = u % static_cast<uint32_t>(candidates_.size());
      if (pattern == PATTERN_RANDOM_CON) u = t;
      target = candidates_[t];
    }
    SetEffectType(target, entry, cards);
  }
}

// Patterns 0-7: the field of side 0 then side 1 (side 1 mirrored: the screen's right is side
// 0's column 3 and side 1's column 0), then deck, hand and grave, each side 1 then side 0.
bool DuelSkill::FirstInScan(int pattern, Target& target) const {
  const bool right = pattern % 2 == 0;
  const bool front = pattern == 0 || pattern == 1 || pattern == 4 || pattern == 5;
  const bool levelMajor = pattern >= 4;
  for (int s = 0; s < SIDE_COUNT; ++s) {
    const bool highColumnsFirst = right == (s == 0);
    for (int i = 0; i < COLUMN_COUNT * LEVEL_COUNT; ++i) {
      const int outer = levelMajor ? i / COLUMN_COUNT : i / LEVEL_COUNT;
      const int inner = levelMajor ? i % COLUMN_COUNT : i % LEVEL_COUNT;
      const int columnStep = levelMajor ? inner : outer;
      const int levelStep = levelMajor ? outer : inner;
      const int c = highColumnsFirst ? COLUMN_COUNT - 1 - columnStep : columnStep;
      const int l = front ? levelStep : LEVEL_COUNT - 1 - levelStep;
      if (FieldTarget[s][c][l]) {
        target = {DuelArea::FIELD, s, c, l};
        return true;
      }
    }
  }
  // Front order: the deck from the top, hand slots 2..0, the grave from the newest.
  int side = 0, position = 0;
  if (FirstFlagged(DeckTarget, front, side, position)) {
    target = {DuelArea::DECK, side, position, 0};
  } else if (FirstFlagged(HandTarget, front, side, position)) {
    target = {DuelArea::HAND, side, position, 0};
  } else if (FirstFlagged(GraveTarget, front, side, position)) {
    target = {DuelArea::GRAVE, side, position, 0};
  } else {
    return false;
  }
  return true;
}

// Patterns 8-10 number the candidates: the field of side 1 then side 0 (columns 3..0), then
// deck, hand and grave, each side 1 then side 0, from the bottom, slot 0, the oldest.
void DuelSkill::NumberedCandidates(bool fieldBackFirst) {
  candidates_.clear();
  for (int s = 1; s >= 0; --s) {
    for (int c = COLUMN_COUNT - 1; c >= 0; --c) {
      for (int i = 0; i < LEVEL_COUNT; ++i) {
        const int l = fieldBackFirst ? LEVEL_COUNT - 1 - i : i;
        if (FieldTarget[s][c][l]) candidates_.push_back({DuelArea::FIELD, s, c, l});
      }
    }
  }
  AppendFlagged(candidates_, DuelArea::DECK, DeckTarget);
  AppendFlagged(candidates_, DuelArea::HAND, HandTarget);
  AppendFlagged(candidates_, DuelArea::GRAVE, GraveTarget);
}

// Every repetition applies the effect to every candidate of its search. The candidates are
// taken as cards before the first effect, and each is found again where it is now: effects
// move cards within and between the lists, so positions taken earlier may no longer hold them.
void DuelSkill::SkillAll(int side, int card, const _SKILL_VALUE& entry, CardTable& cards) {
  for (int r = 0; r < entry.repeatCount; ++r) {
    if (Search(side, card, entry, cards) < 1) return;
    NumberedCandidates(true);
    picks_.clear();
    for (const Target& t : candidates_) picks_.push_back({t.side, CardAt(t)});
    for (const auto& [s, c] : picks_) {
      Target now;
      if (Locate(s, c, now)) SetEffectType(now, entry, cards);
    }
  }
}

int DuelSkill::CardAt(const Target& t) const {
  switch (t.area) {
    case DuelArea::FIELD: return SkillFieldIds[t.side][t.index][t.level];
    case DuelArea::HAND: return SkillHandIds[t.side][t.index];
    case DuelArea::DECK: return SkillDeckIds[t.side][t.index];
    case DuelArea::GRAVE: return SkillGraveIds[t.side][t.index];
    default: return -1;
  }
}

bool DuelSkill::Locate(int side, int cardIndex, Target& target) const {
  for (int c = 0; c < COLUMN_COUNT; ++c) {
    for (int l = 0; l < LEVEL_COUNT; ++l) {
      if (SkillFieldIds[side][c][l] == cardIndex) {
        target = {DuelArea::FIELD, side, c, l};
        return true;
      }
    }
  }
  for (int k = 0; k < HAND_SLOT_COUNT; ++k) {
    if (SkillHandIds[side][k] == cardIndex) {
      target = {DuelArea::HAND, side, k, 0};
      return true;
    }
  }
  const auto find = [&](const std::vector<int>& list, DuelArea area) {
    const auto it = std::find(list.begin(), list.end(), cardIndex);
    if (it == list.end()) return false;
    target = {area, side, static_cast<int>(it - list.begin()), 0};
    return true;
  };
  return find(SkillDeckIds[side], DuelArea::DECK) || find(SkillGraveIds[side], DuelArea::GRAVE);
}
