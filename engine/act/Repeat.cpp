/*
 * Maps one span of time onto back-to-back rounds of a single child, restarting it at each
 * boundary.
 */
#include "engine/act/Repeat.h"

#include <algorithm>

#include "engine/base/Make.h"

namespace engine {

// A negative count becomes 0, giving zero duration and a child that is not started.
Repeat::Repeat(TimedAction* child, int times)
    : TimedAction(child->duration() * std::max(times, 0)), child_(child), times_(std::max(times, 0)) {}

void Repeat::start(Node* target) {
  TimedAction::start(target);
  round_ = 0;
  if (times_ > 0) child_->start(target);
}

void Repeat::update(double t) {
  RcPtr<Action> keep(this);
  double now = t * duration_, d = child_->duration();
  while (round_ < times_ && !stopped_) {
    double begin = round_ * d;
    // With d = 2 and now = 5 of 8, rounds 0 and 1 finish and round 2 gets 0.5. At t = 1 all
    // remaining rounds finish, whatever the rounding.
    bool finishes = t >= 1.0 || now >= begin + d - kTimeEpsilon;
    child_->update(finishes ? 1.0 : std::max(0.0, (now - begin) / d));
    if (!finishes || stopped_) return;
    if (++round_ < times_) child_->start(target_);
  }
}

void Repeat::stop() {
  TimedAction::stop();
  child_->stop();
}

Repeat* Repeat::clone() const { return withTag(make<Repeat>(child_->clone(), times_)); }

}  // namespace engine
