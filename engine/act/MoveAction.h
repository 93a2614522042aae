/*
 * Moves in a straight line, scaling one delta by t.
 */
#pragma once
#include "engine/act/PathAction.h"

namespace engine {

class MoveAction : public PathAction {
 public:
  MoveAction(double d, Vec2 value, bool relative) : PathAction(d), value_(value), relative_(relative) {}
  MoveAction* clone() const override;

 protected:
  // An absolute point becomes a delta here: from (10, 0) to (30, 0) gives (20, 0).
  void begin(Vec2 from) override { delta_ = relative_ ? value_ : value_ - from; }
  Vec2 offset(double t) const override { return delta_ * float(t); }

 private:
  Vec2 value_;
  bool relative_;
  Vec2 delta_;
};

}  // namespace engine
