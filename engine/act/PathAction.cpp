/*
 * Compares the node's position with its own last write before each move.
 */
#include "engine/act/PathAction.h"

#include "engine/nodes/Node.h"

namespace engine {

void PathAction::start(Node* target) {
  SpanAction::start(target);
  start_ = previous_ = target->position();
  begin(start_);
}

void PathAction::update(double t) {
  Vec2 current = target_->position();
  // Outside movement shifts the base: left at (5, 0) and found at (8, 0), start_ moves by (3, 0).
  start_ += current - previous_;
  Vec2 p = start_ + offset(t);
  target_->setPosition(p);
  previous_ = p;
}

}  // namespace engine
