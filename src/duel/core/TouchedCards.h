#pragma once
// The cards the rules reported as hit, changed or moved while a list is attached, each once.
// The computer attaches one to its simulations, so that it takes back and re-scores only
// these cards instead of every card of the board.
#include <utility>
#include <vector>

class TouchedCards {
 public:
  void Add(int side, int card) {
    if (card < 0) return;
    for (const auto& [s, c] : cards_) {
      if (s == side && c == card) return;
    }
    cards_.push_back({side, card});
    sides_ |= 1 << side;
  }
  void Clear() {
    cards_.clear();
    sides_ = 0;
  }
  // (side, card index) in order of first report.
  const std::vector<std::pair<int, int>>& Cards() const { return cards_; }
  // A bit per side with a card in the list.
  int Sides() const { return sides_; }

 private:
  std::vector<std::pair<int, int>> cards_;
  int sides_ = 0;
};
