/*
 * Gives the hub's pages their shared tap test and their null-tolerant release of sprites and
 * layers; touchSprite adds the visibility check to tapsInside, which does the measuring.
 */
#include "scenes/HubPage.h"

#include "engine/input/Touch.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"

namespace {

bool withinSlop(const engine::Touch& touch) {
  const engine::Vec2 moved = touch.viewLocation - touch.viewStart;
  // Squares are compared, which saves the root: a move of (18, 24) gives 900 and still counts as a
  // tap.
  return moved.x * moved.x + moved.y * moved.y <= HubPage::kTapSlop * HubPage::kTapSlop;
}

}  // namespace

bool HubPage::touchSprite(const engine::Sprite* sprite, const engine::Touch& touch) const {
  return sprite && sprite->isVisible() && tapsInside(sprite, touch);
}

bool HubPage::tapsInside(const engine::Sprite* sprite, const engine::Touch& touch) {
  if (!sprite || !withinSlop(touch)) return false;
  const engine::Vec2 local = sprite->toLocal(touch.location);
  const engine::Size2 size = sprite->contentSize();
  // The right and top edges are outside, so sprites that touch never share a tap.
  return local.x >= 0 && local.x < size.w && local.y >= 0 && local.y < size.h;
}

void HubPage::ReleaseSprite(engine::Sprite* sprite) {
  if (sprite) sprite->release();
}

void HubPage::ReleaseLayer(engine::Layer* layer) {
  if (!layer) return;
  layer->clearChildren();
  layer->detach();
  layer->release();
}
