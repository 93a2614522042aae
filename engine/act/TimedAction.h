#pragma once
// An action of known duration, driven through `update(t)` with t from 0 to 1.
// `update(1)` arrives exactly once; zero durations finish at their first step.
#include "engine/act/Action.h"

namespace engine {

// "Time reached" tolerance: 240 steps of 1/60 s make exactly 4 s.
constexpr double kTimeEpsilon = 1e-6;

class TimedAction : public Action {
 public:
  explicit TimedAction(double duration) : duration_(duration < 0 ? 0 : duration) {}

  double duration() const { return duration_; }
  void start(Node* target) override;
  void step(double dt) override;
  bool done() const override { return done_; }
  // t in [0, 1]; eases may overshoot inside.
  virtual void update(double t) = 0;
  TimedAction* clone() const override = 0;

 protected:
  double duration_;
  double elapsed_ = 0;
  bool done_ = false;
};

}  // namespace engine
