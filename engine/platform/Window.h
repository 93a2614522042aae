#pragma once
// Where frames go: a desktop window, or nothing when headless. The window
// pumps the platform's events in the stage's event phase.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Rect2.h"
#include "engine/base/Size2.h"

namespace engine {

class Renderer;

class Window {
 public:
  // What the window reports of its life on the desktop.
  struct Hooks {
    std::function<void()> background;  // minimised
    std::function<void()> foreground;  // restored
    std::function<void()> focusLost;
  };

  virtual ~Window() = default;
  void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }
  virtual const std::string& title() const = 0;
  // The frame in pixels; the window on screen may show it scaled.
  virtual Size2 frameSize() const = 0;
  virtual std::unique_ptr<Renderer> createRenderer() = 0;
  // Moves the platform's events into the stage (the event phase).
  virtual void pumpEvents() = 0;
  // Text input on or off; the IME places its candidates by the field's box
  // (design units).
  virtual void startTextInput(const Rect2& fieldBox) { (void)fieldBox; }
  virtual void stopTextInput() {}

 protected:
  static void call(const std::function<void()>& hook) {
    if (hook) hook();
  }
  Hooks hooks_;
};

}  // namespace engine
