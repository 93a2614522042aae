#pragma once
// The font faces of the run, one per (font file, size, outline width), each
// caching its glyphs per code point. Fonts are found through the resource
// search paths; a name that is not found there (a system font name such as
// "Helvetica", or a file we do not ship) falls back to the default font.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "engine/gfx/FontFace.h"

namespace engine {

class GlyphCache {
 public:
  static constexpr const char* kDefaultFont = "fonts/font_1_kokugl_1.15_rls.ttf";

  static GlyphCache& shared();

  // Null only when neither the font nor the default font can be opened.
  FontFace* face(const std::string& font, int size, int outline = 0);
  void clear();

 private:
  GlyphCache();
  _TTF_Font* open(const std::string& font, int size);

  using Key = std::tuple<std::string, int, int>;
  GlyphAtlas atlas_;  // before the faces, which refer to it
  std::map<Key, std::unique_ptr<FontFace>> faces_;
  std::set<std::string> missing_;
};

}  // namespace engine
