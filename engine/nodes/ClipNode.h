#pragma once
// Clips its subtree to a rectangle of its own space, run through the full
// world transform (so it follows ancestors' scale) and applied as a scissor.
// Nested clips intersect; every draw command keeps the scissor of its visit,
// so content with another global z stays clipped. Touches are not clipped.
#include "engine/nodes/Node.h"

namespace engine {

class ClipNode : public Node {
 public:
  // Clips to (0, 0, w, h) of its content size.
  static ClipNode* create(Size2 size);
  static ClipNode* create(Rect2 clip);
  explicit ClipNode(Rect2 clip) : clip_(clip) {}
  bool init() override;

  Rect2 clip() const { return clip_; }
  void setClip(Rect2 clip) { clip_ = clip; }
  void visit(DrawList& list, const Affine& parentWorld) override;

 private:
  Rect2 clip_;
};

}  // namespace engine
