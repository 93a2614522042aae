/*
 * Prices, names and removes the units of a box, matching medals to owned units by serial.
 */
#include "scenes/DeckSale.h"

#include <algorithm>

#include "data/UnitData.h"
#include "scenes/DeckStrengthening.h"

namespace {

bool owned(const GameStatus& game, const DeckMedal& medal) {
  return std::any_of(game.playerCards.begin(), game.playerCards.end(),
                     [&medal](const GameStatus::PlayerCardData& card) { return card.serial == medal.card.serial; });
}

}  // namespace

int DeckSale::total(const GameStatus& game, const UnitData& units, const std::vector<DeckMedal>& box) {
  int sum = 0;
  for (const DeckMedal& medal : box)
    if (owned(game, medal)) sum += units.getSellPrice(medal.card.unitId);
  return sum;
}

// With serials 5, 9 and 12 in the box and 9 no longer owned, the answer is "5,12"; it is empty
// when none is owned.
std::string DeckSale::ownedSerials(const GameStatus& game, const std::vector<DeckMedal>& box) {
  std::string out;
  for (const DeckMedal& medal : box) {
    if (!owned(game, medal)) continue;
    if (!out.empty()) out += ",";
    out += std::to_string(medal.card.serial);
  }
  return out;
}

int DeckSale::apply(GameStatus& game, const UnitData& units, std::vector<DeckMedal>& box) {
  // The sum must be taken first: consumeAll removes the units and clears the box, after which
  // total would find nothing.
  const int sum = total(game, units, box);
  DeckStrengthening::consumeAll(game, box);
  game.playerStatus.gold += sum;
  return sum;
}
