#pragma once
// One rendered code point of one font face: white pixels whose alpha is the
// coverage, tinted when drawn.
#include "engine/base/RcPtr.h"
#include "engine/base/Rect2.h"
#include "engine/base/Vec2.h"
#include "engine/gfx/Texture.h"

namespace engine {

struct Glyph {
  RcPtr<Texture> texture;  // an atlas page; null when there is no ink (spaces, missing glyphs)
  Rect2 source;            // the glyph's pixels in the texture, origin top-left
  Vec2 offset;             // the pixels' top-left from the cell's top-left, y down
  float advance = 0;
  bool provided = true;    // false: the font has no such glyph
};

}  // namespace engine
