#pragma once
// The hub's pages; GameStatus::returnPage holds the same numbers, 0 for none.
enum PageId : int {
  PAGE_TOP = 1,
  PAGE_QUEST = 2,
  PAGE_DUEL = 3,
  PAGE_DECK = 4,
  PAGE_SHOP = 5,
  // No page current: the start-up routing's switch never counts as a refresh.
  PAGE_NONE = 6,
  PAGE_OTHER = 7,
  // Every page hidden.
  PAGE_HIDDEN = 99,
};
