// The tutorial's route: every step's page, the menu button that leads there,
// the event that moves it on and the step it moves to, and the hub's gates.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "data/GameStatus.h"
#include "scenes/PageId.h"
#include "scenes/TutorialStep.h"

namespace {

using E = TutorialEvent;

// One expected row, written out by hand. It is compared with the program's table position by
// position, so the order of the rows counts as well as their contents.
struct Route {
  int step;
  int page;
  // Checked through tutorialMenuEnabled, not through a field of the table row. An empty list means
  // that every menu button is off at that step.
  std::vector<int> menu;  // the pages whose menu buttons take taps
  E event;
  int next;
};

// Each row's next is the step of the row after it, and the walk below relies on that. An event may
// occur more than once: BATTLE_WON leads from 21 to 40, from 60 to 70 and from 82 to 99, so the
// event alone does not decide the target.
const Route kRoute[] = {
    {0, kTutorialRegistration, {}, E::REGISTERED, 10},
    {10, PAGE_DECK, {}, E::DECK_TEXT_SHOWN, 11},
    {11, PAGE_DECK, {}, E::DECK_ONE_FILLED, 20},
    {20, PAGE_QUEST, {PAGE_QUEST}, E::QUEST_TEXT_SHOWN, 21},
    {21, PAGE_QUEST, {PAGE_QUEST}, E::BATTLE_WON, 40},
    {40, PAGE_SHOP, {PAGE_SHOP}, E::LOTTERY_TEXT_SHOWN, 41},
    {41, PAGE_SHOP, {}, E::LOTTERY_DRAWN, 42},
    {42, PAGE_SHOP, {}, E::LOTTERY_RESULT_TAPPED, 50},
    {50, PAGE_DECK, {PAGE_DECK}, E::SYNTHESIS_ENTERED, 51},
    {51, PAGE_DECK, {}, E::FULL_GAUGE_TAPPED, 52},
    {52, PAGE_DECK, {}, E::SYNTHESIZED, 53},
    {53, PAGE_DECK, {}, E::FULL_GAUGE_TAPPED, 54},
    {54, PAGE_DECK, {}, E::EVOLVED, 55},
    {55, PAGE_DECK, {}, E::EVOLUTION_TAPPED, 60},
    {60, PAGE_QUEST, {PAGE_QUEST}, E::BATTLE_WON, 70},
    {70, PAGE_DECK, {PAGE_DECK}, E::SYNTHESIS_ENTERED, 71},
    {71, PAGE_DECK, {}, E::SKILL_OPENED, 72},
    {72, PAGE_DECK, {}, E::SKILL_TAPPED, 80},
    {80, PAGE_DECK, {PAGE_DECK}, E::DECK_EDIT_ENTERED, 81},
    {81, PAGE_DECK, {}, E::DECK_TEXT_SHOWN, 82},
    {82, PAGE_QUEST, {PAGE_QUEST}, E::BATTLE_WON, 99},
    {99, PAGE_TOP, {PAGE_TOP, PAGE_QUEST, PAGE_DUEL, PAGE_DECK, PAGE_SHOP, PAGE_OTHER}, E::NONE, 99},
};

// All six pages are tried at every step, so a button that is wrongly on is caught as well as one
// that is wrongly off.
const int kMenuPages[] = {PAGE_TOP, PAGE_QUEST, PAGE_DUEL, PAGE_DECK, PAGE_SHOP, PAGE_OTHER};

// Returns a reference into the shared GameStatus, so assigning to step() changes the step that
// tutorialAdvance works on.
uint8_t& step() { return GameStatus::getInstance().playerStatus.tutorialProgress; }

}  // namespace

