/*
 * Rebases the points once at the start, then evaluates the curve as an offset from there.
 */
#include "engine/act/BezierAction.h"

#include "engine/base/Make.h"

namespace engine {

void BezierAction::begin(Vec2 from) {
  // From (10, 0), an absolute end of (110, 0) becomes (100, 0). The given points stay unchanged
  // for clone().
  Vec2 base = relative_ ? Vec2{} : from;
  rc1_ = c1_ - base;
  rc2_ = c2_ - base;
  rend_ = end_ - base;
}

Vec2 BezierAction::offset(double t) const {
  double u = 1.0 - t;
  // At t = 0.5 the weights are 0.375, 0.375 and 0.125; at t = 1 only the end counts.
  double k1 = 3 * t * u * u, k2 = 3 * t * t * u, k3 = t * t * t;
  return {float(k1 * rc1_.x + k2 * rc2_.x + k3 * rend_.x), float(k1 * rc1_.y + k2 * rc2_.y + k3 * rend_.y)};
}

BezierAction* BezierAction::clone() const {
  return withTag(make<BezierAction>(duration_, c1_, c2_, end_, relative_));
}

}  // namespace engine
