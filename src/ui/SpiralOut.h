#pragma once
// The twin of SpiralIn: the same turn, measured from the start point, with
// the distance from it growing to the start radius.
#include "ui/SpiralIn.h"

class SpiralOut : public SpiralIn {
 public:
  static SpiralOut* create(double duration, engine::Vec2 centre, float degrees);

  using SpiralIn::SpiralIn;
  void update(double t) override;
  SpiralOut* clone() const override;
};