TEST(TutorialRoute, EveryStepHasItsPageMenuEventAndNext) {
  int count = 0;
  const TutorialStepRow* rows = tutorialRows(count);
  // Must hold before the loop, which uses one index for both tables.
  ASSERT_EQ(count, static_cast<int>(std::size(kRoute)));
  for (int i = 0; i < count; ++i) {
    const Route& r = kRoute[i];
    SCOPED_TRACE(r.step);
    EXPECT_EQ(rows[i].step, r.step);
    const TutorialStepRow* row = tutorialRow(r.step);
    // Compares addresses: the lookup has to return the table's own row. It also stops the test
    // before a null row is read.
    ASSERT_EQ(row, &rows[i]);
    EXPECT_EQ(row->page, r.page);
    EXPECT_EQ(row->advancedBy, r.event);
    EXPECT_EQ(row->next, r.next);
    for (int page : kMenuPages) {
      const bool on = std::find(r.menu.begin(), r.menu.end(), page) != r.menu.end();
      EXPECT_EQ(tutorialMenuEnabled(page, r.step), on) << "page " << page;
    }
  }
  // 1 falls in the gap between steps 0 and 10, and 100 lies past the end; both give null, not the
  // nearest row.
  EXPECT_EQ(tutorialRow(1), nullptr);
  EXPECT_EQ(tutorialRow(100), nullptr);
}

// Walking the whole route with each step's own event reaches the end; any
// other event leaves the step where it is.
TEST(TutorialRoute, EachEventMovesOnlyItsOwnStep) {
  // The step is shared with other tests, so it is put back at the end.
  const uint8_t saved = step();
  step() = TUTORIAL_REGIST;
  for (const Route& r : kRoute) {
    ASSERT_EQ(step(), r.step);
    for (const Route& other : kRoute) {
      // Rows with the same event are passed over because it would really advance the step: at 21,
      // the BATTLE_WON of rows 60 and 82 is not tried.
      if (other.event == r.event) continue;
      EXPECT_FALSE(tutorialAdvance(other.event)) << r.step;
      EXPECT_EQ(step(), r.step);
    }
    if (r.event == E::NONE) break;
    EXPECT_TRUE(tutorialAdvance(r.event)) << r.step;
  }
  EXPECT_EQ(step(), TUTORIAL_END);
  EXPECT_FALSE(tutorialAdvance(E::NONE));
  // 5 has no row, so even a real event is refused and the value stays as it is.
  step() = 5;
  EXPECT_FALSE(tutorialAdvance(E::REGISTERED));
  EXPECT_EQ(step(), 5);
  step() = saved;
}

TEST(TutorialRoute, TheHubsGatesByStep) {
  struct Gate {
    int step;
    int startPage;
    // The rows below are filled by position, so these flags must keep their order. Row 20, for
    // example, reads as instant and deckOne true and the rest false.
    bool keepsReturnPage, instant, deckOne, backKey, tutorialLottery;
  } gates[] = {
      {0, 0, false, false, false, false, false},   {10, PAGE_DECK, false, true, false, false, false},
      {11, 0, false, false, false, false, false},  {20, 0, false, true, true, false, false},
      {21, 0, false, false, false, false, false},  {40, 0, true, false, false, false, true},
      {41, 0, false, false, false, false, true},   {42, 0, false, false, false, false, false},
      {50, 0, false, false, false, false, false},  {60, 0, false, false, true, false, false},
      {70, 0, true, false, false, false, false},   {82, 0, false, false, true, false, false},
      {99, 0, false, false, false, true, false},
  };
  for (const Gate& g : gates) {
    SCOPED_TRACE(g.step);
    EXPECT_EQ(tutorialStartPage(g.step), g.startPage);
    EXPECT_EQ(tutorialKeepsReturnPage(g.step), g.keepsReturnPage);
    EXPECT_EQ(tutorialSwitchesInstantly(g.step), g.instant);
    EXPECT_EQ(tutorialNeedsDeckOne(g.step), g.deckOne);
    EXPECT_EQ(tutorialTakesBackKey(g.step), g.backKey);
    EXPECT_EQ(tutorialShowsTutorialLottery(g.step), g.tutorialLottery);
  }
}
