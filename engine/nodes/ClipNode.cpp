/*
 * Draws a subtree between one scissor push and one pop, keeping the plain node's order of back
 * children, own quads, front children.
 */
#include "engine/nodes/ClipNode.h"

#include "engine/base/Make.h"
#include "engine/gfx/DrawList.h"

namespace engine {

ClipNode* ClipNode::create(Size2 size) { return create(Rect2(0, 0, size.w, size.h)); }

ClipNode* ClipNode::create(Rect2 clip) { return make<ClipNode>(clip); }

bool ClipNode::init() {
  setContentSize(clip_.size());
  return true;
}

void ClipNode::visit(DrawList& list, const Affine& parentWorld) {
  if (!isVisible()) return;
  Affine world = parentWorld * localTransform();
  // The scissor is an upright box, so a rotated clip widens to its bounds.
  list.pushScissor(world.boundingBox(clip_));
  visitChildren(list, world, false);
  draw(list, world);
  visitChildren(list, world, true);
  list.popScissor();
}

}  // namespace engine
