// Targeting: the candidate flags of one entry and the order patterns that take targets.
#include <algorithm>
#include <cstring>
#include <functional>

#include "duel/core/DuelRules.h"
#include "duel/core/DuelSkill.h"
#include "duel/core/DuelUtils.h"

namespace {

constexpr uint32_t RANDOM_TARGET_MODULUS = 2147483647u;

constexpr bool IsFrontPattern(int pattern) { return pattern == 0 || pattern == 1 || pattern == 4 || pattern == 5; }

// The field bits of patterns 0-7 in the order each scans a side: even patterns start at the
// screen's right (side 0's column 3, side 1's column 0), patterns 4-7 go level by level, and
// the front patterns take the front level first. Worked out once, so a scan only tests bits.
using FieldScan = std::array<uint8_t, COLUMN_COUNT * LEVEL_COUNT>;
using FieldScans = std::array<std::array<FieldScan, SIDE_COUNT>, 8>;
constexpr FieldScans MakeFieldScans() {
  FieldScans scans{};
  for (int pattern = 0; pattern < 8; ++pattern) {
    const bool right = pattern % 2 == 0;
    const bool levelMajor = pattern >= 4;
    for (int s = 0; s < SIDE_COUNT; ++s) {
      const bool highColumnsFirst = right == (s == 0);
      for (int i = 0; i < COLUMN_COUNT * LEVEL_COUNT; ++i) {
        const int outer = levelMajor ? i / COLUMN_COUNT : i / LEVEL_COUNT;
        const int inner = levelMajor ? i % COLUMN_COUNT : i % LEVEL_COUNT;
        const int columnStep = levelMajor ? inner : outer;
        const int levelStep = levelMajor ? outer : inner;
        const int c = highColumnsFirst ? COLUMN_COUNT - 1 - columnStep : columnStep;
        const int l = IsFrontPattern(pattern) ? levelStep : LEVEL_COUNT - 1 - levelStep;
        scans[pattern][s][i] = static_cast<uint8_t>(TargetFlags::FieldBit(c, l));
      }
    }
  }
  return scans;
}
constexpr FieldScans FIELD_SCANS = MakeFieldScans();

bool HasColorBit(int mask, int color) { return color >= 1 && color <= 4 && (mask & (1 << (color - 1))) != 0; }

// The released stones are the first r, r being the number of stones marked released.
int ReleasedStones(const UnitState& u) {
  int r = 0;
  for (int k = 0; k < 3; ++k) r += u.AtkOpen[k] | u.AtkOpenTemp[k];
  return r;
}

bool AnyReleased(const UnitState& u, bool sealed, int color) {
  const int r = ReleasedStones(u);
  for (int k = 0; k < r; ++k) {
    if (u.AtkNerf[k] == sealed && (color == 0 || u.AtkColor[k] == color)) return true;
  }
  return false;
}

bool PassesState(const UnitState& u, int filter) {
  const bool active = u.State == UnitState::STATE_ACTIVE;
  const bool skill = u.SkillType != UnitState::SKILL_TYPE_NONE;
  switch (filter) {
    case 1: return active;
    case 2: return u.State != UnitState::STATE_DISABLED && !AnyReleased(u, true, 0);
    case 3: return ReleasedStones(u) >= 1 && (active || AnyReleased(u, true, 0));
    case 4: return u.State == UnitState::STATE_DISABLED;
    case 5: case 6: case 7: case 8: return active && AnyReleased(u, false, filter - 4);
    case 9: return active && AnyReleased(u, false, 0);
    case 10: case 11: case 12: case 13: return active && AnyReleased(u, true, filter - 9);
    case 14: return ReleasedStones(u) >= 1 && (!active || !AnyReleased(u, false, 0));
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

// An entry is numbered once per user card and decision; another card's search with the same
// key may have its number already.
int DuelSkill::NumberEntry(int side, int card, const _SKILL_VALUE& entry, const UnitState& user) {
  const int id = memo_->IdOf(MemoKey(side, card, user, entry), [&] { return ReachOf(entry); });
  memo_->RememberEntryId(side, card, EntryIndex(entry), id);
  return id;
}

int DuelSkill::SetTargetArea(int side, int card, const _SKILL_VALUE& entry, const CardTable& cards,
                             const DeckTable& deck, const HandTable& hand, const GraveTable& grave,
                             const FieldTable& field) {
  // Every filter only clears flags, and none reads the flags another has left, so the tests
  // on each card are made in one pass while flagging, and the tests on places come after.
  // A grade filter that keeps one level of the field, whatever its units are, bounds the
  // flagging, so the units at the other levels are not tested at all.
  const uint16_t places = GradePlaces(entry.gradeFilter, cards, field);
  FlagCards(CardTests(entry, cards[side][card]), entry, places, cards, deck, hand, grave, field);
  FilterGrade(side, card, entry.gradeFilter, field);
  FilterColor(entry.colorFilter, field);
  return GetAvailableUnitNum();
}

// No test on a unit's state (the only changing fields a search reads), no random draw, and
// field candidates only: the areas name the field alone, or a filter keeps the field only.
inline bool DuelSkill::RestsOnFieldAlone(const _SKILL_VALUE& entry) {
  const PlaceFilter grade = GradePlaceFilter(entry.gradeFilter), color = ColorPlaceFilter(entry.colorFilter);
  const bool fieldOnly = (Areas(entry) & ~1) == 0 || grade.fieldOnly || color.fieldOnly;
  return !TestsState(entry) && !Draws(entry) && fieldOnly;
}

// Whether the search rests on the field alone, and the only side it reads: the side filter
// selects one side, and no filter on places reads both fields. The user's own fields the
// tests read are in the key.
SkillSearchMemo::Reach DuelSkill::ReachOf(const _SKILL_VALUE& entry) {
  const bool bothFields = GradePlaceFilter(entry.gradeFilter).readsBothFields ||
                          ColorPlaceFilter(entry.colorFilter).readsBothFields;
  const bool side0 = TargetsSide(entry, 0), side1 = TargetsSide(entry, 1);
  return {RestsOnFieldAlone(entry), side0 != side1 && !bothFields ? (side0 ? 0 : 1) : SkillSearchMemo::NO_SIDE};
}

// The whole entry, and of the user only what its tests read: the id, grade and colour the
// card tests compare with, and the user itself for the filter that leaves it out.
inline SkillSearchMemo::Key DuelSkill::MemoKey(int side, int card, const UnitState& user,
                                               const _SKILL_VALUE& entry) {
  static_assert(sizeof(_SKILL_VALUE) == 3 * sizeof(uint64_t), "an entry fills three key words");
  const auto pair = [](int high, int low) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | static_cast<uint32_t>(low);
  };
  const bool userLeftOut = GradePlaceFilter(entry.gradeFilter).readsUserPlace;
  SkillSearchMemo::Key key;
  std::memcpy(key.data(), &entry, sizeof entry);
  key[3] = pair(CardTests::TestsRelation(entry) ? user.TargetId : -1,
                CardTests::GradeReadsUser(entry) ? user.Grade : -1);
  key[4] = pair(CardTests::ColorReadsUser(entry) ? user.DefColor : -1, userLeftOut ? side : -1);
  key[5] = pair(userLeftOut ? card : -1, 0);
  return key;
}

// Filter values without a test on the card itself become NONE, so that a card meets only the
// tests the entry makes.
DuelSkill::CardTests::CardTests(const _SKILL_VALUE& entry, const UnitState& user)
    : relation(TestsRelation(entry) ? entry.targetRelation : NONE),
      targetId(user.TargetId),
      grade(TestsGrade(entry) ? entry.gradeFilter : NONE),
      userGrade(user.Grade),
      color(TestsColor(entry) ? entry.colorFilter : NONE),
      userColor(user.DefColor) {}

bool DuelSkill::CardTests::PassesRelation(const UnitState& u) const {
  switch (relation) {
    case 1: return u.UnitId == targetId;
    case 2: return u.UnitId != targetId;
    case 3: return u.TargetId == targetId;
    default: return u.TargetId != targetId;
  }
}

bool DuelSkill::CardTests::PassesGrade(int g) const {
  const bool anyGrade = g >= 1 && g <= 3;
  switch (grade) {
    case 0: return anyGrade;
    case 4: return g == userGrade;
    case 9: return anyGrade && g != userGrade;
    default: return g == grade;
  }
}

bool DuelSkill::CardTests::PassesColor(int c) const {
  if (color <= 15) return HasColorBit(color, c);
  if (color == 16) return c == userColor;
  return c >= 1 && c <= 4 && c != userColor;
}

uint16_t DuelSkill::Occupied(int side, const FieldTable& field) const {
  uint16_t bits = 0;
  for (int c = 0; c < COLUMN_COUNT; ++c) {
    for (int l = 0; l < LEVEL_COUNT; ++l) bits |= field[side][c][l] >= 0 ? 1u << TargetFlags::FieldBit(c, l) : 0;
  }
  return bits;
}

// Sides: 0 both, 1 side 0, 2 side 1; any other value selects no side. Areas: bit 0 field,
// bit 1 deck, bit 2 hand, bit 3 grave; 0 keeps all four. The state filter tests field units only.
void DuelSkill::FlagCards(const CardTests& tests, const _SKILL_VALUE& entry, uint16_t places, const CardTable& cards,
                          const DeckTable& deck, const HandTable& hand, const GraveTable& grave,
                          const FieldTable& field) {
  const int areas = Areas(entry);
  const int stateFilter = entry.stateFilter;
  const bool stateTest = TestsState(entry);
  for (int s = 0; s < SIDE_COUNT; ++s) {
    const bool on = TargetsSide(entry, s);
    const std::vector<UnitState>& units = cards[s];
    const auto passes = [&](int card) { return tests.Passes(units[card]); };
    uint16_t flagged = 0;
    if (on && (areas & 1)) {
      for (int column = 0; column < COLUMN_COUNT; ++column) {
        for (int level = 0; level < LEVEL_COUNT; ++level) {
          const uint16_t bit = 1u << TargetFlags::FieldBit(column, level);
          const int c = field[s][column][level];
          if (!(places & bit) || c < 0 || !passes(c) || (stateTest && !PassesState(units[c], stateFilter))) continue;
          flagged |= bit;
        }
      }
    }
    Flags.field[s] = flagged;
    uint8_t slots = 0;
    if (on && (areas & 4)) {
      for (int k = 0; k < HAND_SLOT_COUNT; ++k) slots |= hand[s][k] >= 0 && passes(hand[s][k]) ? 1u << k : 0;
    }
    Flags.hand[s] = slots;
    TargetFlags::Flag(Flags.deck[s], on && (areas & 2) ? &deck[s] : nullptr, passes);
    TargetFlags::Flag(Flags.grave[s], on && (areas & 8) ? &grave[s] : nullptr, passes);
  }
}

// The field places of either side the grade filter may keep: for the lowest or highest grade
// on the whole field the level of that grade (none on an empty field), else every place.
uint16_t DuelSkill::GradePlaces(int gradeFilter, const CardTable& cards, const FieldTable& field) {
  if (gradeFilter != 5 && gradeFilter != 6) return ALL_PLACES;
  const int g = gradeFilter == 5 ? FieldGrade(cards, field, std::less<int>()) : FieldGrade(cards, field, std::greater<int>());
  return g >= 1 && g <= LEVEL_COUNT ? TargetFlags::LevelBits(g - 1) : 0;
}

// The lowest (less) or highest (greater) grade on the field of both sides, 0 when it is empty;
// a unit of grade 0 starts the search again from the units after it.
template <class Better>
int DuelSkill::FieldGrade(const CardTable& cards, const FieldTable& field, Better better) {
  int g = 0;
  for (int s = 0; s < SIDE_COUNT; ++s) {
    const UnitState* units = cards[s].data();
    for (const FieldColumn& column : field[s]) {
      for (int c : column) {
        if (c < 0) continue;
        const int grade = units[c].Grade;
        if (g == 0 || better(grade, g)) g = grade;
      }
    }
  }
  return g;
}

// The grade filters on places (see GradePlaceFilter); the lowest or highest grade's places
// were bound while flagging.
void DuelSkill::FilterGrade(int side, int card, int gradeFilter, const FieldTable& field) {
  if (gradeFilter == 7 || gradeFilter == 8) KeepBackOrFront(gradeFilter == 8, field);
  if (gradeFilter == 10) {
    for (int c = 0; c < COLUMN_COUNT; ++c) {
      for (int l = 0; l < LEVEL_COUNT; ++l) {
        if (field[side][c][l] == card) Flags.field[side] &= static_cast<uint16_t>(~(1u << TargetFlags::FieldBit(c, l)));
      }
    }
  }
  if (GradePlaceFilter(gradeFilter).fieldOnly) DropOffField();
}

// In every column of both sides only the front (lowest occupied) or back (highest) place stays.
void DuelSkill::KeepBackOrFront(bool back, const FieldTable& field) {
  for (int s = 0; s < SIDE_COUNT; ++s) {
    uint16_t keep = 0;
    for (int c = 0; c < COLUMN_COUNT; ++c) {
      int level = -1;
      for (int l = 0; l < LEVEL_COUNT; ++l) {
        if (field[s][c][l] >= 0 && (level < 0 || back)) level = l;
      }
      if (level >= 0) keep |= 1u << TargetFlags::FieldBit(c, level);
    }
    Flags.field[s] &= keep;
  }
}

// The colour filters on places (see ColorPlaceFilter); the lower values test the cards
// themselves, while flagging.
void DuelSkill::FilterColor(int colorFilter, const FieldTable& field) {
  if (colorFilter <= 17) return;
  if (colorFilter == 18 || colorFilter == 19) {
    KeepFirstColumn(colorFilter == 18, field);
  } else if (colorFilter == 20) {
    const int end = (DuelUtils::GetInstance()->GetRandom() & 1u) ? COLUMN_COUNT - 1 : 0;
    int occupied = 0;
    for (int s = 1; s >= 0; --s) {
      occupied += DuelRules::OccupiedColumns(s, field);
      if (occupied > 3) Flags.field[s] &= static_cast<uint16_t>(~TargetFlags::ColumnBits(end));
    }
  } else if (colorFilter > 20) {
    for (int s = 0; s < SIDE_COUNT; ++s) Flags.field[s] = 0;
  }
  if (ColorPlaceFilter(colorFilter).fieldOnly) DropOffField();
}

// Side 1 first, then side 0; only the first column of the scan that holds a unit keeps its flags.
void DuelSkill::KeepFirstColumn(bool fromLeft, const FieldTable& field) {
  bool found = false;
  for (int s = 1; s >= 0; --s) {
    uint16_t keep = 0;
    const uint16_t occupied = Occupied(s, field);
    for (int i = 0; i < COLUMN_COUNT && !found; ++i) {
      const uint16_t column = TargetFlags::ColumnBits(fromLeft ? i : COLUMN_COUNT - 1 - i);
      if (occupied & column) {
        keep = column;
        found = true;
      }
    }
    Flags.field[s] &= keep;
  }
}

int DuelSkill::GetAvailableUnitNum() const { return Flags.Count(); }

// ---- order patterns ----

int DuelSkill::Search(int side, int card, const _SKILL_VALUE& entry, const CardTable& cards) {
  return SearchEntry(side, card, entry, cards, SkillDeckIds(), SkillHandIds(), SkillGraveIds(), SkillFieldIds());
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
      const uint32_t t = u % static_cast<uint32_t>(n);
      if (pattern == PATTERN_RANDOM_CON) u = t;
      target = NthCandidate(t);
    }
    SetEffectType(target, entry, cards);
  }
}

