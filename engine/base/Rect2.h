/*
 * Stores a rectangle as its lower corner and size and derives the far edges on demand. contains,
 * empty and intersect treat width and height as non-negative extents.
 */
#pragma once
// An axis-aligned rectangle: origin and size.
#include <algorithm>

#include "engine/base/Size2.h"
#include "engine/base/Vec2.h"

namespace engine {

struct Rect2 {
  float x = 0;
  float y = 0;
  float w = 0;
  float h = 0;

  constexpr Rect2() = default;
  constexpr Rect2(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}

  constexpr float maxX() const { return x + w; }
  constexpr float maxY() const { return y + h; }
  constexpr Vec2 origin() const { return {x, y}; }
  constexpr Size2 size() const { return {w, h}; }
  constexpr Vec2 centre() const { return {x + w / 2, y + h / 2}; }
  // Half-open: [x, x+w) x [y, y+h).
  constexpr bool contains(Vec2 p) const { return p.x >= x && p.x < maxX() && p.y >= y && p.y < maxY(); }
  // A negative size counts as empty too, matching contains, which then accepts no point.
  constexpr bool empty() const { return w <= 0 || h <= 0; }

  Rect2 intersect(const Rect2& o) const {
    float left = std::max(x, o.x), bottom = std::max(y, o.y);
    float right = std::min(maxX(), o.maxX()), top = std::min(maxY(), o.maxY());
    // Clamping keeps the size from going negative when the two do not meet: {0, 0, 4, 4} with {6,
    // 1, 2, 2} gives {6, 1, 0, 2}, which is empty.
    return {left, bottom, std::max(0.f, right - left), std::max(0.f, top - bottom)};
  }
  // Compares floats exactly, without a tolerance.
  constexpr bool operator==(const Rect2& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
  constexpr bool operator!=(const Rect2& o) const { return !(*this == o); }
};

}  // namespace engine
