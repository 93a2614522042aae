#pragma once
// A horizontal bar that grows from the left: it shows the left percent of
// its sprite's texture rectangle, unstretched. Its content size is the whole
// sprite's. Set it every frame as the value moves; no action is needed.
#include "engine/nodes/Sprite.h"

namespace engine {

class ProgressBar : public Node {
 public:
  // Shows the sprite's texture and rectangle (the sprite itself is not kept).
  static ProgressBar* create(Sprite* sprite);
  explicit ProgressBar(Sprite* sprite);
  bool init() override;

  // Clamped to 0..100.
  void setPercent(float percent);
  float percent() const { return percent_; }
  // The part drawn, in texture pixels.
  Rect2 shownRegion() const { return bar_->region(); }
  void setGlobalZ(float z) override;

 private:
  RcPtr<Sprite> source_;
  RcPtr<Sprite> bar_;
  Rect2 full_;
  float percent_ = 0;
};

}  // namespace engine
