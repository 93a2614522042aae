#include "engine/gfx/Quad.h"

#include "engine/nodes/Node.h"

namespace engine {

DrawCommand solidQuad(const Node& node, const Affine& world) {
  Size2 s = node.contentSize();
  DrawCommand c;
  c.corners[0] = world.apply({0, 0});
  c.corners[1] = world.apply({s.w, 0});
  c.corners[2] = world.apply({s.w, s.h});
  c.corners[3] = world.apply({0, s.h});
  c.colour = Rgba(node.displayedColour(), node.displayedOpacity());
  c.globalZ = node.globalZ();
  c.node = &node;
  return c;
}

DrawCommand texturedQuad(const Node& node, const Affine& world, Texture* texture, const Rect2& source) {
  DrawCommand c = solidQuad(node, world);
  c.texture = texture;
  c.source = source;
  return c;
}

}  // namespace engine
