#pragma once
// The random order in which an attack visits the defender's hand slots: draws r, k = r mod 3,
// and gives slot k the next free rank until all three have one. The board's attack and the
// skill engine's attack both draw it, one fresh order per visit.
#include <array>
#include <cstdint>

class HandOrder {
 public:
  // order[i] is the i-th slot to visit.
  template <class Draw>
  static std::array<int, 3> Make(Draw&& draw) {
    std::array<int, 3> order{-1, -1, -1};
    int next = 0;
    while (next < 3) {
      const uint32_t k = static_cast<uint32_t>(draw()) % 3u;
      if (order[k] < 0) order[k] = next++;
    }
    return order;
  }
};
