// Effects: what one chosen target receives, by effect kind and area.
#include "duel/core/DuelRules.h"
#include "duel/core/DuelSkill.h"
#include "duel/core/DuelUtils.h"

namespace {

constexpr int ALL_COLORS = 0xF;

// Colours run from 1 to 4, with colour 1 in bit 0, so mask 0x5 matches colours 1 and 3. The range
// test comes first: any other colour id matches no mask and never reaches the shift.
bool HasColorBit(int mask, int color) { return color >= 1 && color <= 4 && (mask & (1 << (color - 1))) != 0; }

int ColorBit(int color) { return 1 << (color - 1); }

}  // namespace

// A target in an area the kind does not act on is passed over without change or report.
void DuelSkill::SetEffectType(const Target& target, const _SKILL_VALUE& entry, CardTable& cards) {
  const int kind = entry.effectKind;
  const bool field = target.area == DuelArea::FIELD;
  switch (kind) {
    case EFFECT_DIRECT_ATTACK:
      // The destroy flag makes no difference here, since SetSkillHit only disables units on the
      // field.
      if (target.area == DuelArea::HAND || target.area == DuelArea::DECK) SetSkillHit(target, false, entry, cards);
      return;
    case EFFECT_DISABLE_FIELD:
    case EFFECT_DISABLE:
      // Colour mask 0 matches no stone, so these kinds change the unit's State and seal nothing.
      if (field) SetSkillNerf(target, true, 0, entry, cards);
      return;
    case EFFECT_NERF_ANY:
      if (field) SetSkillNerf(target, false, ALL_COLORS, entry, cards);
      return;
    case EFFECT_RESTORE:
      if (field) SetSkillHeal(target, true, ALL_COLORS, true, entry, cards);
      return;
    case EFFECT_HEAL_ALL:
      if (field) SetSkillHeal(target, false, ALL_COLORS, false, entry, cards);
      return;
    case EFFECT_HIT:
    case EFFECT_DESTROY:
      // A card already in the grave is left alone; a hit would take it out and append it again as
      // the newest.
      if (target.area != DuelArea::GRAVE) SetSkillHit(target, kind == EFFECT_DESTROY, entry, cards);
      return;
    default: break;
  }
  if (kind >= EFFECT_NERF_FIRE && kind <= EFFECT_NERF_WATER) {
    // The offset from the first kind gives the colour: EFFECT_NERF_FIRE gives colour 1 and mask 1,
    // the next kind colour 2 and mask 2. The kinds must therefore stay numbered in colour order.
    if (field) SetSkillNerf(target, false, ColorBit(kind - EFFECT_NERF_FIRE + 1), entry, cards);
  } else if (kind >= EFFECT_HEAL_FIRE && kind <= EFFECT_HEAL_WATER) {
    if (field) SetSkillHeal(target, false, ColorBit(kind - EFFECT_HEAL_FIRE + 1), false, entry, cards);
  } else if (kind >= EFFECT_MOVE_TO_FIELD && kind <= EFFECT_MOVE_TO_DECK_RANDOM) {
    SetSkillMove(target, entry, cards);
  }
}

// At most one stone is sealed: the first released, open stone of a chosen colour from stone 2 down.
void DuelSkill::SetSkillNerf(const Target& target, bool disable, int colors, const _SKILL_VALUE& entry,
                             CardTable& cards) {
  const int card = CardAt(target);
  UnitState& u = cards[target.side][card];
  if (disable) u.State = UnitState::STATE_DISABLED;
  // Stays -1 in the event when no stone qualifies. With stones 0 and 1 open and of a chosen
  // colour, the first call seals stone 1 and a second call stone 0.
  int sealed = -1;
  for (int i = 2; i >= 0; --i) {
    if (u.AtkOpen[i] && !u.AtkNerf[i] && HasColorBit(colors, u.AtkColor[i])) {
      u.AtkNerf[i] = true;
      sealed = i;
      break;
    }
  }
  Report(target, entry, card, DuelArea::NONE, PARTICLE_DYLAY_TIME, [&](SkillEffectEvent& e) {
    e.disabled = disable;
    e.sealedStone = sealed;
  });
}

