#pragma once
// The child n times; the rest of a frame carries into the next round.
#include "engine/act/TimedAction.h"
#include "engine/base/RcPtr.h"

namespace engine {

class Repeat : public TimedAction {
 public:
  Repeat(TimedAction* child, int times);
  void start(Node* target) override;
  void update(double t) override;
  void stop() override;
  Repeat* clone() const override;

 private:
  RcPtr<TimedAction> child_;
  int times_;
  int round_ = 0;
};

}  // namespace engine
