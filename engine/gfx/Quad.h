#pragma once
// Building the draw command of a node's own rectangle (0, 0, w, h).
#include "engine/base/Affine.h"
#include "engine/gfx/DrawCommand.h"

namespace engine {

class Node;

// The node's content rectangle (or another rectangle of its space) in its
// displayed colour and opacity, with its global z.
DrawCommand solidQuad(const Node& node, const Affine& world);
DrawCommand solidQuad(const Node& node, const Affine& world, const Rect2& local);
// The same, textured with `source` (texture pixels, origin top-left).
DrawCommand texturedQuad(const Node& node, const Affine& world, Texture* texture, const Rect2& source);
DrawCommand texturedQuad(const Node& node, const Affine& world, Texture* texture, const Rect2& source,
                         const Rect2& local);

}  // namespace engine
