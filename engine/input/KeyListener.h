#pragma once
// Key presses and releases, in the same order as touches: the front-most
// listener hears a key first and may consume it.
#include <functional>

#include "engine/input/KeyCode.h"
#include "engine/input/Listener.h"

namespace engine {

class KeyListener : public Listener {
 public:
  static KeyListener* create();

  std::function<void(KeyEvent&)> onPressed;
  std::function<void(KeyEvent&)> onReleased;
};

}  // namespace engine
