/*
 * Shows part of a sprite's picture by narrowing the region of an inner sprite, which init() builds
 * from the given one before letting that go; setPercent() relies on this inner sprite.
 */
#include "engine/nodes/ProgressBar.h"

#include <algorithm>

#include "engine/base/Make.h"

namespace engine {

ProgressBar::ProgressBar(Sprite* sprite) : source_(sprite) {
  setAnchor({0.5f, 0.5f});
  setCascadeOpacity(true);
  setCascadeColour(true);
}

ProgressBar* ProgressBar::create(Sprite* sprite) {
  if (!sprite) return nullptr;
  return make<ProgressBar>(sprite);
}

bool ProgressBar::init() {
  full_ = source_->region();
  bar_ = Sprite::create();
  if (!bar_) return false;
  if (source_->texture()) bar_->showTexture(source_->texture(), full_);
  bar_->setColour(source_->colour());
  bar_->setAnchor({0, 0});
  add(bar_.get());
  source_.reset();
  setContentSize(full_.size());
  setPercent(0);
  return true;
}

void ProgressBar::setPercent(float percent) {
  percent_ = std::clamp(percent, 0.f, 100.f);
  // With a full width of 200, 25 percent shows 50 pixels.
  bar_->setRegion({full_.x, full_.y, full_.w * percent_ / 100, full_.h});
}

void ProgressBar::setGlobalZ(float z) {
  Node::setGlobalZ(z);
  bar_->setGlobalZ(z);
}

}  // namespace engine
