#pragma once
// The 640 x 960 design area fitted to the screen's aspect ratio, and the named
// rectangles every scene lays its layers out in. Draws nothing, holds no node.
#include "engine/base/Rect2.h"
#include "engine/base/Size2.h"
#include "engine/base/Vec2.h"
#include "engine/stage/View.h"

namespace engine {
class Node;
}

class ScreenSize {
 public:
  enum LayerRect {
    LAYER_MAIN = 0,
    LAYER_FOOTER = 1,
    LAYER_HEADER = 2,
    LAYER_DESIGN = 3,
    LAYER_MARGIN_TOP = 4,
    LAYER_MARGIN_BOTTOM = 5,
    LAYER_MARGIN_LEFT = 6,
    LAYER_MARGIN_RIGHT = 7,
    LAYER_SCREEN = 8,
  };

  static constexpr float kDesignWidth = 640.0f;
  static constexpr float kDesignHeight = 960.0f;

  static ScreenSize& getInstance();

  // Once at launch, before the first scene: fits the design area to the
  // view's frame and hands the result to the view.
  void setDesignResolutionSize(engine::View& view);

  // The empty rectangle for values outside the enumeration.
  engine::Rect2 getRect(int rect) const;
  void setLayerRect(engine::Node* layer, int rect) const;
  engine::Vec2 convertToRect(engine::Vec2 point, int rect) const;

  engine::Size2 designSize() const { return design_; }
  engine::FitPolicy policy() const { return policy_; }
  float offsetX() const { return offsetX_; }
  float offsetY() const { return offsetY_; }

  // Back to the state before launch (tests).
  void init();

 private:
  ScreenSize() { init(); }

  engine::Size2 design_;
  engine::FitPolicy policy_ = engine::FitPolicy::ShowAll;
  float offsetX_ = 0;
  float offsetY_ = 0;
};
