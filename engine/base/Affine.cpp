/*
 * Builds and combines affine maps held as six floats, the factories filling in the fields and
 * operator* folding two maps into one. Mapping points is left to apply, which boundingBox calls
 * once per corner.
 */
#include "engine/base/Affine.h"

#include <algorithm>
#include <cmath>

namespace engine {

Affine Affine::translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }

Affine Affine::scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

Affine Affine::rotation(float degrees) {
  // Zero degrees answers the exact identity without any trigonometry.
  if (degrees == 0) return {};
  double rad = degrees * M_PI / 180.0;
  float cs = float(std::cos(rad)), sn = float(std::sin(rad));
  // Clockwise with y up: (1, 0) turns towards (0, -1).
  return {cs, -sn, sn, cs, 0, 0};
}

Affine Affine::operator*(const Affine& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::inverse() const {
  float det = a * d - b * c;
  // A map that flattens the plane has no inverse; the all-zero map sends each point to the origin
  // instead of dividing by zero.
  if (det == 0) return {0, 0, 0, 0, 0, 0};
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Rect2 Affine::boundingBox(const Rect2& r) const {
  // All four corners are needed, since a turn can make any of them the extreme one: {0, 0, 2, 1}
  // turned by 90 degrees gives about {0, -2, 1, 2}.
  Vec2 p[4] = {apply({r.x, r.y}), apply({r.maxX(), r.y}), apply({r.maxX(), r.maxY()}), apply({r.x, r.maxY()})};
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (const Vec2& q : p) {
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
