/*
 * Checks the player's stamina, money and limits against a clock the tests set by hand. Recovery
 * works from the time since recoveryTime, so a test moves the clock and then calls the method.
 * Spending and checking return 1 or 0, and a refusal hands a dialog to the recorder instead of
 * drawing it.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/PlayerStatus.h"

namespace {

constexpr int64_t kStart = 1'700'000'000;

class PlayerStatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock is fixed before init because init stamps recoveryTime with the current time.
    // TearDown returns to the system clock, since the setting is shared with other tests.
    engine::Clock::setFixed(kStart);
    p.init();
  }
  void TearDown() override { engine::Clock::useSystem(); }

  PlayerStatus p;
  RefusalRecorder dialogs;
};

}  // namespace

TEST_F(PlayerStatusTest, InitSetsTheDefaults) {
  EXPECT_EQ(p.rank, 1);
  EXPECT_EQ(p.rankExp, 23);
  EXPECT_EQ(p.stamina, 180);
  EXPECT_EQ(p.staminaMax, 180);
  EXPECT_EQ(p.deckNumber, 1);
  EXPECT_EQ(p.deckNumberMax, 4);
  EXPECT_EQ(p.unitNumber, 24);
  EXPECT_EQ(p.unitMax, 120);
  EXPECT_EQ(p.goldMax, 9999);
  EXPECT_EQ(p.crystalMax, 9999);
  EXPECT_EQ(p.ticketMax, 5);
  EXPECT_EQ(p.tutorialProgress, 0);
  EXPECT_EQ(p.recoveryTime.seconds, kStart);
}

TEST_F(PlayerStatusTest, RecoveryNeedsMoreThanAMinuteAndDropsTheLeftoverSeconds) {
  struct Case {
    int stamina;
    int64_t elapsed;
    int expected;
    bool clockMoved;
  };
  // Whole minutes count, but only once more than 60 seconds have passed. After 179 seconds 2
  // points are added and the clock restarts at the present, losing 59 seconds.
  const Case cases[] = {
      {10, 59, 10, false}, {10, 60, 10, false}, {10, 61, 11, true}, {10, 179, 12, true},
      {179, 3600, 180, false},  // reaching the cap leaves the clock where it was
      {180, 3600, 180, false},
  };
  for (const auto& c : cases) {
    p.stamina = c.stamina;
    // Each case needs its own start time, as the one before may have moved it.
    p.recoveryTime = {kStart, 0};
    engine::Clock::setFixed(kStart + c.elapsed, 250000);
    p.runTimeRecover();
    EXPECT_EQ(p.stamina, c.expected) << c.stamina << " after " << c.elapsed;
    EXPECT_EQ(p.recoveryTime.seconds, c.clockMoved ? kStart + c.elapsed : kStart) << c.elapsed;
  }
}

TEST_F(PlayerStatusTest, CheckStaminaRecoversFirstAndStartsTheClockAtTheCap) {
  // An hour is worth 60 points but only one fits below the cap. The check then sets the clock to
  // the present, so a full player doesn't collect recovery in advance.
  p.stamina = 179;
  engine::Clock::setFixed(kStart + 3600);
  EXPECT_EQ(p.checkStamina(someLayer(), 10), 1);
  EXPECT_EQ(p.stamina, 180);
  EXPECT_EQ(p.recoveryTime.seconds, kStart + 3600);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(PlayerStatusTest, RefusalsShowTheirDialogAndChangeNothing) {
  p.stamina = 4;
  p.gold = 99;
  p.crystal = 2;
  EXPECT_EQ(p.checkStamina(someLayer(), 5), 0);
  // Both amounts are one above what is held, the smallest that must fail.
  EXPECT_EQ(p.MoneyUse(someLayer(), 100), 0);
  EXPECT_EQ(p.StoneUse(someLayer(), 3), 0);
  // Without this a negative price would add coins, as subtracting -1 raises the balance.
  EXPECT_EQ(p.MoneyUse(someLayer(), -1), 0);  // a negative amount compares as a huge one
  EXPECT_EQ(p.stamina, 4);
  EXPECT_EQ(p.gold, 99);
  EXPECT_EQ(p.crystal, 2);
  ASSERT_EQ(dialogs.shown.size(), 4u);
  EXPECT_EQ(dialogs.shown[0].message, "スタミナが足りません");
  EXPECT_EQ(dialogs.shown[1].message, "#{c02}コイン#{i34}が足りません");
  EXPECT_EQ(dialogs.shown[2].message, "#{c02}クリスタル#{i35}が足りません");
  for (const auto& d : dialogs.shown) {
    EXPECT_EQ(d.parent, someLayer());
    EXPECT_EQ(d.button, " O  K ");
    EXPECT_EQ(d.labelX, 256.0f);
    EXPECT_EQ(d.labelY, 160.0f);
  }
}

TEST_F(PlayerStatusTest, SpendingExactlyWhatIsHeldSucceeds) {
  p.gold = 300;
  p.crystal = 5;
  EXPECT_EQ(p.MoneyUse(someLayer(), 300), 1);
  EXPECT_EQ(p.StoneUse(someLayer(), 5), 1);
  EXPECT_EQ(p.gold, 0);
  EXPECT_EQ(p.crystal, 0);
  p.stamina = 3;
  // StaminaUse makes no check of its own: using 10 of 3 succeeds and stops at 0. A caller that
  // must refuse has to ask checkStamina first.
  EXPECT_EQ(p.StaminaUse(10), 1);
  EXPECT_EQ(p.stamina, 0);
  EXPECT_TRUE(dialogs.shown.empty());
}

// The checks before a lottery is sent: the same refusals, and nothing spent either way.
TEST_F(PlayerStatusTest, TheWalletChecksRefuseAsTheSpendingDoesAndSpendNothing) {
  p.gold = 100;
  p.crystal = 5;
  EXPECT_EQ(p.checkMoney(someLayer(), 100), 1);
  EXPECT_EQ(p.checkStone(someLayer(), 5), 1);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(p.checkMoney(someLayer(), 101), 0);
  EXPECT_EQ(p.checkStone(someLayer(), 6), 0);
  EXPECT_EQ(p.checkMoney(someLayer(), -1), 0);
  // Both checks passed for the full balance and still left it untouched, so the spending has to
  // follow as a separate step.
  EXPECT_EQ(p.gold, 100);
  EXPECT_EQ(p.crystal, 5);
  ASSERT_EQ(dialogs.shown.size(), 3u);
  EXPECT_EQ(dialogs.shown[0].message, "#{c02}コイン#{i34}が足りません");
  EXPECT_EQ(dialogs.shown[1].message, "#{c02}クリスタル#{i35}が足りません");
}

TEST_F(PlayerStatusTest, LimitChecksRefuseSilentlyWithoutALayer) {
  // The number passed is compared with the maximum itself: 120 units and 4 decks are allowed, one
  // more is not. Without a layer there is nothing to show a dialog on, so only the return value
  // tells of the refusal.
  EXPECT_EQ(p.checkUnitLimit(nullptr, 120), 1);
  EXPECT_EQ(p.checkUnitLimit(nullptr, 121), 0);
  EXPECT_EQ(p.checkDeckLimit(nullptr, 4), 1);
  EXPECT_EQ(p.checkDeckLimit(nullptr, 5), 0);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(p.checkUnitLimit(someLayer(), 121), 0);
  EXPECT_EQ(p.checkDeckLimit(someLayer(), 5), 0);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].message, "ユニット数は上限値です。");
  EXPECT_EQ(dialogs.shown[1].message, "デッキ数は上限値です。");
}
