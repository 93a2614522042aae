#pragma once
// One opened TrueType font at one size and outline width, with its rendered
// glyphs cached per code point. An outlined face renders the outline alone
// grown by the width on every side; the label draws the plain glyph over it.
#include <memory>
#include <unordered_map>

#include "engine/gfx/Glyph.h"
#include "engine/gfx/GlyphAtlas.h"

struct _TTF_Font;

namespace engine {

class FontFace {
 public:
  // Takes the font over; glyphs go into the atlas.
  FontFace(_TTF_Font* font, int outline, GlyphAtlas& atlas);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  float lineHeight() const { return lineHeight_; }
  int outline() const { return outline_; }
  // Valid as long as the face (the cache keeps faces for the whole run).
  const Glyph& glyph(char32_t cp);

 private:
  Glyph render(char32_t cp) const;

  _TTF_Font* font_;
  int outline_;
  GlyphAtlas& atlas_;
  float lineHeight_;
  float fontHeight_;
  std::unordered_map<char32_t, std::unique_ptr<Glyph>> glyphs_;
};

}  // namespace engine
