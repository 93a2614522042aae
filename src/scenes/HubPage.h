#pragma once
// What the hub asks of each of its pages (quest, duel, deck, shop, other):
// a root layer of its own that the hub attaches, shows and hides, a
// per-frame step while the page is current, the touches the hub hands on,
// and the resets on a switch, a repeated menu tap and the back key.
#include "engine/base/Vec2.h"

namespace engine {
class Layer;
class Node;
class Sprite;
struct Touch;
}  // namespace engine

class HubPage {
 public:
  // The tap tolerance, in view coordinates.
  static constexpr float kTapSlop = 30.0f;

  virtual ~HubPage() = default;

  // Adds the root layer to `node` at the z order `z`.
  virtual void setParent(engine::Node* node, int z) = 0;
  // Shows or hides the root layer; showing also clears the remove flag.
  virtual void setDisplay(bool on) = 0;
  virtual void update(float dt) = 0;
  virtual void onTouchBegan(const engine::Touch& touch) = 0;
  virtual void onTouchMoved(const engine::Touch& touch) = 0;
  virtual void onTouchEnded(const engine::Touch& touch) = 0;
  virtual void onTouchCancelled(const engine::Touch& touch) = 0;
  // Shows the inner panel for the mode number.
  virtual void ModeChange(int mode) = 0;
  // Back to the first panel and the current data.
  virtual void Reflesh() = 0;
  virtual void BackKey() = 0;

  // A tap: moved at most kTapSlop from where it began, on a visible sprite,
  // inside its content rectangle.
  virtual bool touchSprite(const engine::Sprite* sprite, const engine::Touch& touch) const;
  // The same without the visibility test (the hub's own).
  static bool tapsInside(const engine::Sprite* sprite, const engine::Touch& touch);

  bool isComplete() const { return complete_; }
  bool isRemove() const { return remove_; }

 protected:
  // Both do nothing for null.
  static void ReleaseSprite(engine::Sprite* sprite);
  // Clears the layer's children, takes it out of its parent and releases it.
  static void ReleaseLayer(engine::Layer* layer);

  bool complete_ = false;
  bool remove_ = false;
};