// Patterns 0-7: the field of side 0 then side 1 (side 1 mirrored: the screen's right is side
// 0's column 3 and side 1's column 0), then deck, hand and grave, each side 1 then side 0.
bool DuelSkill::FirstInScan(int pattern, Target& target) const {
  const bool front = IsFrontPattern(pattern);
  for (int s = 0; s < SIDE_COUNT; ++s) {
    if (Flags.field[s] == 0) continue;
    for (uint8_t bit : FIELD_SCANS[pattern][s]) {
      if ((Flags.field[s] >> bit) & 1u) {
        target = {DuelArea::FIELD, s, bit / LEVEL_COUNT, bit % LEVEL_COUNT};
        return true;
      }
    }
  }
  // Front order: the deck from the top, hand slots 2..0, the grave from the newest.
  const auto first = [&](DuelArea area, auto&& isSet, auto&& size) {
    for (int s = 1; s >= 0; --s) {
      const int n = size(s);
      for (int i = 0; i < n; ++i) {
        const int p = front ? n - 1 - i : i;
        if (isSet(s, p)) {
          target = {area, s, p, 0};
          return true;
        }
      }
    }
    return false;
  };
  return first(DuelArea::DECK, [&](int s, int p) { return Flags.Deck(s, p); },
               [&](int s) { return static_cast<int>(SkillDeckIds()[s].size()); }) ||
         first(DuelArea::HAND, [&](int s, int p) { return Flags.Hand(s, p); }, [](int) { return HAND_SLOT_COUNT; }) ||
         first(DuelArea::GRAVE, [&](int s, int p) { return Flags.Grave(s, p); },
               [&](int s) { return static_cast<int>(SkillGraveIds()[s].size()); });
}

