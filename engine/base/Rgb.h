#pragma once
// An RGB colour, 0-255 per channel; on nodes it multiplies what is drawn.
#include <cstdint>

namespace engine {

struct Rgb {
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;

  constexpr Rgb() = default;
  constexpr Rgb(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}

  static constexpr Rgb white() { return {255, 255, 255}; }
  static constexpr Rgb black() { return {0, 0, 0}; }
  // Channel-wise a * b / 255.
  constexpr Rgb times(Rgb o) const {
    return {uint8_t(r * o.r / 255), uint8_t(g * o.g / 255), uint8_t(b * o.b / 255)};
  }
  constexpr bool operator==(Rgb o) const { return r == o.r && g == o.g && b == o.b; }
  constexpr bool operator!=(Rgb o) const { return !(*this == o); }
};

}  // namespace engine
