/*
 * Feeds the same elapsed seconds to the children, each scaled to its own duration, and remembers
 * which have had their final update. Those flags belong to one run and are reset by start.
 */
#include "engine/act/Together.h"

#include <algorithm>

#include "engine/base/Make.h"

namespace engine {

namespace {
double longest(const std::vector<RcPtr<TimedAction>>& children) {
  double d = 0;
  for (auto& c : children) d = std::max(d, c->duration());
  return d;
}
}  // namespace

Together::Together(std::vector<RcPtr<TimedAction>> children)
    : TimedAction(longest(children)), children_(std::move(children)) {}

void Together::start(Node* target) {
  TimedAction::start(target);
  finished_.assign(children_.size(), false);
  for (auto& c : children_) c->start(target);
}

void Together::update(double t) {
  RcPtr<Action> keep(this);
  double now = t * duration_;
  for (size_t i = 0; i < children_.size() && !stopped_; ++i) {
    if (finished_[i]) continue;
    RcPtr<TimedAction> child = children_[i];
    double d = child->duration();
    // With durations 1 and 4, t = 0.5 is 2 s: the shorter child gets 1 and the longer 0.5.
    bool finishes = t >= 1.0 || now >= d - kTimeEpsilon;
    // Marked before the update, so a nested call during it cannot finish the same child twice.
    finished_[i] = finishes;
    child->update(finishes ? 1.0 : now / d);
  }
}

void Together::stop() {
  TimedAction::stop();
  // Reaches children that have already finished as well.
  for (auto& c : children_) c->stop();
}

Together* Together::clone() const {
  std::vector<RcPtr<TimedAction>> copies;
  for (auto& c : children_) copies.emplace_back(c->clone());
  return withTag(make<Together>(std::move(copies)));
}

}  // namespace engine
