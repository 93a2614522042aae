/*
 * Maps points between design units and frame pixels; both setters refit from stored values, so
 * they may be called in either order.
 */
#include "engine/stage/View.h"

#include <algorithm>

namespace engine {

void View::setFrameSize(Size2 pixels) {
  frame_ = pixels;
  refit();
}

void View::fitDesign(float w, float h, FitPolicy policy) {
  requested_ = {w, h};
  policy_ = policy;
  refit();
}

void View::refit() {
  // Starting from the requested size, not the last result, keeps repeated refits from compounding.
  design_ = requested_;
  offset_ = {0, 0};
  switch (policy_) {
    case FitPolicy::FixedWidth:
      design_.h = frame_.h * requested_.w / frame_.w;
      scaleX_ = scaleY_ = frame_.w / design_.w;
      break;
    case FitPolicy::FixedHeight:
      design_.w = frame_.w * requested_.h / frame_.h;
      scaleX_ = scaleY_ = frame_.h / design_.h;
      break;
    case FitPolicy::ShowAll:
      scaleX_ = scaleY_ = std::min(frame_.w / design_.w, frame_.h / design_.h);
      // Centres the design: 640x960 in a 1000x960 frame has scale 1 and (1000 - 640) / 2 = 180
      // pixels on each side.
      offset_ = {(frame_.w - design_.w * scaleX_) / 2, (frame_.h - design_.h * scaleY_) / 2};
      break;
  }
}

Vec2 View::designToView(Vec2 p) const {
  return {offset_.x + p.x * scaleX_, frame_.h - (offset_.y + p.y * scaleY_)};
}

Vec2 View::viewToDesign(Vec2 p) const {
  return {(p.x - offset_.x) / scaleX_, (frame_.h - p.y - offset_.y) / scaleY_};
}

}  // namespace engine
