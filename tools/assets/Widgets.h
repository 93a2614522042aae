#pragma once
// The shared family of UI pieces: pressable buttons with their pressed and disabled looks,
// night-blue panels with gold rims, strips, gauges, badges and title banners.
#include <string>

#include "tools/assets/Glyphs.h"
#include "tools/assets/Palette.h"

enum class Press { Normal, Pressed, Disabled };

struct Label {
  std::string text;
  int size = 0;  // 0: no label
  Glyph glyph = Glyph::Dots;
  bool withGlyph = false;
  bool textByGame = false;  // the game writes the text: the glyph keeps to the left of it
};

class Widgets {
 public:
  static Canvas button(int w, int h, palette::Tone tone, Press press, const Label& label = {});
  // A round button with a glyph (close buttons, menu arrows).
  static Canvas roundButton(int size, palette::Tone tone, Press press, Glyph glyph);
  static Canvas panel(int w, int h, float radius = 16);
  // The family's framing: an ink outline, a gold rim of the given width and the body.
  static void rimmed(Paint& p, Box b, float radius, palette::Tone body, float rim = 2.5f);
  // A soft elliptical light filling b: full strength out to core (a fraction of the
  // radius), then fading to nothing at the edge.
  static void softGlow(Paint& p, Box b, Rgba c, float core = 0);
  static void rimmedDisc(Paint& p, float cx, float cy, float r, palette::Tone body, float rim = 2.5f);
  static void drawPanel(Paint& p, Box b, float radius);
  // Edge to edge strip with gold lines at the top and bottom (title and marquee strips).
  static Canvas strip(int w, int h, Rgba top, Rgba bottom);
  // The frame of a gauge and the gauge's fill.
  static Canvas gaugeFrame(int w, int h);
  static Canvas gaugeFill(int w, int h, Rgba top, Rgba bottom);
  // Big outlined text on an optional ribbon (result titles, production titles).
  static Canvas banner(int w, int h, const std::string& text, int size, Rgba fill, Rgba outline, bool ribbon);
  // A small plate with a caption (box labels, page numbers, sort tiles).
  static Canvas plate(int w, int h, const std::string& text, int size, palette::Tone tone);
  // A full-screen backdrop: a vertical gradient with soft glows and a scatter of stars.
  static Canvas backdrop(int w, int h, Rgba top, Rgba bottom, Rgba glowColor, unsigned seed);
};
