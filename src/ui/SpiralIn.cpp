/*
 * Works in polar coordinates: start() takes the target's distance and angle from the centre, and
 * update() computes the position from those and t alone. Skipped or uneven frames therefore don't
 * bend the path, but start() must have run first.
 */
#include "ui/SpiralIn.h"

#include <cmath>

#include "engine/base/Make.h"
#include "engine/nodes/Node.h"

namespace {
constexpr float kPi = 3.14159265358979f;
}

SpiralIn* SpiralIn::create(double duration, engine::Vec2 centre, float degrees) {
  SpiralIn* spiral = engine::make<SpiralIn>(duration);
  if (spiral) spiral->initWithDuration(duration, centre, degrees);
  return spiral;
}

void SpiralIn::initWithDuration(double duration, engine::Vec2 centre, float degrees) {
  // Replaces the duration the constructor was given; a negative one becomes 0.
  duration_ = duration < 0 ? 0 : duration;
  turn_ = degrees * kPi / 180.0f;
  centre_ = centre;
}

void SpiralIn::start(engine::Node* target) {
  SpanAction::start(target);
  start_ = target->position();
  const engine::Vec2 d = start_ - centre_;
  radius_ = std::hypot(d.x, d.y);
  // A target already on the centre gets radius 0 and stays there, whatever the angle.
  startAngle_ = std::atan2(d.y, d.x);
}

engine::Vec2 SpiralIn::direction(double t) const {
  const float a = startAngle_ + float(t) * turn_;
  return {std::cos(a), std::sin(a)};
}

void SpiralIn::update(double t) {
  if (!target_) return;
  // From radius 100 with a turn of 360 degrees, t = 0.25 gives 75 at a quarter turn; t = 1 gives
  // 0, the centre itself.
  const float r = radius_ - radius_ * float(t);
  target_->setPosition(centre_ + direction(t) * r);
}

SpiralIn* SpiralIn::clone() const { return cloneAs<SpiralIn>(); }
