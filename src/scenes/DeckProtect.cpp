/*
 * Works out each owned unit's new protect bits in newBits, which both the request and the local
 * change use, so the two cannot differ.
 */
#include "scenes/DeckProtect.h"

bool DeckProtect::mayLead(const GameStatus& game, int unitId) {
  return game.getUnitRecode(unitId) == GameStatus::RECODE_DETAIL;
}

int DeckProtect::newBits(const GameStatus::PlayerCardData& card, uint64_t serial, bool leader) {
  const bool chosen = card.serial == serial;
  if (leader) return chosen ? card.protect | GameStatus::PROTECT_LEADER : card.protect & ~GameStatus::PROTECT_LEADER;
  return chosen ? card.protect ^ GameStatus::PROTECT_FAVORITE : card.protect;
}

std::string DeckProtect::requestText(const std::vector<GameStatus::PlayerCardData>& cards, uint64_t serial,
                                     bool leader) {
  std::string out;
  for (const GameStatus::PlayerCardData& card : cards) {
    if (!out.empty()) out += ",";
    out += std::to_string(card.serial) + "|" + std::to_string(newBits(card, serial, leader));
  }
  return out;
}

// Call it once per agreed request and after requestText has read the cards: a favourite flips, so
// a second call would undo the first, whereas repeating a leader change alters nothing.
void DeckProtect::apply(GameStatus& game, uint64_t serial, bool leader) {
  for (GameStatus::PlayerCardData& card : game.playerCards) card.protect = newBits(card, serial, leader);
  if (leader) game.leaderSerial = serial;
}
