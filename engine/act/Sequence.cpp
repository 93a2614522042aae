/*
 * Lays the children end to end on one time line and keeps an index to the one now running. An
 * update converts t to seconds and walks on from that index, finishing children until it meets one
 * with time left. The index moves only forward until the next start.
 */
#include "engine/act/Sequence.h"

#include <algorithm>

#include "engine/base/Make.h"

namespace engine {

namespace {
double total(const std::vector<RcPtr<TimedAction>>& children) {
  double sum = 0;
  for (auto& c : children) sum += c->duration();
  return sum;
}
}  // namespace

Sequence::Sequence(std::vector<RcPtr<TimedAction>> children)
    : TimedAction(total(children)), children_(std::move(children)) {
  double at = 0;
  // Durations 1, 0 and 2 give begins of 0, 1 and 1.
  for (auto& c : children_) {
    begins_.push_back(at);
    at += c->duration();
  }
}

void Sequence::start(Node* target) {
  TimedAction::start(target);
  current_ = 0;
  if (!children_.empty()) children_[0]->start(target);
}

void Sequence::update(double t) {
  RcPtr<Action> keep(this);
  double now = t * duration_;
  while (current_ < children_.size() && !stopped_) {
    RcPtr<TimedAction> child = children_[current_];
    double d = child->duration();
    // With durations 1 and 2, t = 0.5 is 1.5 s: the first child gets 1, the second 0.25.
    bool finishes = t >= 1.0 || now >= begins_[current_] + d - kTimeEpsilon;
    child->update(finishes ? 1.0 : std::max(0.0, (now - begins_[current_]) / d));
    if (!finishes || stopped_) return;
    if (++current_ < children_.size()) children_[current_]->start(target_);
  }
}

void Sequence::stop() {
  TimedAction::stop();
  // Later children have not started and earlier ones have had their final update, so one stop is
  // enough.
  if (current_ < children_.size()) children_[current_]->stop();
}

Sequence* Sequence::clone() const {
  std::vector<RcPtr<TimedAction>> copies;
  for (auto& c : children_) copies.emplace_back(c->clone());
  return withTag(make<Sequence>(std::move(copies)));
}

}  // namespace engine
