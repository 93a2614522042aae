#pragma once
// The label icons (sheet "LabelIcon", one letter at text size 30), the status icons and the
// badges: one glyph each, outlined in ink so they read on light and dark grounds.
#include "tools/assets/Catalogue.h"
#include "tools/assets/Glyphs.h"
#include "tools/assets/Palette.h"

class IconArt {
 public:
  static constexpr int LABEL_ICON = 30;
  static constexpr int STATUS_ICON = 32;
  static void add(Catalogue& catalogue);

  // The grade gem of a colour (0 colourless) with its grade number.
  static Canvas gradeGem(int size, int color, int grade);
  static Canvas unitMark(int size, int color);
  // Skill family 1-7 in its badge; closed skills are drawn dimmed.
  static Canvas skillBadge(int w, int h, int family, bool open);
  static Glyph skillGlyph(int family);
  static palette::Tone skillTone(int family);
  static Canvas badge(int size, palette::Tone tone, Glyph glyph);
  static Canvas symbol(int size, Glyph glyph, Rgba color);
  static Canvas expMark(int size);
  static void outlinedGlyph(Paint& p, Glyph g, float cx, float cy, float s, Rgba c);
};