void DuelSkill::SetSkillHeal(const Target& target, bool restore, int colors, bool unsealSkill,
                             const _SKILL_VALUE& entry, CardTable& cards) {
  const int card = CardAt(target);
  UnitState& u = cards[target.side][card];
  if (restore) u.State = UnitState::STATE_ACTIVE;
  // Marks only the stones this call releases, not those that were already free.
  std::array<bool, 3> unsealed{};
  for (int i = 0; i < 3; ++i) {
    if (u.AtkOpen[i] && u.AtkNerf[i] && HasColorBit(colors, u.AtkColor[i])) {
      u.AtkNerf[i] = false;
      unsealed[i] = true;
    }
  }
  // Read before the flag is cleared, so the event tells whether a seal was really lifted.
  const bool skillUnsealed = unsealSkill && u.fSkillNerf;
  if (unsealSkill) u.fSkillNerf = false;
  Report(target, entry, card, DuelArea::NONE, PARTICLE_DYLAY_TIME, [&](SkillEffectEvent& e) {
    e.restored = restore;
    e.unsealedStones = unsealed;
    e.skillUnsealed = skillUnsealed;
  });
}

// Field and hand places are fixed and keep a -1 hole, while deck and grave close up and shift the
// later cards. Afterwards the target no longer points at the card, so callers keep the card index.
int DuelSkill::TakeOut(const Target& target) {
  const int card = CardAt(target);
  const int s = target.side;
  switch (target.area) {
    case DuelArea::FIELD: SkillFieldIds()[s][target.index][target.level] = -1; break;
    case DuelArea::HAND: SkillHandIds()[s][target.index] = -1; break;
    case DuelArea::DECK: SkillDeckIds()[s].erase(SkillDeckIds()[s].begin() + target.index); break;
    case DuelArea::GRAVE: SkillGraveIds()[s].erase(SkillGraveIds()[s].begin() + target.index); break;
    default: break;
  }
  return card;
}

void DuelSkill::SetSkillMove(const Target& target, const _SKILL_VALUE& entry, CardTable& cards) {
  const int kind = entry.effectKind;
  const int s = target.side;
  const int card = CardAt(target);
  Destination to;
  if (kind == EFFECT_MOVE_TO_FIELD) {
    // A refused move returns before anything has changed, and nothing is reported.
    if (!SetSkillMoveToField(target, card, to, cards)) return;
  } else {
    // Taking the card out first frees its own hand slot for the search below and keeps it out of
    // the deck size used for the random place.
    TakeOut(target);
    std::vector<int>& deck = SkillDeckIds()[s];
    to.to = DuelArea::DECK;
    if (kind == EFFECT_MOVE_TO_GRAVE) {
      SkillGraveIds()[s].push_back(card);
      to.to = DuelArea::GRAVE;
      to.index = static_cast<int>(SkillGraveIds()[s].size()) - 1;
    } else if (kind == EFFECT_MOVE_TO_DECK_BOTTOM) {
      deck.insert(deck.begin(), card);
    } else if (kind == EFFECT_MOVE_TO_DECK_RANDOM) {
      const size_t n = deck.size();
      // The test for an empty deck avoids a modulo by zero. With 5 cards the place is 0 to 4, so
      // the card always lands below the current top card.
      const size_t at = n == 0 ? 0 : DuelUtils::GetInstance()->GetRandom() % n;
      deck.insert(deck.begin() + static_cast<long>(at), card);
      to.index = static_cast<int>(at);
    } else {
      int slot = -1;
      if (kind == EFFECT_MOVE_TO_HAND) {
        // Stops at the first empty slot: with only slot 0 filled, k = 1 gives slot 1. A full hand
        // leaves -1, and the card goes on top of the deck instead.
        for (int k = 0; k < HAND_SLOT_COUNT && slot < 0; ++k) slot = SkillHandIds()[s][k] < 0 ? k : -1;
      }
      if (slot >= 0) {
        SkillHandIds()[s][slot] = card;
        to.to = DuelArea::HAND;
        to.index = slot;
      } else {
        deck.push_back(card);
        to.index = static_cast<int>(deck.size()) - 1;
      }
    }
  }
  // Wherever it lands, the moved card is active again and its stones are unsealed.
  UnitState& u = cards[s][card];
  u.State = UnitState::STATE_ACTIVE;
  u.AtkNerf = {false, false, false};
  const float seconds = kind == EFFECT_MOVE_TO_FIELD ? MOVE_TO_FIELD_TIME : PARTICLE_DYLAY_TIME;
  Report(
      target, entry, card, to.to, seconds,
      [&](SkillEffectEvent& e) {
        e.to = to.to;
        e.toIndex = to.index;
        e.toLevel = to.level;
      },
      to.replacedCard);
}

