#pragma once
// The stored form of a deck, "deck_0" to "deck_4" in the settings store:
// exactly 24 entries, each followed by ",": the serials of the deck's first
// 24 units in order, then "0" for every empty slot. GameStatus::loadDeck
// reads it back.
#include <string>

#include "scenes/DeckBox.h"

class DeckText {
 public:
  static constexpr int kSlots = 24;
  static constexpr int kDecks = 5;

  static std::string text(const DeckTab& deck);
  // Deck index 0 to 4 (deck 1 to 5); the store is flushed.
  static void save(int index, const DeckTab& deck);
};
