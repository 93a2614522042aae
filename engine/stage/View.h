#pragma once
// The frame (pixels, origin top-left, y down) and the design resolution the
// game lays out in (origin bottom-left, y up).
#include "engine/base/Rect2.h"
#include "engine/base/Size2.h"
#include "engine/base/Vec2.h"

namespace engine {

enum class FitPolicy { FixedWidth, FixedHeight, ShowAll };

class View {
 public:
  void setFrameSize(Size2 pixels);
  Size2 frameSize() const { return frame_; }
  // Fixed width keeps w and recomputes the height from the frame's aspect,
  // fixed height the reverse; show-all keeps both and letterboxes.
  void fitDesign(float w, float h, FitPolicy policy);
  Size2 designSize() const { return design_; }
  Size2 visibleSize() const { return design_; }
  Vec2 visibleOrigin() const { return {0, 0}; }
  float contentScale() const { return 1.0f; }

  Vec2 designToView(Vec2 p) const;
  Vec2 viewToDesign(Vec2 p) const;
  // Frame pixels per design unit.
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }

  void setFrameInterval(double seconds) { interval_ = seconds; }
  double frameInterval() const { return interval_; }
  void setShowStats(bool) {}  // accepted, shows nothing

 private:
  void refit();

  Size2 frame_{640, 960};
  Size2 requested_{640, 960};
  FitPolicy policy_ = FitPolicy::ShowAll;
  Size2 design_{640, 960};
  float scaleX_ = 1, scaleY_ = 1;
  Vec2 offset_;  // frame pixels from the frame's left and bottom edges to the design origin
  double interval_ = 1.0 / 60;
};

}  // namespace engine
