#pragma once
// The steps a new player is led through, kept in PlayerStatus::tutorialProgress,
// and the whole route in one table: the page each step plays on, whether the
// hub's menu leads there, what moves the step on and where to. The screens
// that carry a step report their event here instead of writing the step.
#include <cstdint>

enum TutorialStep : uint8_t {
  TUTORIAL_REGIST = 0,
  TUTORIAL_DECK_START = 10,
  TUTORIAL_DECK_SET = 11,
  TUTORIAL_QUEST_START = 20,
  TUTORIAL_BATTLE_1 = 21,
  TUTORIAL_GACHA_START = 40,
  TUTORIAL_GACHA_DRAW = 41,
  TUTORIAL_GACHA_RESULT = 42,
  TUTORIAL_COMPOSE_START = 50,
  TUTORIAL_COMPOSE_FIRST = 51,
  TUTORIAL_COMPOSE_SECOND = 52,
  TUTORIAL_COMPOSE_SECOND_RUN = 53,
  TUTORIAL_EVOLVE = 54,
  TUTORIAL_EVOLVE_DONE = 55,
  TUTORIAL_BATTLE_2 = 60,
  TUTORIAL_SKILL_START = 70,
  TUTORIAL_SKILL_OPEN = 71,
  TUTORIAL_SKILL_DONE = 72,
  TUTORIAL_DECK_EDIT_START = 80,
  TUTORIAL_DECK_EDIT = 81,
  TUTORIAL_BATTLE_3 = 82,
  TUTORIAL_END = 99,
};

// What a screen reports when its part of a step is done.
enum class TutorialEvent {
  NONE,                 // the last step: nothing moves it on
  REGISTERED,           // the registration's last explanation closed
  DECK_TEXT_SHOWN,      // the deck page showed the step's deck text
  DECK_ONE_FILLED,      // deck 1 holds two units
  QUEST_TEXT_SHOWN,     // the quest page showed its quest explanation
  BATTLE_WON,           // the step's tutorial battle was won
  LOTTERY_TEXT_SHOWN,   // the lottery mode showed its lottery explanation
  LOTTERY_DRAWN,        // the tutorial lottery succeeded
  LOTTERY_RESULT_TAPPED,  // the tap after the reveal
  SYNTHESIS_ENTERED,    // the deck page entered synthesis
  FULL_GAUGE_TAPPED,    // a tap on a synthesis result with a full gauge
  SYNTHESIZED,          // a synthesis succeeded
  EVOLVED,              // an evolution succeeded
  EVOLUTION_TAPPED,     // a tap on the evolution result
  SKILL_OPENED,         // a skill opening succeeded
  SKILL_TAPPED,         // a tap on the skill-opening result
  DECK_EDIT_ENTERED,    // the deck page entered deck editing
};

// The page a step plays on: a hub page (PageId), or the registration scene.
inline constexpr int kTutorialRegistration = 0;

struct TutorialStepRow {
  TutorialStep step;
  int page;
  // The hub's menu button of `page` takes taps at this step.
  bool menuLeadsThere;
  TutorialEvent advancedBy;
  TutorialStep next;
};

// Null for a value that is no step.
const TutorialStepRow* tutorialRow(int step);
// Every row, in step order.
const TutorialStepRow* tutorialRows(int& count);
// Moves the player's step on when the event is the one its row waits for;
// false (and the step unchanged) otherwise.
bool tutorialAdvance(TutorialEvent event);
// Whether the menu button of a hub page takes taps at the step.
bool tutorialMenuEnabled(int page, int step);
// The page a hub started at the step opens whatever page was asked for; 0 for none.
int tutorialStartPage(int step);
// A hub started at the step leaves GameStatus::returnPage for a later start.
bool tutorialKeepsReturnPage(int step);
// The hub switches pages at the step without its slide.
bool tutorialSwitchesInstantly(int step);
// The hub refuses every page switch at the step while a unit lies outside deck 1.
bool tutorialNeedsDeckOne(int step);
// The back key acts at the step.
bool tutorialTakesBackKey(int step);
// The shop's lottery mode shows the tutorial lottery instead of the normal ones.
bool tutorialShowsTutorialLottery(int step);
