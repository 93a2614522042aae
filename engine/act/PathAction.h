#pragma once
// A move along a path given as an offset from the start point. Each step
// adds its change to the node's *current* position, so concurrent moves and
// direct position changes add up.
#include "engine/act/SpanAction.h"
#include "engine/base/Vec2.h"

namespace engine {

class PathAction : public SpanAction {
 public:
  using SpanAction::SpanAction;
  void start(Node* target) override;
  void update(double t) override;

 protected:
  // Called at start with the target's position ("To" forms turn absolute
  // points into offsets here).
  virtual void begin(Vec2 from) = 0;
  virtual Vec2 offset(double t) const = 0;

 private:
  Vec2 start_;
  Vec2 previous_;
};

}  // namespace engine
