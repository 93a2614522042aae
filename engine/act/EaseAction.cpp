/*
 * Drives an inner action through start, update and stop, bending only the time; the inner action's
 * own step is not used.
 */
#include "engine/act/EaseAction.h"

#include "engine/base/Make.h"

namespace engine {

void EaseAction::start(Node* target) {
  TimedAction::start(target);
  inner_->start(target);
}

void EaseAction::update(double t) { inner_->update(curve_(t)); }

void EaseAction::stop() {
  TimedAction::stop();
  inner_->stop();
}

EaseAction* EaseAction::clone() const { return withTag(make<EaseAction>(inner_->clone(), curve_)); }

}  // namespace engine
