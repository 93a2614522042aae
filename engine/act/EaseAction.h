#pragma once
// Reshapes the time of an inner action through a curve with f(0) = 0 and
// f(1) = 1 (see Ease.h).
#include "engine/act/Ease.h"
#include "engine/act/TimedAction.h"
#include "engine/base/RcPtr.h"

namespace engine {

class EaseAction : public TimedAction {
 public:
  EaseAction(TimedAction* inner, Ease curve) : TimedAction(inner->duration()), inner_(inner), curve_(curve) {}
  void start(Node* target) override;
  void update(double t) override;
  void stop() override;
  EaseAction* clone() const override;

 private:
  RcPtr<TimedAction> inner_;
  Ease curve_;
};

}  // namespace engine
