#pragma once
// One rendered code point of one font face: white pixels whose alpha is the
// coverage, tinted when drawn.
#include "engine/base/RcPtr.h"
#include "engine/base/Vec2.h"
#include "engine/gfx/Texture.h"

namespace engine {

struct Glyph {
  RcPtr<Texture> texture;  // null when there is no ink (spaces, missing glyphs)
  Vec2 offset;             // the texture's top-left from the cell's top-left, pixels, y down
  float advance = 0;
  bool provided = true;    // false: the font has no such glyph
};

}  // namespace engine
