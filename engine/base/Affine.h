#pragma once
// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
#include "engine/base/Rect2.h"
#include "engine/base/Vec2.h"

namespace engine {

struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine identity() { return {}; }
  static Affine translation(Vec2 t);
  static Affine scaling(float sx, float sy);
  // Clockwise positive, in degrees, with y pointing up.
  static Affine rotation(float degrees);

  // (*this) after o: first o, then this.
  Affine operator*(const Affine& o) const;
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine inverse() const;
  // The axis-aligned box around the mapped rectangle.
  Rect2 boundingBox(const Rect2& r) const;
};

}  // namespace engine