// Patterns 8-10 number the candidates: the field of side 1 then side 0 (columns 3..0), then
// deck, hand and grave, each side 1 then side 0, from the bottom, slot 0, the oldest. visit
// returns false to stop.
template <class Visit>
void DuelSkill::ForEachCandidate(bool fieldBackFirst, Visit&& visit) const {
  // A column's flagged levels are taken from its three bits, the lowest or highest first.
  for (int s = 1; s >= 0; --s) {
    for (int c = COLUMN_COUNT - 1; c >= 0; --c) {
      for (unsigned rest = (Flags.field[s] >> TargetFlags::FieldBit(c, 0)) & 0x7u; rest;) {
        const int l = fieldBackFirst ? 31 - __builtin_clz(rest) : __builtin_ctz(rest);
        rest &= ~(1u << l);
        if (!visit(Target{DuelArea::FIELD, s, c, l})) return;
      }
    }
  }
  const auto list = [&](DuelArea area, const std::vector<uint64_t>& words, int s) {
    for (size_t w = 0; w < words.size(); ++w) {
      for (uint64_t rest = words[w]; rest; rest &= rest - 1) {
        if (!visit(Target{area, s, static_cast<int>(w * 64) + __builtin_ctzll(rest), 0})) return false;
      }
    }
    return true;
  };
  for (int s = 1; s >= 0; --s) {
    if (!list(DuelArea::DECK, Flags.deck[s], s)) return;
  }
  for (int s = 1; s >= 0; --s) {
    for (int k = 0; k < HAND_SLOT_COUNT; ++k) {
      if (Flags.Hand(s, k) && !visit(Target{DuelArea::HAND, s, k, 0})) return;
    }
  }
  for (int s = 1; s >= 0; --s) {
    if (!list(DuelArea::GRAVE, Flags.grave[s], s)) return;
  }
}

