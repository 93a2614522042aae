#pragma once
// What the game answers to the platform: the GL context it wants, its launch
// and the moves to the background and back.
namespace engine {

struct ContextAttributes {
  int red = 8, green = 8, blue = 8, alpha = 8;
  int depth = 24;
  int stencil = 8;
};

class AppDelegate {
 public:
  virtual ~AppDelegate() = default;
  // Applied when the window is created.
  virtual ContextAttributes contextAttributes() const { return {}; }
  // Opens the window (App::openWindow) and runs the first scene; false ends the run.
  virtual bool onLaunch() = 0;
  // The window was minimised / restored.
  virtual void onBackground() {}
  virtual void onForeground() {}
};

}  // namespace engine
