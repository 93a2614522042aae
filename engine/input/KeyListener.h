#pragma once
// Key presses and releases, in the same order as touches: the front-most
// listener hears a key first and may consume it. The listener holding the
// key focus (an editing text field) hears every key and the typed text alone.
#include <functional>
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/input/Listener.h"

namespace engine {

class KeyListener : public Listener {
 public:
  static KeyListener* create();

  std::function<void(KeyEvent&)> onPressed;
  std::function<void(KeyEvent&)> onReleased;
  // Typed text (UTF-8), while this listener holds the key focus.
  std::function<void(const std::string&)> onText;
};

}  // namespace engine
