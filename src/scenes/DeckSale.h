#pragma once
// Selling the units of the sale box: what they fetch, the request that sells
// them, and what the page changes once the server has paid. Only units still
// owned count; a medal whose unit has gone is skipped everywhere.
#include <string>
#include <vector>

#include "scenes/DeckBox.h"

class UnitData;

class DeckSale {
 public:
  // The sale prices of the box's owned units.
  static int total(const GameStatus& game, const UnitData& units, const std::vector<DeckMedal>& box);
  // The serials of the medals whose units are still owned, in order, joined
  // by ","; the sale's and the synthesis's requests name their units so.
  static std::string ownedSerials(const GameStatus& game, const std::vector<DeckMedal>& box);
  // Removes the owned units of the box, empties it and adds what they fetch
  // to the coins, with no cap; answers the sum.
  static int apply(GameStatus& game, const UnitData& units, std::vector<DeckMedal>& box);
};
