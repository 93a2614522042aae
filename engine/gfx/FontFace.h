#pragma once
// One opened TrueType font at one size and outline width, with its rendered
// glyphs cached per code point. An outlined face renders the outline alone
// grown by the width on every side; the label draws the plain glyph over it.
#include <memory>
#include <unordered_map>

#include "engine/gfx/Glyph.h"

struct _TTF_Font;

namespace engine {

class FontFace {
 public:
  // Takes the font over.
  FontFace(_TTF_Font* font, int outline);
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
  float lineHeight_;
  float fontHeight_;
  std::unordered_map<char32_t, std::unique_ptr<Glyph>> glyphs_;
};

}  // namespace engine
