/*
 * Fills in draw commands for a rectangle in a node's space: the world transform places its four
 * corners, and the node supplies colour, opacity and global z. The textured forms start from the
 * solid one and add a texture and source rectangle.
 */
#include "engine/gfx/Quad.h"

#include "engine/nodes/Node.h"

namespace engine {

DrawCommand solidQuad(const Node& node, const Affine& world) {
  Size2 s = node.contentSize();
  return solidQuad(node, world, {0, 0, s.w, s.h});
}

DrawCommand solidQuad(const Node& node, const Affine& world, const Rect2& local) {
  DrawCommand c;
  // Corners run bottom-left, bottom-right, top-right, top-left; SdlRenderer pairs its texture
  // coordinates with them in this order.
  c.corners[0] = world.apply({local.x, local.y});
  c.corners[1] = world.apply({local.maxX(), local.y});
  c.corners[2] = world.apply({local.maxX(), local.maxY()});
  c.corners[3] = world.apply({local.x, local.maxY()});
  c.colour = Rgba(node.displayedColour(), node.displayedOpacity());
  c.globalZ = node.globalZ();
  c.node = &node;
  return c;
}

DrawCommand texturedQuad(const Node& node, const Affine& world, Texture* texture, const Rect2& source) {
  Size2 s = node.contentSize();
  return texturedQuad(node, world, texture, source, {0, 0, s.w, s.h});
}

DrawCommand texturedQuad(const Node& node, const Affine& world, Texture* texture, const Rect2& source,
                         const Rect2& local) {
  DrawCommand c = solidQuad(node, world, local);
  c.texture = texture;
  c.source = source;
  return c;
}

}  // namespace engine
