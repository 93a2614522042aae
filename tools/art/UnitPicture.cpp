/*
 * Composes a placeholder picture in layers, each blended over the last: a gradient in the unit's
 * colour, a disc with a ring, the id in large digits, then a dark strip with the name. Both kinds
 * take the same steps and differ in size and placement. The full picture has the strip along its
 * bottom; the cut-in has it beside the disc.
 */
#include "tools/art/UnitPicture.h"

namespace {

Rgba shade(Rgba c, int percent) {
  // Percentages above 100 can pass 255, so results are capped: 214 at 130% is 278, stored as 255.
  auto f = [percent](int v) { return static_cast<std::uint8_t>(v * percent / 100 > 255 ? 255 : v * percent / 100); };
  return {f(c.r), f(c.g), f(c.b), c.a};
}

Rgba withAlpha(Rgba c, std::uint8_t a) { return {c.r, c.g, c.b, a}; }

const Rgba WHITE{255, 255, 255, 255};
const Rgba INK{24, 20, 32, 255};

}  // namespace

Rgba UnitPicture::colorOf(int colorId) {
  switch (colorId) {
    case 1: return {214, 72, 52, 255};    // fire
    case 2: return {72, 168, 80, 255};    // grass
    case 3: return {232, 196, 72, 255};   // light
    case 4: return {64, 120, 216, 255};   // water
    default: return {128, 128, 140, 255};
  }
}

Canvas UnitPicture::draw(Kind kind, int unitId, int colorId, const std::string& name, const TextPainter* text) {
  Rgba base = colorOf(colorId);
  bool full = kind == Kind::FullSize;
  Canvas c(full ? FULL_WIDTH : CUTIN_WIDTH, full ? FULL_HEIGHT : CUTIN_HEIGHT);
  c.verticalGradient(shade(base, 130), shade(base, 45));
  int cx = full ? c.width() / 2 : c.width() / 4;
  int cy = full ? c.height() * 2 / 5 : c.height() / 2;
  int radius = full ? 200 : 100;
  c.fillCircle(cx, cy, radius, withAlpha(WHITE, 70));
  c.ring(cx, cy, radius, full ? 12 : 6, withAlpha(WHITE, 200));
  int scale = full ? 18 : 10;
  int w = Canvas::numberWidth(unitId, scale);
  // The ink copy, half a font pixel right and down, goes first so the white digits cover it and
  // leave a drop shadow.
  c.drawNumber(cx - w / 2 + scale / 2, cy - 7 * scale / 2 + scale / 2, unitId, scale, withAlpha(INK, 110));
  c.drawNumber(cx - w / 2, cy - 7 * scale / 2, unitId, scale, WHITE);
  if (full) {
    c.fillRect(0, c.height() - 120, c.width(), 120, withAlpha(INK, 150));
    if (text) text->drawCentred(c, name, c.width() / 2, c.height() - 60, WHITE);
  } else {
    c.fillRect(c.width() / 2 - 20, c.height() / 2 - 50, c.width() / 2 + 20, 100, withAlpha(INK, 150));
    if (text) text->drawCentred(c, name, c.width() * 3 / 4, c.height() / 2, WHITE);
  }
  return c;
}
