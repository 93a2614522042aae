#pragma once
// The loop host: applies the options to the services, lets the delegate
// launch (it opens the window), then runs frames until the stage quits.
//
// Desktop runs play sound on the mixer (recording audio when there is no
// device); headless runs record it.
// Headless runs step exactly the fixed step; desktop runs measure the time
// between frames (a gap above 0.25 s counts as one step) and sleep to the
// frame interval. Minimise and restore reach the delegate as background and
// foreground; focus loss cancels the touches.
#include <memory>
#include <string>

#include "engine/platform/AppDelegate.h"
#include "engine/platform/AppOptions.h"
#include "engine/platform/Window.h"

namespace engine {

class App {
 public:
  static App& shared();

  void configure(const AppOptions& options);
  const AppOptions& options() const { return options_; }

  // The window the game asked for, or null before.
  Window* window() const { return window_.get(); }
  // A window of the frame size with the delegate's context attributes (a
  // frame without a window when headless); the stage renders into it.
  Window* openWindow(const std::string& title);

  // Returns main's exit code.
  int run(AppDelegate& delegate);

  // Background and foreground reach the delegate; every one of them
  // cancels the claimed touches.
  static Window::Hooks lifecycleHooks();

 private:
  App() = default;
  void loop();

  AppOptions options_;
  AppDelegate* delegate_ = nullptr;
  std::unique_ptr<Window> window_;
};

}  // namespace engine
