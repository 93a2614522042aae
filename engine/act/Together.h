#pragma once
// Children at the same time; lasts as long as the longest.
#include <vector>

#include "engine/act/TimedAction.h"
#include "engine/base/RcPtr.h"

namespace engine {

class Together : public TimedAction {
 public:
  explicit Together(std::vector<RcPtr<TimedAction>> children);
  void start(Node* target) override;
  void update(double t) override;
  void stop() override;
  Together* clone() const override;

 private:
  std::vector<RcPtr<TimedAction>> children_;
  std::vector<bool> finished_;
};

}  // namespace engine
