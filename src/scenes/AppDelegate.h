#pragma once
// The game's answers to the platform: its GL context, the launch that sets up
// the view and runs the logo, and the moves to the background and back.
#include "engine/platform/AppDelegate.h"

class AppDelegate : public engine::AppDelegate {
 public:
  static constexpr const char* kWindowTitle = "Quillmar of Varnel";
  static constexpr double kFrameInterval = 1.0 / 60;

  engine::ContextAttributes contextAttributes() const override;
  bool onLaunch() override;
  void onBackground() override;
  // The stamina regained while away counts at once.
  void onForeground() override;
};
