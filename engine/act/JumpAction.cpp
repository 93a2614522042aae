/*
 * Computes a hopping path as an offset from the start.
 */
#include "engine/act/JumpAction.h"

#include <cmath>

#include "engine/base/Make.h"

namespace engine {

Vec2 JumpAction::offset(double t) const {
  double f = std::fmod(t * jumps_, 1.0);
  // Each hop peaks at height_ when f = 0.5; with 2 jumps that is t = 0.25 and 0.75.
  double y = 4.0 * height_ * f * (1.0 - f) + delta_.y * t;
  return {float(delta_.x * t), float(y)};
}

JumpAction* JumpAction::clone() const {
  return withTag(make<JumpAction>(duration_, value_, height_, jumps_, relative_));
}

}  // namespace engine
