#pragma once
#include "engine/act/PathAction.h"

namespace engine {

// y = 4h f(1 - f) + delta.y t and x = delta.x t, with f = frac(t n).
class JumpAction : public PathAction {
 public:
  JumpAction(double d, Vec2 value, float height, int jumps, bool relative)
      : PathAction(d), value_(value), height_(height), jumps_(jumps), relative_(relative) {}
  JumpAction* clone() const override;

 protected:
  void begin(Vec2 from) override { delta_ = relative_ ? value_ : value_ - from; }
  Vec2 offset(double t) const override;

 private:
  Vec2 value_;
  float height_;
  int jumps_;
  bool relative_;
  Vec2 delta_;
};

}  // namespace engine
