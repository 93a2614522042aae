#include <gtest/gtest.h>

#include "DuelFixture.h"
#include "duel/core/DuelComputer.h"

namespace {

using fixture::TestBoard;

// A computer that values its active units and the player's losses.
std::vector<int> Weights(int noise, int skillBonus = 0) {
  std::vector<int> w(32, 0);
  const std::vector<std::pair<int, int>> set = {
      {4, 5},   {5, 10},  {6, 15},  {7, 10},   {8, 20},   {9, 30},   {10, 20},  {11, 5},   {12, 3},   {13, 1},
      {14, -10}, {19, -5}, {20, -10}, {21, -15}, {22, -10}, {23, -20}, {24, -30}, {25, -20}, {26, -5}, {27, -3},
      {28, -1},  {29, 10}};
  for (const auto& [i, v] : set) w[i] = v;
  w[30] = noise;
  w[31] = skillBonus;
  return w;
}

// Computer: fire 1 and fire 2 in column 0, a water 1 with a seal skill (a cost entry and a
// random-wide seal) in column 1; hand fire 3, grass 1, water 2, all of which fit. Player:
// grass 1 and grass 2, light 1, two hand cards and a deck of three.
struct CpuBoard {
  TestBoard t;
  std::vector<int> w;
  CpuBoard(int noise, int skillBonus = 0) : w(Weights(noise, skillBonus)) {
    t.Field(1, 11, 0);
    t.Field(1, 12, 0);
    const int water = t.Field(1, 41, 1);
    t.GiveSkill(1, water, {0x2010000900010808, 0x2000150012000000}, 2);
    t.Hand(1, 13, 0);
    t.Hand(1, 21, 1);
    t.Hand(1, 42, 2);
    t.Field(0, 21, 0);
    t.Field(0, 22, 0);
    t.Field(0, 31, 1);
    t.Hand(0, 11, 0);
    t.Hand(0, 32, 1);
    for (int id : {13, 23, 33}) t.Deck(0, id);
    for (int id : {43, 22}) t.Deck(1, id);
  }
  DuelBoard& b() { return t.board; }
};

struct Choice {
  bool act;
  std::vector<bool> slots;
  int card;
  bool attack;
  bool operator==(const Choice& o) const {
    return act == o.act && card == o.card && attack == o.attack && (!act || slots == o.slots);
  }
};

std::ostream& operator<<(std::ostream& os, const Choice& c) {
  os << (c.act ? "act" : "pass") << " slots";
  for (bool b : c.slots) os << ' ' << b;
  return os << " card " << c.card << (c.attack ? " attack" : " skill");
}

Choice Decide(DuelBoard& board, const std::vector<int>& w) {
  DuelComputer cpu(board, 1, w);
  Choice c{false, {}, -1, true};
  c.act = cpu.PreActionCPU(c.slots, c.card, c.attack);
  return c;
}

// Fixed board, weights and seed: a fixed choice after a fixed number of draws. Any change in
// the order or number of simulations shows here.
TEST(DuelComputerTest, GoldenDecision) {
  CpuBoard c(7, 4);
  const Choice choice = Decide(c.b(), c.w);
  EXPECT_EQ(choice, (Choice{true, {true, true, true}, 3, true}));
  EXPECT_EQ(fixture::DrawsTaken(), 200);
}

// The decision's heaviest case: full fields on both sides, every computer unit with a cost
// entry, a random-wide seal and two hits on the lowest grade, three hand cards that fit only by
// special summon, noise on. Pins every simulation's draws and scores.
TEST(DuelComputerTest, GoldenDecisionOnAFullBoard) {
  TestBoard t;
  for (int side = 0; side < 2; ++side) {
    for (int color = 1; color <= 4; ++color) {
      for (int grade = 1; grade <= 3; ++grade) {
        const int card = t.Field(side, color * 10 + grade, color - 1);
        if (side == 1) t.GiveSkill(1, card, {0x101000001C200000, 0x2010000900010808, 0x201500000002001D}, 2);
      }
    }
    for (int slot = 0; slot < 3; ++slot) t.Hand(side, 11 + slot, slot);
    for (int i = 0; i < 6; ++i) t.Deck(side, 21 + i % 3);
    for (int i = 0; i < 3; ++i) t.Grave(side, 31 + i);
  }
  const Choice choice = Decide(t.board, Weights(7, 4));
  EXPECT_EQ(choice, (Choice{true, {false, false, false}, 2, true}));
  EXPECT_EQ(fixture::DrawsTaken(), 265);
}

TEST(DuelComputerTest, SimulationsLeaveTheLiveBoardAsItWas) {
  CpuBoard c(7, 4);
  const CardTable cards = c.b().Cards;
  const DeckTable deck = c.b().DeckIds;
  const HandTable hand = c.b().HandIds;
  const GraveTable grave = c.b().GraveIds;
  const FieldTable field = c.b().FieldIds;
  Decide(c.b(), c.w);
  EXPECT_EQ(c.b().Cards, cards);
  EXPECT_EQ(c.b().DeckIds, deck);
  EXPECT_EQ(c.b().HandIds, hand);
  EXPECT_EQ(c.b().GraveIds, grave);
  EXPECT_EQ(c.b().FieldIds, field);
  CardTable copy = cards;
  EXPECT_EQ(copy, cards);
  copy[1][2].AtkNerf[0] = true;
  EXPECT_NE(copy, cards);
}

TEST(DuelComputerTest, TiesAndThePass) {
  // All weights 0: every candidate and the pass score 0; the first candidate (no summons,
  // the first unit's attack) is played.
  CpuBoard even(0);
  EXPECT_EQ(Decide(even.b(), std::vector<int>(32, 0)), (Choice{true, {false, false, false}, 0, true}));
  // A computer that dreads hurting the player and using skills: everything scores below the pass.
  std::vector<int> shy(32, 0);
  shy[26] = -100;
  shy[29] = -100;
  shy[31] = -1;
  CpuBoard pass(0);
  EXPECT_FALSE(Decide(pass.b(), shy).act);
  // No active unit whatever it summons: no candidate.
  TestBoard none;
  const int lone = none.Field(1, 11, 0);
  none.Card(1, lone).State = UnitState::STATE_DISABLED;
  none.Hand(0, 11, 0);
  EXPECT_FALSE(Decide(none.board, Weights(0)).act);
}

// A grade-2 card without a column of its colour makes its subsets fit nowhere.
TEST(DuelComputerTest, SubsetsThatDoNotFitAreDropped) {
  TestBoard t;
  t.Field(1, 11, 0);
  const int grass2 = t.Hand(1, 22, 0);
  const int water1 = t.Hand(1, 41, 1);
  t.Field(0, 31, 0);
  const Choice c = Decide(t.board, Weights(0));
  ASSERT_TRUE(c.act);
  EXPECT_FALSE(c.slots[0]);
  EXPECT_TRUE(c.slots[1]);
  DuelComputer cpu(t.board, 1, t.board.CPUValue = Weights(0));
  DuelComputer::EnemyPlan plan;
  ASSERT_EQ(cpu.PlayEnemy(true, plan), 1);
  EXPECT_TRUE(t.board.fAttack);
  EXPECT_FLOAT_EQ(plan.delay, DuelComputer::DELAY_AFTER_SUMMONS);
  ASSERT_EQ(plan.summons.size(), 1u);
  EXPECT_EQ(plan.summons[0].first, water1);
  EXPECT_EQ(t.board.HandIds[1][0], grass2);
  EXPECT_EQ(t.board.LastActionUnitId[1], t.board.Cards[1][plan.card].UnitId);
  EXPECT_GT(cpu.RunEnemyAction(plan), 0.0f);
  EXPECT_TRUE(t.board.fEndTurn);
}

// Summons in ascending grade with empty slots last, whatever the slots they come from.
TEST(DuelComputerTest, SummonsGoInGradeOrder) {
  TestBoard t;
  const int g3 = t.Hand(1, 13, 0);
  const int g1 = t.Hand(1, 11, 1);
  const int g2 = t.Hand(1, 12, 2);
  t.Hand(0, 21, 0);
  std::vector<int> w(32, 0);
  w[10] = 100;  // every active unit counts
  t.board.CPUValue = w;
  DuelComputer cpu(t.board);
  DuelComputer::EnemyPlan plan;
  ASSERT_EQ(cpu.PlayEnemy(true, plan), 1);
  ASSERT_EQ(plan.summons.size(), 3u);
  EXPECT_EQ(plan.summons[0].first, g1);
  EXPECT_EQ(plan.summons[1].first, g2);
  EXPECT_EQ(plan.summons[2].first, g3);
  EXPECT_EQ(t.board.FieldIds[1][0], (FieldColumn{g1, g2, g3}));
}

TEST(DuelComputerTest, WeightsAndNoise) {
  EXPECT_EQ(DuelComputer::SetActionCPUValue(std::vector<int>(32, 3), {}), std::vector<int>(32, 3));
  EXPECT_EQ(DuelComputer::SetActionCPUValue({1, 2}, std::vector<int>(32, 1)), std::vector<int>(32, 1));
  EXPECT_EQ(DuelComputer::SetActionCPUValue({}, {}), std::vector<int>(32, 0));
  for (int noise : {0, 1}) {
    CpuBoard c(noise);
    DuelComputer cpu(c.b(), 1, c.w);
    const DuelBoard& b = c.b();
    const int first = cpu.GetActionCPUValue(false, b.Cards, b.DeckIds, b.HandIds, b.GraveIds, b.FieldIds);
    const int second = cpu.GetActionCPUValue(false, b.Cards, b.DeckIds, b.HandIds, b.GraveIds, b.FieldIds);
    EXPECT_EQ(first, second) << noise;
    EXPECT_EQ(fixture::DrawsTaken(), noise == 0 ? 0 : 2) << noise;
  }
}

TEST(DuelComputerTest, WaitsLongerAfterSummons) {
  TestBoard t;
  t.Field(1, 11, 0);
  t.Hand(0, 21, 0);
  t.board.CPUValue = Weights(0);
  DuelComputer cpu(t.board);
  DuelComputer::EnemyPlan plan;
  ASSERT_EQ(cpu.PlayEnemy(true, plan), 1);
  EXPECT_FLOAT_EQ(plan.delay, DuelComputer::DELAY);
  EXPECT_EQ(cpu.PlayEnemy(false, plan), -1);
}

}  // namespace