// Packs the side's columns, then the card takes its grade's level in its colour's column
// (replacing the unit there) or opens the first free column. The levels below are not required.
bool DuelSkill::SetSkillMoveToField(const Target& target, int card, Destination& to, CardTable& cards) {
  const int s = target.side;
  const UnitState& unit = cards[s][card];
  // Grades 1 to 3 become levels 0 to 2, so a grade 1 unit stands at the front.
  const int level = unit.Grade - 1;
  // Columns hold one colour each, so a valid colour always finds a column.
  if (unit.DefColor < 1 || unit.DefColor > 4 || level < 0 || level >= LEVEL_COUNT) return false;
  // The card must leave before packing, which can shift the columns and make the target's column
  // stale. It also means the card can't be found below as the unit it replaces.
  TakeOut(target);
  DuelRules::PackField(s, SkillFieldIds());
  int column = -1;
  for (int c = 0; c < COLUMN_COUNT && column < 0; ++c) {
    if (DuelRules::ColumnColor(SkillFieldIds()[s][c], cards[s]) == unit.DefColor) column = c;
  }
  // After packing, the count of occupied columns is the index of the first free one: with columns
  // 0 and 1 in use, the card opens column 2.
  if (column < 0) column = DuelRules::OccupiedColumns(s, SkillFieldIds());
  const int replaced = SkillFieldIds()[s][column][level];
  if (replaced >= 0) {
    SkillGraveIds()[s].push_back(replaced);
    to.replacedCard = replaced;
  }
  SkillFieldIds()[s][column][level] = card;
  to.to = DuelArea::FIELD;
  to.index = column;
  to.level = level;
  return true;
}

// destroy: a field unit leaves at once; otherwise an active unit is only disabled.
void DuelSkill::SetSkillHit(const Target& target, bool destroy, const _SKILL_VALUE& entry, CardTable& cards) {
  const int s = target.side;
  const int card = CardAt(target);
  UnitState& u = cards[s][card];
  // Only an active field unit survives a plain hit. A second hit finds it disabled and sends it to
  // the grave, as does any hit on a hand or deck card.
  const bool disabled = target.area == DuelArea::FIELD && !destroy && u.State == UnitState::STATE_ACTIVE;
  if (disabled) {
    u.State = UnitState::STATE_DISABLED;
  } else {
    TakeOut(target);
    // The reference is still good after TakeOut, which edits the index lists and not the unit
    // table.
    u.State = UnitState::STATE_DESTROYED;
    SkillGraveIds()[s].push_back(card);
  }
  Report(target, entry, card, disabled ? DuelArea::NONE : DuelArea::GRAVE, PARTICLE_DYLAY_TIME, [&](SkillEffectEvent& e) {
    e.disabled = disabled;
    e.destroyed = !disabled;
    if (disabled) return;
    e.to = DuelArea::GRAVE;
    e.toIndex = static_cast<int>(SkillGraveIds()[s].size()) - 1;
  });
}
