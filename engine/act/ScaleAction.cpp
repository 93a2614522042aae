/*
 * Settles the start and end scale once, at start, then blends the two axes independently.
 */
#include "engine/act/ScaleAction.h"

#include "engine/base/Make.h"
#include "engine/nodes/Node.h"

namespace engine {

void ScaleAction::start(Node* target) {
  SpanAction::start(target);
  fromX_ = target->scaleX();
  fromY_ = target->scaleY();
  // Reading the scale at start lets relative actions build on each other: a start of 2 with factor
  // 1.5 ends at 3.
  toX_ = relative_ ? fromX_ * sx_ : sx_;
  toY_ = relative_ ? fromY_ * sy_ : sy_;
}

void ScaleAction::update(double t) {
  target_->setScale(float(fromX_ + (toX_ - fromX_) * t), float(fromY_ + (toY_ - fromY_) * t));
}

ScaleAction* ScaleAction::clone() const { return withTag(make<ScaleAction>(duration_, sx_, sy_, relative_)); }

}  // namespace engine
