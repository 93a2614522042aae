#pragma once
// The candidate flags of one skill search: one bit per field place (column x 3 + level) and
// hand slot, and one bit per position of the deck and grave lists. The computer's search runs
// hundreds of searches per decision, so they are kept as bit sets.
#include <array>
#include <cstdint>
#include <vector>

#include "duel/core/DuelTypes.h"

class TargetFlags {
 public:
  static constexpr int FieldBit(int column, int level) { return column * LEVEL_COUNT + level; }
  static constexpr uint16_t ColumnBits(int column) { return static_cast<uint16_t>(0x7u << (column * LEVEL_COUNT)); }
  static constexpr uint16_t LevelBits(int level) {
    return static_cast<uint16_t>((0x249u) << level);  // bits 0, 3, 6, 9 shifted to the level
  }

  bool Field(int side, int column, int level) const { return (field[side] >> FieldBit(column, level)) & 1u; }
  bool Hand(int side, int slot) const { return (hand[side] >> slot) & 1u; }
  bool Deck(int side, int position) const { return ListBit(deck[side], position); }
  bool Grave(int side, int position) const { return ListBit(grave[side], position); }

  // The same flags as other; the list words keep their storage.
  void Assign(const TargetFlags& other) {
    field = other.field;
    hand = other.hand;
    for (int s = 0; s < SIDE_COUNT; ++s) {
      AssignWords(deck[s], other.deck[s]);
      AssignWords(grave[s], other.grave[s]);
    }
  }
  static void AssignWords(std::vector<uint64_t>& to, const std::vector<uint64_t>& from) {
    if (to.empty() && from.empty()) return;  // the common case, spared the copy's set-up
    to.assign(from.begin(), from.end());
  }

  // One bit per position of the list whose card passes; no words without a list.
  template <class Passes>
  static void Flag(std::vector<uint64_t>& words, const std::vector<int>* list, Passes&& passes) {
    words.clear();
    if (!list) return;
    words.resize((list->size() + 63) / 64);
    for (size_t p = 0; p < list->size(); ++p) {
      if (passes((*list)[p])) words[p / 64] |= uint64_t{1} << (p % 64);
    }
  }
  static bool ListBit(const std::vector<uint64_t>& words, int p) {
    return p >= 0 && static_cast<size_t>(p / 64) < words.size() && ((words[p / 64] >> (p % 64)) & 1u);
  }
  // The card index at a field bit: a side's columns are contiguous, so the bit indexes them flat.
  static int CardAt(const std::array<FieldColumn, COLUMN_COUNT>& columns, int bit) {
    static_assert(sizeof(columns) == sizeof(int) * COLUMN_COUNT * LEVEL_COUNT, "columns are contiguous");
    return columns[bit / LEVEL_COUNT][bit % LEVEL_COUNT];
  }
  int Count() const {
    int n = 0;
    for (int s = 0; s < SIDE_COUNT; ++s) {
      n += Bits(field[s]) + Bits(hand[s]);
      for (uint64_t w : deck[s]) n += Bits(w);
      for (uint64_t w : grave[s]) n += Bits(w);
    }
    return n;
  }

  // Set bits, without relying on a popcount instruction the build may not target.
  static int Bits(uint64_t w) {
    w = w - ((w >> 1) & 0x5555555555555555ull);
    w = (w & 0x3333333333333333ull) + ((w >> 2) & 0x3333333333333333ull);
    w = (w + (w >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((w * 0x0101010101010101ull) >> 56);
  }

  std::array<uint16_t, SIDE_COUNT> field{};
  std::array<uint8_t, SIDE_COUNT> hand{};
  std::array<std::vector<uint64_t>, SIDE_COUNT> deck;
  std::array<std::vector<uint64_t>, SIDE_COUNT> grave;
};
