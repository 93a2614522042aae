#pragma once
// The deck page's rules without its pictures: the two boxes and the target
// box, how they are filled for each mode, which medals may move, and the
// flicks that move them. A move into or out of a deck rewrites that deck in
// the settings store at once and the owned unit's deck id in GameStatus.
#include <vector>

#include "scenes/DeckBox.h"

class UnitData;

class DeckEditor {
 public:
  enum Mode : int {
    MODE_EDIT = 1,
    MODE_COMPOSE = 2,
    MODE_SELL = 3,
    MODE_LIST = 4,
    MODE_TRADE = 5,
    MODE_TRADE_LIST = 6,
    MODE_MENU = 10,
  };
  enum Box : int { BOX_SUB = 0, BOX_MAIN = 1 };
  // What a flick did.
  enum Outcome { FLICK_NONE, FLICK_MOVED, FLICK_REFUSED };
  // How far a moved medal starts from where it was, so it eases over.
  static constexpr float kBoxGap = 128;
  static constexpr float kMainToTarget = 592;
  static constexpr float kSubToTarget = 400;
  static constexpr engine::Vec2 kTargetSlot{64, 208};
  static constexpr engine::Vec2 kMainDrop{96, 544};
  static constexpr engine::Vec2 kSubDrop{96, 512};
  static constexpr int kDeckSize = 24;
  static constexpr int kSkillNeededUnit = 111;

  DeckEditor(GameStatus& game, const UnitData& units) : game_(&game), units_(&units) {}

  // Empties both boxes and gives them the mode's tabs from the owned units.
  void rebuild(int mode);
  // A tab of the owned units whose deck id is the filter (all for
  // TAB_ALL_UNITS); the material and empty tabs stay empty.
  DeckTab buildTab(int filter) const;
  // Recomputes every medal's lock for the tutorial step.
  void setMoveLocks(int step);

  // Upward from the lower box: into the target box while its slot is open,
  // else into the upper box.
  Outcome flickUpFromMain(int slot);
  // Upward from the upper box into the open target slot.
  Outcome flickUpFromSub(int slot);
  // Downward from the upper box into the lower box's current tab; a deck
  // takes no second card of one unit.
  Outcome flickDownFromSub(int slot);
  // Downward from the target panel into the front box.
  Outcome flickDownFromTarget(int frontBox);
  // The target of modes 1 and 4: a second pick of the same card empties it.
  // True when the target now holds the card.
  bool pickTarget(const DeckMedal& medal);

  // Writes the lower box's current tab as the deck of that tab index.
  void saveDeck(int tab) const;
  // Fresh copies of the owned units into every medal; positions stay.
  void refreshCards();

  DeckBox& box(int which) { return which == BOX_MAIN ? mainBox : subBox; }

  DeckBox mainBox;
  DeckBox subBox;
  std::vector<DeckMedal> targetBox;
  int mode = MODE_MENU;
  bool targetSlotOpen = false;

 private:
  void lockAgainst(DeckBox& box, const DeckBox& other);
  void lockProtected();
  void lockForTutorial(int step);
  // -1 keeps the lock the general rules gave.
  int tutorialLock(int step, const DeckMedal& medal) const;
  // Takes a medal from a deck tab: deck id 0 on the owned unit.
  void leaveDeck(uint64_t serial);
  void enterDeck(uint64_t serial, int deck);
  // After a card entered the lower box's deck: the older card of the same
  // unit leaves, unless it is protected, in which case the new one goes back.
  void dropRepeats(uint64_t serial, int unitId);
  // Into the upper box's current page, out of every deck.
  void sendUp(DeckMedal medal);

  GameStatus* game_;
  const UnitData* units_;
};
