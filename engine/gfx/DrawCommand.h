#pragma once
// One textured (or solid) quad, as the tree walk emits it. Everything is
// resolved: world corners in design units, the displayed colour and opacity,
// the global z and the scissor of the visit that emitted it. Text letters,
// nine-slice patches and particles are all drawn as such quads.
#include "engine/base/RcPtr.h"
#include "engine/base/Rect2.h"
#include "engine/base/Rgba.h"
#include "engine/base/Vec2.h"
#include "engine/gfx/Texture.h"

namespace engine {

class Node;

enum class BlendMode { Normal, Additive };

struct DrawCommand {
  RcPtr<Texture> texture;  // null: a solid quad in `colour`
  Rect2 source;            // texture pixels, origin top-left; unused when solid
  // bottom-left, bottom-right, top-right, top-left, in world design units
  Vec2 corners[4];
  Rgba colour;             // multiplies the texture
  float globalZ = 0;
  bool clipped = false;
  Rect2 scissor;           // world design units, valid when clipped
  BlendMode blend = BlendMode::Normal;
  const Node* node = nullptr;  // the emitter, for queries only (not owned)
};

}  // namespace engine
