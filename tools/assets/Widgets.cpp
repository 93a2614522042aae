/*
 * Builds the shared look of buttons, panels, strips and gauges from stacked shapes. Functions that
 * return a Canvas start from a clear one and make a whole picture, while those that take a Paint
 * draw into the caller's. Painting runs back to front, so the order of calls is part of the look.
 * rimmed() and rimmedDisc() give the common ink, gold and body layers, and drawPanel() adds an
 * inner line to them.
 */
#include "tools/assets/Widgets.h"

#include <algorithm>
#include <cmath>

#include "tools/assets/Lettering.h"

using namespace palette;

namespace {

Tone pressedTone(Tone t) { return {shaded(t.top, 0.82f), shaded(t.bottom, 0.82f)}; }
// Grey comes first and darkening second, so a disabled button keeps the light and dark of its tone
// without the hue.
Tone disabledTone(Tone t) { return {shaded(grey(t.top), 0.8f), shaded(grey(t.bottom), 0.8f)}; }

// A deterministic stream for decoration (stars, sparkles); same seed, same picture.
struct Scatter {
  unsigned state;
  float next() {
    // Unsigned overflow is meant to wrap here. The top 24 bits divided by 2^24 give a value from 0
    // up to but not including 1, which a float holds exactly.
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
};

}  // namespace

Canvas Widgets::button(int w, int h, Tone tone, Press press, const Label& label) {
  Canvas c(w, h, CLEAR);
  Paint p(c);
  float r = std::min(18.0f, h * 0.3f);
  float depth = press == Press::Pressed ? 1 : 4;
  Tone t = press == Press::Pressed ? pressedTone(tone) : press == Press::Disabled ? disabledTone(tone) : tone;
  Box outer{1, 1, w - 2.0f, h - 2.0f};
  p.roundRect(outer, r, withAlpha(INK, 220));
  Box base = outer.inset(2);
  p.roundRect(base, r - 2, shaded(t.bottom, 0.6f));
  // The face moves while the base stays put. At height 64 the base runs from y 3 to 61. A normal
  // face covers 3 to 57 and shows 4 px of dark base below it; a pressed one covers 6 to 61, so the
  // dark strip appears above instead.
  Box face{base.x, base.y + (press == Press::Pressed ? 3 : 0), base.w, base.h - depth - (press == Press::Pressed ? 2 : 0)};
  Rgba rim = press == Press::Disabled ? grey(GOLD) : GOLD;
  p.roundRect(face, r - 2, rim, shaded(rim, 0.65f));
  Box body = face.inset(2.5f);
  p.roundRect(body, r - 4, t.top, t.bottom);
  Box gloss{body.x + 3, body.y + 2, body.w - 6, body.h * 0.42f};
  p.roundRect(gloss, std::min(r - 5, gloss.h / 2), withAlpha(WHITE, press == Press::Normal ? 70 : 36));
  if (label.size > 0 || label.withGlyph) {
    Rgba ink = press == Press::Disabled ? Rgba{200, 200, 200, 255} : WHITE;
    float cx = body.cx(), cy = body.cy();
    if (label.withGlyph) {
      // An empty text alone does not centre the glyph: with textByGame set it stays on the left,
      // leaving space for the text.
      const bool alone = label.text.empty() && !label.textByGame;
      float gs = alone ? body.h * 0.32f : body.h * 0.28f;
      float gx = alone ? cx : body.x + body.h * 0.5f;
      Glyphs::draw(p, label.glyph, gx + 1, cy + 2, gs, withAlpha(INK, 120));
      Glyphs::draw(p, label.glyph, gx, cy, gs, ink);
      // Moves the caption right by the glyph's size, so that the two look balanced together.
      if (!label.text.empty()) cx += body.h * 0.28f;
    }
    if (!label.text.empty()) {
      Lettering::draw(c, label.text, static_cast<int>(cx), static_cast<int>(cy),
                      {label.size, ink, withAlpha(shaded(t.bottom, 0.45f), 255), 2});
    }
  }
  return c;
}

Canvas Widgets::roundButton(int size, Tone tone, Press press, Glyph glyph) {
  Canvas c(size, size, CLEAR);
  Paint p(c);
  Tone t = press == Press::Pressed ? pressedTone(tone) : press == Press::Disabled ? disabledTone(tone) : tone;
  float m = size / 2.0f, r = m - 1;
  // The radius is one pixel short of half the size, so a pressed disc can drop by 1 px and still
  // end inside the canvas.
  float lift = press == Press::Pressed ? 1 : 0;
  rimmedDisc(p, m, m + lift, r, t);
  p.circle(m, m - r * 0.3f + lift, r * 0.45f, withAlpha(WHITE, press == Press::Normal ? 50 : 25));
  Glyphs::draw(p, glyph, m, m + lift, r * 0.45f, WHITE);
  return c;
}

void Widgets::rimmed(Paint& p, Box b, float radius, Tone body, float rim) {
  p.roundRect(b, radius, withAlpha(INK, 230));
  p.roundRect(b.inset(1.5f), radius - 1.5f, GOLD, GOLD_DARK);
  // The radius shrinks by the same amount as the box, which keeps the rim even round the corners.
  // It stops at zero when the rim is wider than the radius.
  p.roundRect(b.inset(1.5f + rim), std::max(0.0f, radius - 1.5f - rim), body.top, body.bottom);
}

void Widgets::softGlow(Paint& p, Box b, Rgba c, float core) {
  float rx = b.w / 2, ry = b.h / 2, cx = b.cx(), cy = b.cy();
  p.shape(b, [](float, float) { return -1.0f; }, [=](float x, float y) {
    // d is 0 at the centre and 1 on the ellipse that touches the box, and beyond that the clamp
    // gives no light. Squaring t softens the fall: with core 0.5, a point at d = 0.75 has t = 0.5
    // and a quarter of the alpha. core must stay below 1, or the division fails.
    float d = std::hypot((x - cx) / rx, (y - cy) / ry);
    float t = std::clamp((1 - d) / (1 - core), 0.0f, 1.0f);
    return withAlpha(c, static_cast<int>(c.a * t * t));
  });
}

void Widgets::rimmedDisc(Paint& p, float cx, float cy, float r, Tone body, float rim) {
  p.circle(cx, cy, r, withAlpha(INK, 230));
  p.circle(cx, cy, r - 1.5f, GOLD, GOLD_DARK);
  p.circle(cx, cy, r - 1.5f - rim, body.top, body.bottom);
}

void Widgets::drawPanel(Paint& p, Box b, float radius) {
  rimmed(p, b, radius, {PANEL, PANEL}, 3.5f);
  p.roundRectStroke(b.inset(8), std::max(2.0f, radius - 8), 1, withAlpha(PANEL_LINE, 160));
}

Canvas Widgets::panel(int w, int h, float radius) {
  Canvas c(w, h, CLEAR);
  Paint p(c);
  drawPanel(p, {0, 0, static_cast<float>(w), static_cast<float>(h)}, radius);
  return c;
}

Canvas Widgets::strip(int w, int h, Rgba top, Rgba bottom) {
  Canvas c(w, h, CLEAR);
  Paint p(c);
  Box all{0, 0, static_cast<float>(w), static_cast<float>(h)};
  p.roundRect(all, 0, top, bottom);
  p.roundRect({0, 0, static_cast<float>(w), 3}, 0, GOLD);
  p.roundRect({0, h - 3.0f, static_cast<float>(w), 3}, 0, GOLD_DARK);
  p.roundRect({0, 4, static_cast<float>(w), 1}, 0, withAlpha(WHITE, 50));
  return c;
}

Canvas Widgets::gaugeFrame(int w, int h) {
  Canvas c(w, h, CLEAR);
  Paint p(c);
  Box b{0, 0, static_cast<float>(w), static_cast<float>(h)};
  rimmed(p, b, h / 2.0f, {{12, 14, 30, 255}, {12, 14, 30, 255}}, 2);
  return c;
}

Canvas Widgets::gaugeFill(int w, int h, Rgba top, Rgba bottom) {
  Canvas c(w, h, CLEAR);
  Paint p(c);
  Box b{0, 0, static_cast<float>(w), static_cast<float>(h)};
  p.roundRect(b, 0, top, bottom);
  p.roundRect({0, h * 0.12f, static_cast<float>(w), h * 0.3f}, 0, withAlpha(WHITE, 80));
  return c;
}

Canvas Widgets::banner(int w, int h, const std::string& text, int size, Rgba fill, Rgba outline, bool ribbon) {
  Canvas c(w, h, CLEAR);
  Paint p(c);
  Rgba edge = shaded(outline, 0.45f);
  if (ribbon) {
    float mid = h / 2.0f, half = h * 0.3f;
    // The points at 8% and 92% of the width lie on the middle line and cut a notch into each end
    // of the ribbon.
    std::vector<Pt> band{{0, mid - half}, {w * 0.08f, mid}, {0, mid + half}, {static_cast<float>(w), mid + half},
                         {w * 0.92f, mid}, {static_cast<float>(w), mid - half}};
    p.shape(Paint::boundsOf(band), Paint::poly(band),
            Paint::vertical({0, mid - half, 0, 2 * half}, withAlpha(shaded(outline, 1.2f), 230), withAlpha(shaded(outline, 0.7f), 230)));
    p.roundRect({w * 0.04f, mid - half + 3, w * 0.92f, 2}, 0, withAlpha(GOLD, 200));
    p.roundRect({w * 0.04f, mid + half - 5, w * 0.92f, 2}, 0, withAlpha(GOLD, 200));
  }
  // The outline grows with the text, 5 px at size 60, but is never thinner than 3.
  Lettering::draw(c, text, w / 2, h / 2, {size, fill, edge, std::max(3, size / 12)});
  return c;
}

Canvas Widgets::plate(int w, int h, const std::string& text, int size, Tone tone) {
  Canvas c(w, h, CLEAR);
  Paint p(c);
  Box b{0.5f, 0.5f, w - 1.0f, h - 1.0f};
  float r = std::min(10.0f, h / 2.0f);
  rimmed(p, b, r, tone, 1.5f);
  Lettering::draw(c, text, w / 2, h / 2, {size, WHITE, withAlpha(INK, 200), 2});
  return c;
}

Canvas Widgets::backdrop(int w, int h, Rgba top, Rgba bottom, Rgba glowColor, unsigned seed) {
  Canvas c(w, h, CLEAR);
  c.verticalGradient(top, bottom);
  Paint p(c);
  Scatter rnd{seed};
  for (int i = 0; i < 4; ++i) {
    // Each initialiser finishes before the next begins, so the three numbers are drawn in a fixed
    // order. As arguments of one call they could be drawn in any order, and the picture would
    // depend on the compiler.
    float gx = w * (0.15f + 0.7f * rnd.next()), gy = h * (0.1f + 0.8f * rnd.next()), gr = w * (0.25f + 0.2f * rnd.next());
    softGlow(p, {gx - gr, gy - gr, 2 * gr, 2 * gr}, withAlpha(glowColor, 70));
  }
  // The stars continue the stream after the twelve numbers used for the glows, so changing the
  // number of glows moves every star.
  for (int i = 0; i < 90; ++i) {
    float sx = w * rnd.next(), sy = h * rnd.next(), sr = 0.6f + 1.6f * rnd.next();
    p.circle(sx, sy, sr, withAlpha(WHITE, static_cast<int>(90 + 140 * rnd.next())));
  }
  return c;
}
