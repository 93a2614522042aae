#pragma once
// A single-touch listener. onBegan answers whether it claims the touch; a
// claim by a swallowing listener ends the walk. Moves, ends and cancels go
// only to the claimers of that touch.
#include <functional>

#include "engine/input/Listener.h"
#include "engine/input/Touch.h"

namespace engine {

class TouchListener : public Listener {
 public:
  static TouchListener* create();

  std::function<bool(const Touch&)> onBegan;
  std::function<void(const Touch&)> onMoved;
  std::function<void(const Touch&)> onEnded;
  std::function<void(const Touch&)> onCancelled;

  bool swallows() const { return swallow_; }
  void setSwallow(bool on) { swallow_ = on; }

 private:
  bool swallow_ = false;
};

}  // namespace engine
