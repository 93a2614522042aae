#include "engine/act/InstantAction.h"

#include "engine/base/Make.h"
#include "engine/base/RcPtr.h"
#include "engine/nodes/Node.h"

namespace engine {

void InstantAction::start(Node* target) {
  TimedAction::start(target);
  ran_ = false;
}

void InstantAction::update(double) {
  if (ran_ || stopped_ || !effect_) return;
  ran_ = true;
  // A copy: the effect may remove the target and with it this action's owner.
  Effect effect = effect_;
  RcPtr<Action> keep(this);
  RcPtr<Node> keepTarget(target_);
  effect(target_);
}

InstantAction* InstantAction::clone() const {
  return withTag(make<InstantAction>(effect_));
}

}  // namespace engine
