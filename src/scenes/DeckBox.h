#pragma once
// One of the deck page's two medal boxes, without its pictures: the tabs
// (a deck, the units in no deck, all units, or an empty material box), each
// a list of medals in pages of 24, and the page and tab shown.
#include <cstdint>
#include <vector>

#include "data/GameStatus.h"
#include "engine/base/Vec2.h"

// One medal: a copy of the owned unit and where it is drawn.
struct DeckMedal {
  static constexpr engine::Vec2 kNewPosition{320, 320};
  // 0 free, 1 the destination tab is full, 2 not allowed.
  enum Lock : uint8_t { LOCK_FREE = 0, LOCK_FULL = 1, LOCK_DENIED = 2 };

  GameStatus::PlayerCardData card;
  uint8_t moveLock = LOCK_FREE;
  engine::Vec2 position = kNewPosition;
  engine::Vec2 targetPosition = kNewPosition;
};

struct DeckTab {
  // The filter of a tab: a deck number 1 to 5, or one of these.
  enum Filter : int { TAB_UNDECKED = 0, TAB_ALL_UNITS = 0x2000, TAB_MATERIAL = 0x3000, TAB_EMPTY = 0x4000 };
  static constexpr int kDeckBits = 0xFFF;
  static constexpr int kNoLimit = -1;

  std::vector<DeckMedal> medals;
  int8_t capacity = 0;
  int filter = TAB_EMPTY;

  bool isDeck() const { return (filter & kDeckBits) != 0; }
  // A tab without a limit never fills.
  bool full() const { return capacity != kNoLimit && static_cast<int>(medals.size()) >= capacity; }
  // 0 for an empty tab.
  int lastPage() const;
  bool holdsUnit(int unitId) const;
};

class DeckBox {
 public:
  static constexpr int kPageSlots = 24;

  std::vector<DeckTab> tabs;
  int page = 0;
  int tab = 0;

  // Null when the box has no tab of that index.
  DeckTab* currentTab();
  const DeckTab* currentTab() const;
  // 0 for a tab index beyond the tabs.
  int tabSize(int index) const;
  // The medal in a slot (0 to 24) of the current page, null when there is none.
  DeckMedal* medalAt(int slot);
  // The index in the current tab of a slot of the current page.
  int indexOf(int slot) const { return page * kPageSlots + slot; }
  // Turns to a page of the current tab; past the last page the next tab's
  // first (after the last tab the first), below 0 the previous tab's last
  // (before the first the last). False when that is the page already shown.
  bool turnTo(int wanted);
  // Arrows are of use when there is a second tab or a second page.
  bool arrowsShown() const;
  // Every medal's slot: its place on the page, or a page's width to the side.
  void aimMedals(float pageWidth);
  // Moves the medal into the current tab at the first slot of the current page.
  void insertAtPage(const DeckMedal& medal);
};
