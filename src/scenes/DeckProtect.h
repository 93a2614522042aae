#pragma once
// The leader and the favourites: the request that sends every owned unit's
// new protect bits, and what the page changes once the server has agreed.
#include <cstdint>
#include <string>
#include <vector>

#include "data/GameStatus.h"

class DeckProtect {
 public:
  // Only a unit whose picture-book detail is open may lead; an id beyond the
  // picture book counts as not open.
  static bool mayLead(const GameStatus& game, int unitId);
  // "serial|bits" for every owned unit in order, joined by ",": as leader the
  // chosen unit gains the leader bit and every other loses it; as favourite
  // the chosen unit's favourite bit flips.
  static std::string requestText(const std::vector<GameStatus::PlayerCardData>& cards, uint64_t serial, bool leader);
  // The same change on the owned units, and the leader serial.
  static void apply(GameStatus& game, uint64_t serial, bool leader);

 private:
  static int newBits(const GameStatus::PlayerCardData& card, uint64_t serial, bool leader);
};
