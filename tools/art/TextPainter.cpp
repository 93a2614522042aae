/*
 * Opens a TrueType font once per painter and blends rendered strings onto a canvas pixel by pixel.
 * A painter whose font did not open can still be called and draws nothing. Opening, rendering with
 * and closing a font hold one process-wide mutex; surface conversion and blending run outside it,
 * so they do not hold up other painters.
 */
#include "tools/art/TextPainter.h"

#include <SDL2/SDL_ttf.h>

#include <fstream>
#include <mutex>

namespace {

// FreeType's library object is shared by every font: one thread in it at a time.
std::mutex& ttfMutex() {
  static std::mutex m;
  return m;
}

}  // namespace

TextPainter::TextPainter(const std::string& fontPath, int pointSize) {
  std::lock_guard<std::mutex> lock(ttfMutex());
  if (fontPath.empty() || (!TTF_WasInit() && TTF_Init() != 0)) return;
  font_ = TTF_OpenFont(fontPath.c_str(), pointSize);
}

TextPainter::~TextPainter() {
  std::lock_guard<std::mutex> lock(ttfMutex());
  if (font_) TTF_CloseFont(font_);
}

std::string TextPainter::defaultFontPath() {
  for (const char* path : {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                           "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf"}) {
    if (std::ifstream(path).good()) return path;
  }
  return "";
}

void TextPainter::drawCentred(Canvas& canvas, const std::string& text, int cx, int cy, Rgba color) const {
  if (!font_ || text.empty()) return;
  SDL_Surface* rendered;
  {
    std::lock_guard<std::mutex> lock(ttfMutex());
    rendered = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
  }
  if (!rendered) return;
  // A fixed 32-bit layout puts alpha in the top byte, which the shift below relies on.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (!argb) return;
  int x0 = cx - argb->w / 2, y0 = cy - argb->h / 2;
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      // Glyph coverage times the colour's alpha: 128 with alpha 128 gives 128 * 128 / 255 = 64.
      unsigned alpha = (row[x] >> 24) * color.a / 255;
      if (alpha) canvas.blend(x0 + x, y0 + y, {color.r, color.g, color.b, static_cast<std::uint8_t>(alpha)});
    }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
}
