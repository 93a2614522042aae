// The rules of synthesis, evolution, skill opening and selling without the
// page: costs and gauge by table, which targets and materials allow each,
// what a success changes in the owned units, and the sale's total and request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameStatus.h"
#include "data/UnitData.h"
#include "scenes/DeckSale.h"
#include "scenes/DeckStrengthening.h"

namespace {

using Card = GameStatus::PlayerCardData;

// 1 a grade-1 material of gauge 10 and price 100; 2 one of gauge 7 and price
// 50; 3 a grade-3 target of maximum 20 at 1.5 coins a point, evolution 300,
// skill opening 200 (group 65); 4 a grade-3 skill material; 5 a grade-2 unit
// without a skill icon whose skill could be opened.
UnitData table() {
  UnitData units;
  // Returns a reference into the vector so that a caller can set further fields. The next row may
  // move the vector's storage, so a reference must be used up before another row is added.
  const auto row = [&units](int id, int grade, int expPrice, int maxExp, int gold) -> UnitData::UnitStatus2& {
    UnitData::UnitStatus2 r;
    r.id = id;
    r.grade = static_cast<uint8_t>(grade);
    r.expPrice = static_cast<uint16_t>(expPrice);
    r.maxExp = static_cast<uint16_t>(maxExp);
    r.goldPrice = static_cast<uint16_t>(gold);
    units.unitTable.push_back(r);
    return units.unitTable.back();
  };
  // Fills index 0, so that each unit's id is also its index in the table.
  row(0, 1, 0, 0, 0);
  row(1, 1, 10, 10, 100);
  row(2, 1, 7, 10, 50);
  // Its remaining fields are set before row 4 is added, while the reference still points at the
  // row.
  UnitData::UnitStatus2& target = row(3, 3, 0, 20, 0);
  target.synGoldPrice = 1.5f;
  target.prgGoldPrice = 300;
  target.openSkillUnitId = 4;
  target.openSkillGoldPrice = 200;
  target.skillIconId = 2;
  row(4, 1, 1, 10, 0).targetGroupId = 65;
  // Has the same skill material and price as unit 3 but no icon set, so a refused opening can be
  // traced to the icon.
  UnitData::UnitStatus2& bare = row(5, 2, 0, 20, 0);
  bare.openSkillUnitId = 4;
  bare.openSkillGoldPrice = 200;
  return units;
}

// The defaults describe a fresh unit: one stone, an empty gauge and a closed skill.
DeckMedal medal(uint64_t serial, int unitId, int grade = 1, int gauge = 0, int skillOpen = 0) {
  DeckMedal m;
  m.card.serial = serial;
  m.card.unitId = unitId;
  m.card.currentGrade = grade;
  m.card.currentCost = gauge;
  m.card.skillOpenFlag = skillOpen;
  return m;
}

// The rules are built on the unit table, so units has to stay declared before rules: members are
// constructed in the order of their declaration. Each test gets its own game state and does not
// touch the shared one.
class DeckStrengtheningRules : public ::testing::Test {
 protected:
  DeckStrengtheningRules() : units(table()), rules(units) {}
  void own(const std::vector<DeckMedal>& medals) {
    for (const DeckMedal& m : medals) game.playerCards.push_back(m.card);
  }

  UnitData units;
  DeckStrengthening rules;
  GameStatus game;
};

}  // namespace

// The target is unit 3 with a maximum of 20 at 1.5 coins a point. The cost is rounded down: 17
// points make 25.5 and cost 25. Points beyond the maximum are paid for as well: from 15, two
// materials of 10 cost 30 although the gauge gains only 5.
TEST_F(DeckStrengtheningRules, SynthesisCostsAndGaugeByTable) {
  struct Case {
    const char* what;
    int gauge;
    std::vector<DeckMedal> materials;
    int sum, cost, left, after;
  } cases[] = {
      {"one material", 0, {medal(10, 1)}, 10, 15, 10, 10},
      {"several", 0, {medal(10, 1), medal(11, 2)}, 17, 25, 3, 17},
      {"two of ten from 15: the gauge stops at its maximum", 15, {medal(10, 1), medal(11, 1)}, 20, 30, 0, 20},
      {"none", 5, {}, 0, 0, 15, 5},
  };
  for (const Case& c : cases) {
    DeckMedal target = medal(1, 3, 1, c.gauge);
    EXPECT_EQ(rules.gaugeSum(c.materials), c.sum) << c.what;
    EXPECT_EQ(rules.synthesisCost(target, c.materials), c.cost) << c.what;
    EXPECT_EQ(rules.cost(DeckStrengthening::KIND_SYNTHESIS, target, c.materials), c.cost) << c.what;
    EXPECT_EQ(rules.gaugeLeft(target, c.materials), c.left) << c.what;
    game.playerCards = {target.card};
    own(c.materials);
    // The full sum is passed in and the rule itself stops the gauge at its maximum. The change
    // goes to the medal and to the owned unit of the same serial, so both are checked.
    rules.applySynthesis(game, target, c.sum);
    std::vector<DeckMedal> used = c.materials;
    // Removes the used units from the owned ones and empties the list, which leaves the target
    // alone.
    DeckStrengthening::consumeAll(game, used);
    EXPECT_EQ(target.card.currentCost, c.after) << c.what;
    ASSERT_EQ(game.playerCards.size(), 1u) << c.what;
    EXPECT_EQ(game.playerCards[0].currentCost, c.after) << c.what;
    EXPECT_TRUE(used.empty()) << c.what;
  }
  EXPECT_EQ(rules.cost(DeckStrengthening::KIND_EVOLUTION, medal(1, 3), {}), 300);
  EXPECT_EQ(rules.cost(DeckStrengthening::KIND_SKILL, medal(1, 3), {}), 200);
}