DuelSkill::Target DuelSkill::NthCandidate(uint32_t n) const {
  Target found;
  if (NthOnField(n, found)) return found;
  ForEachCandidate(false, [&](const Target& t) {
    found = t;
    return n-- > 0;
  });
  return found;
}

// The field part of NthCandidate, counted off a column at a time in ForEachCandidate's order
// (side 1 then 0, columns 3..0, front first); false when the number lies past the field.
bool DuelSkill::NthOnField(uint32_t n, Target& target) const {
  for (int s = 1; s >= 0; --s) {
    if (Flags.field[s] == 0) continue;
    for (int c = COLUMN_COUNT - 1; c >= 0; --c) {
      unsigned bits = (Flags.field[s] >> TargetFlags::FieldBit(c, 0)) & 0x7u;
      const uint32_t count = (0xE994u >> (2 * bits)) & 0x3u;  // the set bits of 0..7, two bits each
      if (n >= count) {
        n -= count;
        continue;
      }
      for (; n > 0; --n) bits &= bits - 1;
      target = {DuelArea::FIELD, s, c, __builtin_ctz(bits)};
      return true;
    }
  }
  return false;
}

// Every repetition applies the effect to every candidate of its search. The candidates are
// taken as cards before the first effect, and each is found again where it is now: effects
// move cards within and between the lists, so positions taken earlier may no longer hold them.
void DuelSkill::SkillAll(int side, int card, const _SKILL_VALUE& entry, CardTable& cards) {
  for (int r = 0; r < entry.repeatCount; ++r) {
    if (Search(side, card, entry, cards) < 1) return;
    picks_.clear();
    ForEachCandidate(true, [&](const Target& t) {
      picks_.push_back({t.side, CardAt(t)});
      return true;
    });
    for (const auto& [s, c] : picks_) {
      Target now;
      if (Locate(s, c, now)) SetEffectType(now, entry, cards);
    }
  }
}

bool DuelSkill::Locate(int side, int cardIndex, Target& target) const {
  for (int c = 0; c < COLUMN_COUNT; ++c) {
    for (int l = 0; l < LEVEL_COUNT; ++l) {
      if (SkillFieldIds()[side][c][l] == cardIndex) {
        target = {DuelArea::FIELD, side, c, l};
        return true;
      }
    }
  }
  for (int k = 0; k < HAND_SLOT_COUNT; ++k) {
    if (SkillHandIds()[side][k] == cardIndex) {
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
  return find(SkillDeckIds()[side], DuelArea::DECK) || find(SkillGraveIds()[side], DuelArea::GRAVE);
}
