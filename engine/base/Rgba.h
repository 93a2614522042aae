/*
 * Holds a colour as four bytes, opaque white by default, and converts to and from Rgb.
 */
#pragma once
// A colour with straight (not premultiplied) alpha, 0-255 per channel.
#include <cstdint>

#include "engine/base/Rgb.h"

namespace engine {

struct Rgba {
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;
  uint8_t a = 255;

  constexpr Rgba() = default;
  constexpr Rgba(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Widens an Rgb with an explicit alpha.
  constexpr Rgba(Rgb c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}

  // Drops the alpha without multiplying it into the channels.
  constexpr Rgb rgb() const { return {r, g, b}; }
  constexpr bool operator==(Rgba o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  constexpr bool operator!=(Rgba o) const { return !(*this == o); }
};

}  // namespace engine
