#pragma once
// The cards the rules reported as hit, changed or moved while a list is attached, each once.
// The computer attaches one to its simulations, so that it takes back and re-scores only
// these cards instead of every card of the board.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class TouchedCards {
 public:
  // A mark per card tells a card already listed without walking the list: the walk's exit
  // depends on the cards, and its mispredicted branches cost more than the walk. moved: the
  // card left its place in the side's deck, hand, grave or field (a hit that only disables it
  // leaves every list as it was).
  void Add(int side, int card, bool moved = false) {
    if (card < 0) return;
    movedSides_ |= static_cast<int>(moved) << side;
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
    movedSides_ = 0;
  }
  // (side, card index) in order of first report.
  const std::vector<std::pair<int, int>>& Cards() const { return cards_; }
  // A bit per side with a card in the list.
  int Sides() const { return sides_; }
  // A bit per side with a moved card: only these sides' lists can differ from before.
  int MovedSides() const { return movedSides_; }

 private:
  std::vector<std::pair<int, int>> cards_;
  std::array<std::vector<uint8_t>, 2> listed_;
  int sides_ = 0;
  int movedSides_ = 0;
};
