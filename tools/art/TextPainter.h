#pragma once
// UTF-8 text rendered with a TrueType font onto a canvas (no display needed). Painters may
// be used from several threads; the font library itself is entered by one at a time.
#include <string>

#include "tools/art/Canvas.h"

typedef struct _TTF_Font TTF_Font;

class TextPainter {
 public:
  TextPainter(const std::string& fontPath, int pointSize);
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  bool ok() const { return font_ != nullptr; }
  // Draws the text centred on (cx, cy); nothing when the font did not load.
  void drawCentred(Canvas& canvas, const std::string& text, int cx, int cy, Rgba color) const;
  // A Japanese-capable system font, or "" when none is installed.
  static std::string defaultFontPath();

 private:
  TTF_Font* font_ = nullptr;
};
