#pragma once
// Building the draw command of a node's own rectangle (0, 0, w, h).
#include "engine/base/Affine.h"
#include "engine/gfx/DrawCommand.h"

namespace engine {

class Node;

// The node's content rectangle in its displayed colour and opacity.
DrawCommand solidQuad(const Node& node, const Affine& world);
// The same, textured with `source` (texture pixels, origin top-left).
DrawCommand texturedQuad(const Node& node, const Affine& world, Texture* texture, const Rect2& source);

}  // namespace engine
