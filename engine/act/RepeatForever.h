#pragma once
// The child again and again, carrying the rest of a frame into the next
// round. A zero-length child runs once per step.
#include "engine/act/Action.h"
#include "engine/act/TimedAction.h"
#include "engine/base/RcPtr.h"

namespace engine {

class RepeatForever : public Action {
 public:
  explicit RepeatForever(TimedAction* child) : child_(child) {}
  void start(Node* target) override;
  void step(double dt) override;
  bool done() const override { return false; }
  void stop() override;
  RepeatForever* clone() const override;

 private:
  RcPtr<TimedAction> child_;
  double elapsed_ = 0;
};

}  // namespace engine
