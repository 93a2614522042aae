/*
 * Fits the 640 x 960 design area to the screen and derives the layout rectangles from it.
 * setDesignResolutionSize stores the design size and offsets, which getRect reads and setLayerRect
 * and convertToRect use through it. Until it has run, the offsets are 0 and the screen equals the
 * design area.
 */
#include "ui/ScreenSize.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

using engine::Rect2;

ScreenSize& ScreenSize::getInstance() {
  static ScreenSize instance;
  return instance;
}

void ScreenSize::init() {
  design_ = {kDesignWidth, kDesignHeight};
  policy_ = engine::FitPolicy::ShowAll;
  offsetX_ = 0;
  offsetY_ = 0;
}

void ScreenSize::setDesignResolutionSize(engine::View& view) {
  // Single precision throughout: the exact 2:3 screen must land in the
  // fixed-width branch with no rounding up of its height.
  const engine::Size2 frame = view.frameSize();
  const float aspect = frame.w / frame.h;
  // Narrow screens keep the width and gain height: 1080 x 1920 gives 640 x 1138 and an offsetY_ of
  // 89. Wider ones keep the height: 768 x 1024 gives 720 x 960 and an offsetX_ of 40.
  if (aspect <= kDesignWidth / kDesignHeight) {
    design_ = {kDesignWidth, std::ceil(kDesignWidth / aspect)};
    policy_ = engine::FitPolicy::FixedWidth;
    offsetX_ = 0;
    offsetY_ = (design_.h - kDesignHeight) * 0.5f;
  } else {
    design_ = {std::ceil(aspect * kDesignHeight), kDesignHeight};
    policy_ = engine::FitPolicy::FixedHeight;
    offsetX_ = (design_.w - kDesignWidth) * 0.5f;
    offsetY_ = 0;
  }
  engine::log("w:%f, h:%f", design_.w, design_.h);
  engine::log("main: x:%f, y:%f, w:%f, h:%f", offsetX_, offsetY_, kDesignWidth, kDesignHeight);
  view.fitDesign(design_.w, design_.h, policy_);
}

Rect2 ScreenSize::getRect(int rect) const {
  const float x = offsetX_, y = offsetY_, w = kDesignWidth, h = kDesignHeight;
  switch (rect) {
    // Footer, main and header stack upwards as 96 + 704 + 160 = 960, so changing one height means
    // adjusting the others.
    case LAYER_MAIN: return {x, y + 96, w, 704};
    case LAYER_FOOTER: return {x, y, w, 96};
    case LAYER_HEADER: return {x, y + 800, w, 160};
    case LAYER_DESIGN: return {x, y, w, h};
    case LAYER_MARGIN_TOP: return {x, y + h, w, design_.h - (y + h)};
    case LAYER_MARGIN_BOTTOM: return {x, 0, w, y};
    case LAYER_MARGIN_LEFT: return {0, y, x, h};
    case LAYER_MARGIN_RIGHT: return {x + w, y, design_.w - (x + w), h};
    case LAYER_SCREEN: return {0, 0, design_.w, design_.h};
    default: return {};
  }
}

void ScreenSize::setLayerRect(engine::Node* layer, int rect) const {
  const Rect2 r = getRect(rect);
  layer->setPosition(r.origin());
  layer->setContentSize(r.size());
}

engine::Vec2 ScreenSize::convertToRect(engine::Vec2 point, int rect) const {
  return point - getRect(rect).origin();
}
