// The rewards of a quest battle's clear answer as the result dialog receives them.
#include "duel/DuelQuestCalls.h"

#include <gtest/gtest.h>

#include <limits>

#include "data/GameStatus.h"

namespace {

// Collecting rewards can touch the global game status, so each test gets a fresh one and the old
// one is put back afterwards. The copy is held by value, as getInstance() hands out the live
// object itself.
class DuelQuestCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = GameStatus::getInstance();
    GameStatus::getInstance() = GameStatus();
    GameStatus::getInstance().unitRecode.assign(50, GameStatus::RECODE_UNSEEN);
  }
  void TearDown() override { GameStatus::getInstance() = saved; }

  GameStatus saved;
};

}  // namespace

TEST_F(DuelQuestCallsTest, MalformedRewardRowsGiveNothingAndSumsHoldAtTheIntRange) {
  const int kMax = std::numeric_limits<int>::max();
  struct Case {
    const char* what;
    TableRows rows;
    std::vector<int> units;
    int coins;
    int tickets;
  };
  const Case cases[] = {
      {"a unit without amount", {{"0", {{"id", "1"}}}}, {}, 0, 0},
      {"an unreadable amount", {{"0", {{"id", "1"}, {"amount", "17x"}}}, {"1", {{"id", "3"}, {"amount", "ten"}}}}, {}, 0, 0},
      {"an amount of 0 or less", {{"0", {{"id", "10"}, {"amount", "0"}}}, {"1", {{"id", "4"}, {"amount", "-3"}}}}, {}, 0, 0},
      {"an amount past the int range",
       {{"0", {{"id", "3"}, {"amount", "99999999999"}}}, {"1", {{"id", "3"}, {"amount", "5"}}}},
       {},
       5,
       0},
      {"tickets past 16 bits",
       {{"0", {{"id", "4"}, {"amount", "20000"}}}, {"1", {{"id", "13"}, {"amount", "20000"}}}},
       {},
       0,
       40000},
      {"coins past the int range",
       {{"0", {{"id", "3"}, {"amount", "2000000000"}}}, {"1", {{"id", "12"}, {"amount", "2000000000"}}}},
       {},
       kMax,
       0},
      {"good rows beside a bad one",
       {{"0", {{"id", "1"}, {"amount", "17"}}}, {"1", {{"id", "1"}}}, {"2", {{"id", "3"}, {"amount", "40"}}}},
       {17},
       40,
       0},
  };
  // Id 1 names a unit through its amount, 3 and 12 add coins, and 4 and 13 add tickets. A single
  // amount that does not fit an int drops its row, so only the 5 beside it counts, while a sum of
  // good rows (2000000000 twice) stops at the int maximum.
  for (const Case& c : cases) {
    const DuelResultDialog::_REWARD_LIST list = DuelQuestCalls::collectRewards(c.rows);
    EXPECT_EQ(list.unitIds, c.units) << c.what;
    EXPECT_EQ(list.coinNum, c.coins) << c.what;
    EXPECT_EQ(list.ticketNum, c.tickets) << c.what;
  }
  // A unit row without an amount must not be read as unit 0, so entry 0 is still unseen after all
  // the cases.
  EXPECT_EQ(GameStatus::getInstance().getUnitRecode(0), GameStatus::RECODE_UNSEEN);
}
