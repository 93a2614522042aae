/*
 * Turns frame deltas into progress from 0 to 1 for subclasses.
 */
#include "engine/act/TimedAction.h"

#include <algorithm>

namespace engine {

void TimedAction::start(Node* target) {
  Action::start(target);
  elapsed_ = 0;
  done_ = false;
}

void TimedAction::step(double dt) {
  if (done_ || stopped_) return;
  elapsed_ += dt;
  bool reached = elapsed_ >= duration_ - kTimeEpsilon;
  // A zero duration counts as reached, so the division is not run for it.
  double t = reached ? 1.0 : std::max(0.0, elapsed_ / duration_);
  // Set before update, so code called from there already sees the action as done.
  if (reached) done_ = true;
  update(t);
}

}  // namespace engine
