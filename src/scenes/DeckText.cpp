/*
 * Turns a deck's medals into one line of serials and writes it to the settings store under the key
 * of that deck.
 */
#include "scenes/DeckText.h"

#include "engine/platform/Prefs.h"
#include "scenes/StoreKeys.h"

std::string DeckText::text(const DeckTab& deck) {
  std::string out;
  for (int slot = 0; slot < kSlots; ++slot) {
    const bool held = slot < static_cast<int>(deck.medals.size());
    // Two units with serials 7 and 9 give "7,9," and then "0," 22 times.
    out += held ? std::to_string(deck.medals[slot].card.serial) : "0";
    out += ",";
  }
  return out;
}

void DeckText::save(int index, const DeckTab& deck) {
  if (index < 0 || index >= kDecks) return;
  engine::Prefs& store = engine::Prefs::shared();
  store.setString(kDeckKeys[index], text(deck));
  store.flush();
}
