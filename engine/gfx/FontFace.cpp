#include "engine/gfx/FontFace.h"

#include <SDL2/SDL_ttf.h>

#include <cstring>

namespace engine {

namespace {

bool isControl(char32_t cp) { return cp < 0x20 || cp == 0x7F; }

// Copies an SDL surface into a bitmap; false when it holds no ink.
bool toBitmap(SDL_Surface* surface, Bitmap& out) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return false;
  bool ink = false;
  out = Bitmap(rgba->w, rgba->h);
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
    uint8_t* dst = out.data() + size_t(y) * size_t(rgba->w) * 4;
    for (int x = 0; x < rgba->w; ++x) {
      uint8_t a = row[x * 4 + 3];
      dst[x * 4] = dst[x * 4 + 1] = dst[x * 4 + 2] = 255;
      dst[x * 4 + 3] = a;
      ink = ink || a != 0;
    }
  }
  SDL_FreeSurface(rgba);
  return ink;
}

}  // namespace

FontFace::FontFace(_TTF_Font* font, int outline, GlyphAtlas& atlas)
    : font_(font),
      outline_(outline),
      atlas_(atlas),
      lineHeight_(float(TTF_FontLineSkip(font))),
      fontHeight_(float(TTF_FontHeight(font))) {}

FontFace::~FontFace() { TTF_CloseFont(font_); }

const Glyph& FontFace::glyph(char32_t cp) {
  auto it = glyphs_.find(cp);
  if (it == glyphs_.end()) it = glyphs_.emplace(cp, std::make_unique<Glyph>(render(cp))).first;
  return *it->second;
}

Glyph FontFace::render(char32_t cp) const {
  Glyph g;
  if (isControl(cp)) {
    g.provided = false;
    return g;
  }
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  g.provided = TTF_GlyphIsProvided32(font_, cp) != 0;
  if (TTF_GlyphMetrics32(font_, cp, &minX, &maxX, &minY, &maxY, &advance) == 0) g.advance = float(advance);
  if (!g.provided) return g;  // an empty cell of the font's fallback advance
  SDL_Surface* surface = TTF_RenderGlyph32_Blended(font_, cp, SDL_Color{255, 255, 255, 255});
  if (!surface) return g;
  Bitmap pixels(1, 1);
  if (toBitmap(surface, pixels)) {
    GlyphAtlas::Slot slot = atlas_.add(pixels);
    g.texture = slot.texture;
    g.source = slot.rect;
  }
  SDL_FreeSurface(surface);
  // The surface starts at the pen (or at the ink, left of it) and at the top
  // of the font's height, which sits in the middle of the line skip.
  g.offset = {float(minX < 0 ? minX : 0) - float(outline_), (lineHeight_ - fontHeight_) / 2 - float(outline_)};
  return g;
}

}  // namespace engine
