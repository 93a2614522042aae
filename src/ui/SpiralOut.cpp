/*
 * Reuses the start values and direction() of SpiralIn and changes only how they make a position.
 */
#include "ui/SpiralOut.h"

#include "engine/base/Make.h"
#include "engine/nodes/Node.h"

SpiralOut* SpiralOut::create(double duration, engine::Vec2 centre, float degrees) {
  SpiralOut* spiral = engine::make<SpiralOut>(duration);
  if (spiral) spiral->initWithDuration(duration, centre, degrees);
  return spiral;
}

void SpiralOut::update(double t) {
  if (!target_) return;
  // Zero at t = 0; after whole turns t = 1 subtracts the full start radius and lands on the
  // centre.
  target_->setPosition(start_ - direction(t) * (float(t) * radius_));
}

SpiralOut* SpiralOut::clone() const { return cloneAs<SpiralOut>(); }
