#pragma once
// The cards the rules reported as hit, changed or moved while a list is attached, each once.
// The computer attaches one to its simulations, so that it takes back and re-scores only
// these cards instead of every card of the board.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "duel/core/DuelTypes.h"

class TouchedCards {
 public:
  // A mark per card tells a card already listed without walking the list: the walk's exit
  // depends on the cards, and its mispredicted branches cost more than the walk. to: the area
  // the card moved to from its area from, NONE when it stayed in its place (a hit that only
  // disables a unit leaves every list as it was).
  void Add(int side, int card, DuelArea from = DuelArea::NONE, DuelArea to = DuelArea::NONE) {
    if (card < 0) return;
    if (to != DuelArea::NONE) moved_[side] |= AreaBit(from) | AreaBit(to);
    std::vector<uint8_t>& listed = listed_[side];
    if (static_cast<size_t>(card) >= listed.size()) listed.resize(card + 1, 0);
    if (listed[card]) return;
    listed[card] = 1;
    cards_.push_back({side, card});
    sides_ |= 1 << side;
  }
  void Clear() {
    for (const auto& [s, c] : cards_) listed_[s][c] = 0;
    cards_.clear();
    sides_ = 0;
    moved_ = {};
  }
  // (side, card index) in order of first report.
  const std::vector<std::pair<int, int>>& Cards() const { return cards_; }
  // A bit per side with a card in the list.
  int Sides() const { return sides_; }
  // Whether a card moved into or out of the side's area: only these lists can differ from before.
  bool Moved(int side, DuelArea area) const { return (moved_[side] & AreaBit(area)) != 0; }
  // Whether the side's deck, hand or grave can differ from before.
  bool ListsMoved(int side) const {
    return (moved_[side] & (AreaBit(DuelArea::DECK) | AreaBit(DuelArea::HAND) | AreaBit(DuelArea::GRAVE))) != 0;
  }

 private:
  std::vector<std::pair<int, int>> cards_;
  std::array<std::vector<uint8_t>, 2> listed_;
  int sides_ = 0;
  std::array<int, 2> moved_{};  // a bit per area, by side

  static int AreaBit(DuelArea area) { return 1 << static_cast<int>(area); }
};
