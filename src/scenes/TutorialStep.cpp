/*
 * Drives the tutorial from one constant table that pairs each step with its page, the event it
 * waits for and the step that follows. Screens report events to tutorialAdvance, which looks up
 * the player's current row and rewrites the step in GameStatus only on a match. The other
 * functions are plain questions about a step number and change nothing. A new step needs a row
 * here, and the row before it must point to it, or the route breaks off.
 */
#include "scenes/TutorialStep.h"

#include <iterator>

#include "data/GameStatus.h"
#include "scenes/PageId.h"

namespace {

using E = TutorialEvent;

// One event may stand in several rows, and the current step decides what it means: BATTLE_WON
// leads from 21 to 40, from 60 to 70 and from 82 to 99. The last row points to itself.
constexpr TutorialStepRow kRows[] = {
    {TUTORIAL_REGIST, kTutorialRegistration, false, E::REGISTERED, TUTORIAL_DECK_START},
    {TUTORIAL_DECK_START, PAGE_DECK, false, E::DECK_TEXT_SHOWN, TUTORIAL_DECK_SET},
    {TUTORIAL_DECK_SET, PAGE_DECK, false, E::DECK_ONE_FILLED, TUTORIAL_QUEST_START},
    {TUTORIAL_QUEST_START, PAGE_QUEST, true, E::QUEST_TEXT_SHOWN, TUTORIAL_BATTLE_1},
    {TUTORIAL_BATTLE_1, PAGE_QUEST, true, E::BATTLE_WON, TUTORIAL_GACHA_START},
    {TUTORIAL_GACHA_START, PAGE_SHOP, true, E::LOTTERY_TEXT_SHOWN, TUTORIAL_GACHA_DRAW},
    {TUTORIAL_GACHA_DRAW, PAGE_SHOP, false, E::LOTTERY_DRAWN, TUTORIAL_GACHA_RESULT},
    {TUTORIAL_GACHA_RESULT, PAGE_SHOP, false, E::LOTTERY_RESULT_TAPPED, TUTORIAL_COMPOSE_START},
    {TUTORIAL_COMPOSE_START, PAGE_DECK, true, E::SYNTHESIS_ENTERED, TUTORIAL_COMPOSE_FIRST},
    {TUTORIAL_COMPOSE_FIRST, PAGE_DECK, false, E::FULL_GAUGE_TAPPED, TUTORIAL_COMPOSE_SECOND},
    {TUTORIAL_COMPOSE_SECOND, PAGE_DECK, false, E::SYNTHESIZED, TUTORIAL_COMPOSE_SECOND_RUN},
    {TUTORIAL_COMPOSE_SECOND_RUN, PAGE_DECK, false, E::FULL_GAUGE_TAPPED, TUTORIAL_EVOLVE},
    {TUTORIAL_EVOLVE, PAGE_DECK, false, E::EVOLVED, TUTORIAL_EVOLVE_DONE},
    {TUTORIAL_EVOLVE_DONE, PAGE_DECK, false, E::EVOLUTION_TAPPED, TUTORIAL_BATTLE_2},
    {TUTORIAL_BATTLE_2, PAGE_QUEST, true, E::BATTLE_WON, TUTORIAL_SKILL_START},
    {TUTORIAL_SKILL_START, PAGE_DECK, true, E::SYNTHESIS_ENTERED, TUTORIAL_SKILL_OPEN},
    {TUTORIAL_SKILL_OPEN, PAGE_DECK, false, E::SKILL_OPENED, TUTORIAL_SKILL_DONE},
    {TUTORIAL_SKILL_DONE, PAGE_DECK, false, E::SKILL_TAPPED, TUTORIAL_DECK_EDIT_START},
    {TUTORIAL_DECK_EDIT_START, PAGE_DECK, true, E::DECK_EDIT_ENTERED, TUTORIAL_DECK_EDIT},
    {TUTORIAL_DECK_EDIT, PAGE_DECK, false, E::DECK_TEXT_SHOWN, TUTORIAL_BATTLE_3},
    {TUTORIAL_BATTLE_3, PAGE_QUEST, true, E::BATTLE_WON, TUTORIAL_END},
    {TUTORIAL_END, PAGE_TOP, true, E::NONE, TUTORIAL_END},
};

}  // namespace

// Step numbers have gaps, so the table is searched, not indexed: 21 finds its row, 30 finds none.
const TutorialStepRow* tutorialRow(int step) {
  for (const TutorialStepRow& row : kRows)
    if (row.step == step) return &row;
  return nullptr;
}

const TutorialStepRow* tutorialRows(int& count) {
  count = static_cast<int>(std::size(kRows));
  return kRows;
}

bool tutorialAdvance(TutorialEvent event) {
  // A reference, so the assignment below writes straight into the player's status.
  uint8_t& step = GameStatus::getInstance().playerStatus.tutorialProgress;
  const TutorialStepRow* row = tutorialRow(step);
  // NONE is refused by name because the last row waits for it; otherwise reporting NONE at step 99
  // would count as an advance. Winning a battle at step 50 also returns false, as that row waits
  // for another event.
  if (!row || event == E::NONE || row->advancedBy != event) return false;
  step = row->next;
  return true;
}

// At the end every button is on; before it only the one the step leads to.
bool tutorialMenuEnabled(int page, int step) {
  if (step >= TUTORIAL_END) return true;
  const TutorialStepRow* row = tutorialRow(step);
  // At step 20 only the quest button is on. At step 11 the row names the deck page but its flag is
  // false, so no button is on, and an unknown step below 99 also turns them all off.
  return row && row->menuLeadsThere && row->page == page;
}

// Step 10 is where the registration leaves the player.
int tutorialStartPage(int step) { return step == TUTORIAL_DECK_START ? PAGE_DECK : 0; }

bool tutorialKeepsReturnPage(int step) { return step == TUTORIAL_GACHA_START || step == TUTORIAL_SKILL_START; }

bool tutorialSwitchesInstantly(int step) { return step == TUTORIAL_DECK_START || step == TUTORIAL_QUEST_START; }

// True at 20, 60 and 82. Step 21 is not among them, although it is a battle too.
bool tutorialNeedsDeckOne(int step) {
  return step == TUTORIAL_QUEST_START || step == TUTORIAL_BATTLE_2 || step == TUTORIAL_BATTLE_3;
}

bool tutorialTakesBackKey(int step) { return step == TUTORIAL_END; }

bool tutorialShowsTutorialLottery(int step) { return step == TUTORIAL_GACHA_START || step == TUTORIAL_GACHA_DRAW; }
