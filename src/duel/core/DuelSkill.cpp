/*
 * Runs one unit's skill from start to end. Execute binds the caller's containers, asks IsSkillExe
 * whether the skill may run, then lets ExecuteSkillAction walk the same unpacked entries, sending
 * attack kinds to Attack and other kinds to RunPattern. Effects change the bound containers
 * directly, so a later entry works on the board the earlier ones left. The effects' seconds add up
 * in EffectTime, which serves both as the next effect's start delay and as the basis of the
 * returned time.
 */
#include "duel/core/DuelSkill.h"

#include "duel/core/DuelRules.h"

// The container pointers are valid only until this returns; helpers that read through them must
// not be called outside it. Two effects of 0.5 s return 1.5, and a refused skill returns 0.
float DuelSkill::Execute(int side, int card, bool animate, CardTable& cards, DeckTable& deck, HandTable& hand,
                         GraveTable& grave, FieldTable& field) {
  deck_ = &deck;
  hand_ = &hand;
  grave_ = &grave;
  field_ = &field;
  fAnimation = animate;
  SkillCardId = card;
  SkillSide = side;
  EffectTime = 0;
  if (IsSkillExe(side, card, cards, deck, hand, grave, field)) ExecuteSkillAction(side, card, cards);
  deck_ = nullptr;
  hand_ = nullptr;
  grave_ = nullptr;
  field_ = nullptr;
  return EffectTime > 0 ? EffectTime + PARTICLE_DYLAY_TIME : EffectTime;
}

// Works on the containers passed in, so it can be asked outside Execute, but it replaces the
// unpacked entries and the search flags. A skill without cost entries passes once the unit's own
// checks do.
bool DuelSkill::IsSkillExe(int side, int card, const CardTable& cards, const DeckTable& deck, const HandTable& hand,
                           const GraveTable& grave, const FieldTable& field) {
  const UnitState& unit = cards[side][card];
  if (unit.SkillType == UnitState::SKILL_TYPE_NONE || unit.SkillType == UnitState::SKILL_TYPE_UNUSABLE) return false;
  if (!unit.fSkillOpen || unit.fSkillNerf) return false;
  TakeEntries(unit);
  for (const _SKILL_VALUE& entry : SkillValueList) {
    if (entry.fCost == 0) continue;
    const int n = SearchEntry(side, card, entry, cards, deck, hand, grave, field);
    // The bits combine as alternatives: with compareBits 5 and compareValue 3, counts 0 to 3 pass
    // and 4 fails. With none of the three bits set, no count passes.
    const bool pass = ((entry.compareBits & 4) && n < entry.compareValue) ||
                      ((entry.compareBits & 2) && n > entry.compareValue) ||
                      ((entry.compareBits & 1) && n == entry.compareValue);
    if (!pass) return false;
  }
  return true;
}

// Counts per entry, so a card that two effect entries can target counts twice. Whether the skill
// is usable is not tested here.
int DuelSkill::IsSkillEffectTargetNum(int side, int card, const CardTable& cards, const DeckTable& deck,
                                      const HandTable& hand, const GraveTable& grave, const FieldTable& field) {
  TakeEntries(cards[side][card]);
  int total = 0;
  for (const _SKILL_VALUE& entry : SkillValueList) {
    if (entry.fCost == 0) total += SearchEntry(side, card, entry, cards, deck, hand, grave, field);
  }
  return total;
}

// The entries are unpacked once per skill: the cost test and the action both walk them. The
// list never reallocates, so a presenter that tests a skill during an effect leaves the running
// skill's walk valid. The computer tries the same skills over and over, so entries that are
// already unpacked are kept.
void DuelSkill::TakeEntries(const UnitState& unit) {
  if (unit.SkillValue == takenFrom_) return;
  SkillValueList.reserve(SkillEntries::CAPACITY);
  SkillValueList.clear();
  for (const _SKILL_VALUE& entry : unit.SkillValue) SkillValueList.push_back(entry);
  takenFrom_ = unit.SkillValue;
}

