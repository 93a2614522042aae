/*
 * Holds the rules and effects of three ways to improve a unit: filling its gauge, evolving it with
 * a copy, and opening its skill. The cost and may- methods only read the unit tables and cards,
 * the material searches build on them, and the apply methods change the medal's card and the owned
 * unit together. The apply methods check no condition and take no gold, so the caller tests first.
 * Materials are removed separately by consume or consumeAll.
 */
#include "scenes/DeckStrengthening.h"

#include <algorithm>

#include "data/UnitData.h"
#include "data/Utility.h"

int DeckStrengthening::gaugeSum(const std::vector<DeckMedal>& materials) const {
  int sum = 0;
  for (const DeckMedal& m : materials) sum += units_->getUnitStatus(m.card.unitId).expPrice;
  return sum;
}

int DeckStrengthening::synthesisCost(const DeckMedal& target, const std::vector<DeckMedal>& materials) const {
  const float rate = units_->getUnitStatus(target.card.unitId).synGoldPrice;
  // The product is cut to whole coins: a sum of 25 at a rate of 1.5 costs 37.
  return static_cast<int>(static_cast<float>(gaugeSum(materials)) * rate);
}

int DeckStrengthening::evolutionCost(const DeckMedal& target) const {
  return units_->getUnitStatus(target.card.unitId).prgGoldPrice;
}

int DeckStrengthening::skillCost(const DeckMedal& target) const {
  return units_->getUnitStatus(target.card.unitId).openSkillGoldPrice;
}

// Any kind other than synthesis or evolution is priced as skill opening.
int DeckStrengthening::cost(int kind, const DeckMedal& target, const std::vector<DeckMedal>& materials) const {
  if (kind == KIND_SYNTHESIS) return synthesisCost(target, materials);
  return kind == KIND_EVOLUTION ? evolutionCost(target) : skillCost(target);
}

int DeckStrengthening::gaugeLeft(const DeckMedal& target, const std::vector<DeckMedal>& materials) const {
  const int maximum = units_->getLevelMaxCost(target.card.unitId);
  // Materials may overfill the gauge: 200 - 150 - 80 gives -30, which is why the difference goes
  // through rangeNum with 0 as its lower bound.
  return Utility::rangeNum(0, kShownGaugeCap, maximum - target.card.currentCost - gaugeSum(materials));
}

bool DeckStrengthening::gaugeFull(const GameStatus::PlayerCardData& card) const {
  // Tests for equality, not at least; applySynthesis caps the gauge at this same maximum, so a
  // filled gauge matches exactly.
  return card.currentCost == units_->getLevelMaxCost(card.unitId);
}

bool DeckStrengthening::stoneLeft(const GameStatus::PlayerCardData& card) const {
  return card.currentGrade < units_->getUnitStatus(card.unitId).grade;
}

bool DeckStrengthening::hasSkill(const GameStatus::PlayerCardData& card) const {
  return units_->getUnitStatus(card.unitId).skillIconId != 0;
}

// A unit of grade 3 with a full gauge may evolve at current grade 1 or 2, but not at 3, where no
// stone is left.
bool DeckStrengthening::mayEvolve(const DeckMedal& target) const {
  return gaugeFull(target.card) && units_->getUnitStatus(target.card.unitId).grade != 1 && stoneLeft(target.card);
}

bool DeckStrengthening::evolvesWith(const DeckMedal& target, const DeckMedal& material) const {
  return material.card.unitId == target.card.unitId && material.card.currentGrade == target.card.currentGrade &&
         gaugeFull(material.card);
}

bool DeckStrengthening::mayOpenSkill(const DeckMedal& target) const {
  return hasSkill(target.card) && units_->getUnitStatus(target.card.unitId).openSkillUnitId != 0 &&
         target.card.skillOpenFlag == 0;
}

bool DeckStrengthening::opensSkillWith(const DeckMedal& target, const DeckMedal& material) const {
  const int grade = units_->getUnitStatus(target.card.unitId).grade;
  // Each target grade has its own material group, counted up from the constant, so a material for
  // grade 2 does not open a grade 3 unit's skill.
  return units_->getUnitStatus(material.card.unitId).targetGroupId == kSkillGroupBeforeGrade1 + grade;
}

template <class Fits>
int DeckStrengthening::lastFitting(const std::vector<DeckMedal>& materials, Fits fits) {
  // Searches from the end, so with fits at 0 and 2 the answer is 2. The signed index lets an empty
  // list skip the loop and answer -1. The result is a position and goes stale once consume erases
  // from the list.
  for (int i = static_cast<int>(materials.size()) - 1; i >= 0; --i)
    if (fits(materials[static_cast<size_t>(i)])) return i;
  return -1;
}

int DeckStrengthening::evolutionMaterial(const DeckMedal& target, const std::vector<DeckMedal>& materials) const {
  if (!mayEvolve(target)) return -1;
  return lastFitting(materials, [&](const DeckMedal& m) { return evolvesWith(target, m); });
}

int DeckStrengthening::skillMaterial(const DeckMedal& target, const std::vector<DeckMedal>& materials) const {
  if (!mayOpenSkill(target)) return -1;
  return lastFitting(materials, [&](const DeckMedal& m) { return opensSkillWith(target, m); });
}

// The sum has to be taken with gaugeSum before the materials are consumed. Gauge 150 plus 80 with
// a maximum of 200 stores 200, and the surplus is lost. If the unit is no longer owned, only the
// medal changes.
void DeckStrengthening::applySynthesis(GameStatus& game, DeckMedal& target, int sum) const {
  const int maximum = units_->getLevelMaxCost(target.card.unitId);
  target.card.currentCost = std::min(target.card.currentCost + sum, maximum);
  if (GameStatus::PlayerCardData* card = game.searchPlayerUnit(target.card.serial))
    card->currentCost = target.card.currentCost;
}

void DeckStrengthening::applyEvolution(GameStatus& game, DeckMedal& target) const {
  ++target.card.currentGrade;
  target.card.currentCost = 0;
  if (GameStatus::PlayerCardData* card = game.searchPlayerUnit(target.card.serial)) {
    // Copies the medal's new grade instead of raising the owned card's own, so the two agree
    // afterwards even if they differed before.
    card->currentGrade = target.card.currentGrade;
    card->currentCost = 0;
  }
}

void DeckStrengthening::applySkillOpening(GameStatus& game, DeckMedal& target) const {
  target.card.skillOpenFlag = 1;
  if (GameStatus::PlayerCardData* card = game.searchPlayerUnit(target.card.serial)) card->skillOpenFlag = 1;
}

// The serial is taken by value, which matters when it comes from a medal in this list: remove_if
// moves the medals while it still compares against it.
void DeckStrengthening::consume(GameStatus& game, std::vector<DeckMedal>& materials, uint64_t material) {
  game.delPlayerUnit(material);
  materials.erase(std::remove_if(materials.begin(), materials.end(),
                                 [material](const DeckMedal& m) { return m.card.serial == material; }),
                  materials.end());
}

void DeckStrengthening::consumeAll(GameStatus& game, std::vector<DeckMedal>& materials) {
  // The owned units go first because the serials are read from the medals that clear then
  // discards.
  for (const DeckMedal& m : materials) game.delPlayerUnit(m.card.serial);
  materials.clear();
}
