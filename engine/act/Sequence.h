#pragma once
// Children one after another. The elapsed time maps onto the children, so a
// child ending mid-frame hands the rest of the frame to the next, and any
// number of instant or zero-length children pass in one step. Each child
// starts when its turn begins, reading the target then.
#include <vector>

#include "engine/act/TimedAction.h"
#include "engine/base/RcPtr.h"

namespace engine {

class Sequence : public TimedAction {
 public:
  explicit Sequence(std::vector<RcPtr<TimedAction>> children);
  void start(Node* target) override;
  void update(double t) override;
  void stop() override;
  Sequence* clone() const override;

 private:
  std::vector<RcPtr<TimedAction>> children_;
  std::vector<double> begins_;
  size_t current_ = 0;
};

}  // namespace engine