int DuelSkill::ExecuteSkillAction(int side, int card, CardTable& cards) {
  bool costReached = false;
  for (const _SKILL_VALUE& entry : SkillValueList) {
    // A skill started after the game was decided stops at its first cost entry.
    if (entry.fCost == 1 && !costReached) {
      // Only the first cost entry makes this check; effect entries placed before it have already
      // been applied.
      costReached = true;
      if (IsGameEnd() != 0) return 0;
    }
    const int kind = entry.effectKind;
    if (kind >= EFFECT_ATTACK_FIRE && kind <= EFFECT_ATTACK_WATER) {
      Attack(side, entry, {kind, -1, -1}, cards);
    } else if (kind == EFFECT_ATTACK_OWN_STONES) {
      const UnitState& user = cards[side][card];
      HitList list{-1, -1, -1};
      for (int i = 0; i < user.ReleaseGrade && i < 3; ++i) {
        // A sealed stone leaves its slot at -1 instead of closing the gap: ReleaseGrade 2 with the
        // first stone sealed gives {-1, AtkColor[1], -1}.
        if (!user.AtkNerf[i]) list[i] = user.AtkColor[i];
      }
      Attack(side, entry, list, cards);
    } else if (entry.orderPattern <= PATTERN_ALL) {
      RunPattern(side, card, entry, cards);
    }
  }
  return 1;
}

int DuelSkill::IsGameEnd() const { return DuelRules::IsGameEnd(SkillGraveIds(), DeckMax); }

void DuelSkill::Attack(int side, const _SKILL_VALUE& entry, const HitList& hitList, CardTable& cards) {
  const int def = 1 - side;
  for (int repetition = 0; repetition < entry.repeatCount; ++repetition) {
    // Each repetition starts with the full list again, while within one the steps share list and
    // hits, so a later step gets only what the earlier ones left.
    HitList list = hitList;
    int hits = AttackSteps::HitCount(list);
    if (hits == 0) return;
    auto sink = [&](const AttackHit& hit) { ReportAttackHit(entry, repetition, hit, cards); };
    if (AttackSteps::FieldColor(def, list, hits, cards, SkillGraveIds(), SkillFieldIds(), sink)) continue;
    if (AttackSteps::Hands(def, list, hits, SkillGraveIds(), SkillHandIds(), sink)) continue;
    if (AttackSteps::Deck(def, list, hits, SkillGraveIds(), SkillDeckIds(), sink)) continue;
    AttackSteps::FieldRight(def, list, hits, cards, SkillGraveIds(), SkillFieldIds(), sink);
  }
}

void DuelSkill::ReportAttackHit(const _SKILL_VALUE& entry, int repetition, const AttackHit& hit,
                                const CardTable& cards) {
  const bool lastStep = hit.step == AttackSteps::STEP_FIELD_RIGHT;
  const Target target{hit.from, 1 - SkillSide, hit.index, hit.level};
  const float seconds = lastStep ? ATTACK_HIT_TIME_FIELD_RIGHT : ATTACK_HIT_TIME;
  Report(target, entry, hit.card, hit.destroyed ? DuelArea::GRAVE : DuelArea::NONE, seconds, [&](SkillEffectEvent& e) {
    e.to = hit.destroyed ? DuelArea::GRAVE : DuelArea::NONE;
    // Reads the grave's last place, so the destroyed card must already have been pushed there, and
    // Report must have set e.side before calling this.
    e.toIndex = hit.destroyed ? static_cast<int>(SkillGraveIds()[e.side].size()) - 1 : 0;
    e.destroyed = hit.destroyed;
    e.disabled = !hit.destroyed;
    e.attackHit = true;
    e.repetition = repetition;
    e.stone = hit.stone;
    const int color = cards[SkillSide][SkillCardId].AtkColor[hit.stone];
    e.colorRow = color >= 1 && color <= 4 ? color - 1 : -1;
    e.lastStep = lastStep;
  });
}
