/*
 * Pairs retains with releases: margin layers go through keep() when added, and the two release
 * helpers give that hold back.
 */
#include "scenes/SceneLayer.h"

#include "engine/nodes/Sprite.h"
#include "ui/ScreenSize.h"

SceneLayer::~SceneLayer() {
  // LayerRelease() skips null, so a scene destroyed before addMarginLayers() ran passes four null
  // slots without effect.
  for (engine::Layer* margin : margins_) LayerRelease(margin);
}

void SceneLayer::addMarginLayers() {
  const int rects[] = {ScreenSize::LAYER_MARGIN_TOP, ScreenSize::LAYER_MARGIN_BOTTOM, ScreenSize::LAYER_MARGIN_LEFT,
                       ScreenSize::LAYER_MARGIN_RIGHT};
  for (int i = 0; i < 4; ++i) margins_[i] = keep(layerOn(rects[i]));
}

engine::Layer* SceneLayer::layerOn(int rect) {
  engine::Layer* layer = engine::Layer::create();
  if (layer) ScreenSize::getInstance().setLayerRect(layer, rect);
  return layer;
}

engine::Sprite* SceneLayer::picture(const std::string& file) {
  engine::Sprite* sprite = engine::Sprite::create(file);
  return sprite ? sprite : engine::Sprite::create();
}

void SceneLayer::LayerRelease(engine::Node* layer) {
  if (!layer) return;
  layer->clearChildren();
  // Detaching gives up the parent's hold; ours keeps the layer alive until the release.
  layer->detach();
  layer->release();
}

void SceneLayer::SpriteRelease(engine::Sprite* sprite) {
  if (sprite) sprite->release();
}
