/*
 * Starts the inner action on the stored node rather than on the one passed in.
 */
#include "engine/act/OnNode.h"

#include "engine/base/Make.h"

namespace engine {

void OnNode::start(Node* target) {
  TimedAction::start(target);
  inner_->start(node_.get());
}

void OnNode::update(double t) {
  // Keeps the node alive even if the inner update leads to this action being destroyed.
  RcPtr<Node> keep(node_);
  inner_->update(t);
}

void OnNode::stop() {
  TimedAction::stop();
  inner_->stop();
}

OnNode* OnNode::clone() const { return withTag(make<OnNode>(node_.get(), inner_->clone())); }

}  // namespace engine
