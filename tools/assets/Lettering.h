#pragma once
// Text on pictures: Japanese in IPA Gothic, Latin display text in DejaVu Sans Bold, with an
// optional outline. Fonts are opened once per size and drawn under one lock, because the
// font library is shared by every thread of the generator.
#include <string>

#include "tools/art/Canvas.h"

class Lettering {
 public:
  enum class Face { Japanese, Latin };
  struct Style {
    int size = 24;
    Rgba fill{255, 255, 255, 255};
    Rgba outline{0, 0, 0, 0};
    int outlineWidth = 0;
    Face face = Face::Japanese;
  };

  // Centred on (cx, cy).
  static void draw(Canvas& canvas, const std::string& text, int cx, int cy, const Style& style);
  // Fails loudly when a font is missing: pictures without their texts are a broken build.
  static void requireFonts();
};
