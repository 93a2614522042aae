#pragma once
// What every scene layer of the game shares: the four margin layers around
// the design area, and layers and sprites retained by hand beyond the frame
// and let go in the destructor.
#include <string>

#include "engine/base/Make.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

namespace engine {
class Sprite;
}

class SceneLayer : public engine::Layer {
 public:
  // A new scene holding one new layer of the class.
  template <class T>
  static engine::Scene* sceneWith() {
    engine::Scene* scene = engine::Scene::create();
    if (T* layer = engine::make<T>()) scene->add(layer);
    return scene;
  }

 protected:
  ~SceneLayer() override;
  // Retains and adds to this layer; answers the node (null stays null).
  template <class T>
  T* keep(T* node) {
    if (node) {
      node->retain();
      add(node);
    }
    return node;
  }
  // Top, bottom, left and right, retained and added in this order.
  void addMarginLayers();
  // A plain layer on one of the screen's named rectangles.
  static engine::Layer* layerOn(int rect);
  // An empty sprite when the picture is missing, so the scene stays usable.
  static engine::Sprite* picture(const std::string& file);
  // Clears the layer's children, takes it out of its parent and releases it.
  // Both do nothing for null.
  static void LayerRelease(engine::Node* layer);
  static void SpriteRelease(engine::Sprite* sprite);

 private:
  engine::Layer* margins_[4] = {};
};
