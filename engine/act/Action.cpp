/*
 * Records the target and clears the stop flag, so a stopped action can be started again.
 */
#include "engine/act/Action.h"

namespace engine {

void Action::start(Node* target) {
  target_ = target;
  stopped_ = false;
}

}  // namespace engine
