/*
 * Keeps its own clock per round, since the whole has no duration to map onto.
 */
#include "engine/act/RepeatForever.h"

#include "engine/base/Make.h"

namespace engine {

void RepeatForever::start(Node* target) {
  Action::start(target);
  elapsed_ = 0;
  child_->start(target);
}

void RepeatForever::step(double dt) {
  // The child's update may drop the last other reference to this action.
  RcPtr<Action> keep(this);
  elapsed_ += dt;
  double d = child_->duration();
  while (!stopped_) {
    if (elapsed_ < d - kTimeEpsilon) {
      child_->update(elapsed_ / d);
      return;
    }
    child_->update(1.0);
    if (stopped_) return;
    // With d = 1 and 2.5 elapsed, two rounds finish and the third is updated at 0.5.
    elapsed_ = elapsed_ > d ? elapsed_ - d : 0;
    child_->start(target_);
    // Without this a zero-length child would keep the loop running forever within one step.
    if (d <= kTimeEpsilon) return;
  }
}

void RepeatForever::stop() {
  Action::stop();
  child_->stop();
}

RepeatForever* RepeatForever::clone() const { return withTag(make<RepeatForever>(child_->clone())); }

}  // namespace engine