// The same target goes through the rounds with 1, 2 and 3 stones, while the owned units are set up
// anew each time. Grade 3 is the unit's limit, so the third round must find neither a permitted
// evolution nor a material.
TEST_F(DeckStrengtheningRules, EvolutionReleasesOneStoneAGradeUntilAllAreReleased) {
  DeckMedal target = medal(1, 3, 1, 20);
  for (int stones = 1; stones <= 3; ++stones) {
    // Serial 5 is a different unit and does not fit. Serials 6 and 7 both match in unit, stones
    // and full gauge, so the result is index 2, the later one.
    const std::vector<DeckMedal> materials = {medal(5, 1), medal(6, 3, stones, 20), medal(7, 3, stones, 20)};
    game.playerCards = {target.card};
    own(materials);
    if (stones == 3) {
      EXPECT_FALSE(rules.mayEvolve(target)) << "every stone released";
      EXPECT_EQ(rules.evolutionMaterial(target, materials), -1);
      break;
    }
    ASSERT_TRUE(rules.mayEvolve(target)) << stones;
    // The last copy that fits is used.
    ASSERT_EQ(rules.evolutionMaterial(target, materials), 2) << stones;
    rules.applyEvolution(game, target);
    std::vector<DeckMedal> left = materials;
    // Takes serial 7 alone out of both the list and the owned units; two of the three materials
    // stay.
    DeckStrengthening::consume(game, left, 7);
    EXPECT_EQ(target.card.currentGrade, stones + 1);
    EXPECT_EQ(target.card.currentCost, 0);
    EXPECT_EQ(game.searchPlayerUnit(1)->currentGrade, stones + 1);
    EXPECT_EQ(game.searchPlayerUnit(1)->currentCost, 0);
    EXPECT_EQ(game.searchPlayerUnit(7), nullptr);
    EXPECT_EQ(left.size(), 2u);
    EXPECT_FALSE(rules.mayEvolve(target)) << "the gauge is empty again";
    // Fills the gauge by hand for the next round, since the evolution has just emptied it.
    target.card.currentCost = 20;
  }
}

// The last two columns are indices into the materials, with -1 for none. A gauge of 19 of 20
// already rules out an evolution, on either side. With skill materials at indices 0 and 2 the
// later one is chosen, and the target's empty gauge does not matter.
TEST_F(DeckStrengtheningRules, EvolutionAndSkillOpeningAreAllowedByTable) {
  struct Case {
    const char* what;
    DeckMedal target;
    std::vector<DeckMedal> materials;
    int evolution, skill;
  } cases[] = {
      {"a full twin", medal(1, 3, 1, 20), {medal(2, 3, 1, 20)}, 0, -1},
      {"a twin with another stone count", medal(1, 3, 1, 20), {medal(2, 3, 2, 20)}, -1, -1},
      {"a twin that is not full", medal(1, 3, 1, 20), {medal(2, 3, 1, 19)}, -1, -1},
      {"a target that is not full", medal(1, 3, 1, 19), {medal(2, 3, 1, 20)}, -1, -1},
      {"all stones released", medal(1, 3, 3, 20), {medal(2, 3, 3, 20)}, -1, -1},
      {"the skill material of grade 3", medal(1, 3), {medal(2, 4), medal(3, 1), medal(4, 4)}, -1, 2},
      {"an opened skill", medal(1, 3, 1, 0, 1), {medal(2, 4)}, -1, -1},
      {"no skill icon", medal(1, 5), {medal(2, 4)}, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rules.evolutionMaterial(c.target, c.materials), c.evolution) << c.what;
    EXPECT_EQ(rules.skillMaterial(c.target, c.materials), c.skill) << c.what;
  }
  DeckMedal target = medal(1, 3);
  game.playerCards = {target.card, medal(2, 4).card};
  std::vector<DeckMedal> materials = {medal(2, 4)};
  // Opening marks the medal and the owned unit but leaves the material in place; the consume call
  // after it removes that.
  rules.applySkillOpening(game, target);
  DeckStrengthening::consume(game, materials, 2);
  EXPECT_EQ(target.card.skillOpenFlag, 1);
  EXPECT_EQ(game.searchPlayerUnit(1)->skillOpenFlag, 1);
  EXPECT_EQ(game.playerCards.size(), 1u);
  EXPECT_TRUE(materials.empty());
}

TEST_F(DeckStrengtheningRules, ASaleCountsOnlyUnitsStillOwned) {
  std::vector<DeckMedal> box = {medal(10, 1), medal(11, 1), medal(12, 2), medal(13, 1)};
  // Serial 13 is in the sale box but not owned, and serial 20 is owned but not in the box. The
  // sale therefore counts 100 + 100 + 50 = 250, and serial 20 stays.
  own({box[0], box[1], box[2], medal(20, 1)});
  game.playerStatus.gold = 9990;
  EXPECT_EQ(DeckSale::total(game, units, box), 250);
  EXPECT_EQ(DeckSale::ownedSerials(game, box), "10,11,12");
  EXPECT_EQ(DeckSale::apply(game, units, box), 250);
  // The box is emptied completely, including serial 13, which brought no coins.
  EXPECT_TRUE(box.empty());
  EXPECT_EQ(game.playerStatus.gold, 10240) << "no cap";
  ASSERT_EQ(game.playerCards.size(), 1u);
  EXPECT_EQ(game.playerCards[0].serial, 20u);
  EXPECT_EQ(DeckSale::ownedSerials(game, {}), "");
}
