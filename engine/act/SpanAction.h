#pragma once
// The base for custom timed actions: override start(target), update(t),
// clone() and, if needed, stop(). Zero durations complete in the tick they
// first step.
#include "engine/act/TimedAction.h"

namespace engine {

class SpanAction : public TimedAction {
 public:
  using TimedAction::TimedAction;
};

}  // namespace engine
