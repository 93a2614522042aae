/*
 * Builds the game's small icons by layering shapes, glyphs and digits on a clear canvas, and
 * registers each one under its file name. add() gives the catalogue a closure per picture, and
 * that closure calls one of the static drawing functions with the size, colour and glyph it was
 * made with. Each of those functions starts a fresh canvas and works from the back layer to the
 * front, so the order of the calls inside it decides what stays visible. Nearly all measures are
 * fractions of the size, which lets the same function serve label icons and the larger status
 * icons.
 */
#include "tools/assets/IconArt.h"

#include <string>

#include "tools/assets/Lettering.h"
#include "tools/assets/Widgets.h"

using namespace palette;

namespace {

// Pads to two digits for the file names: 3 gives "03" and 12 gives "12".
std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

const Rgba CRYSTAL{150, 214, 255, 255};
const Rgba STAMINA{170, 236, 80, 255};

// Puts a picture on the sheet "LabelIcon"; the closure is moved, so it must own whatever it needs.
void addLabel(Catalogue& c, const std::string& name, std::function<Canvas()> draw) {
  c.add(name, std::move(draw), "LabelIcon");
}

}  // namespace

// The outline is the same glyph in translucent ink, shifted 1.2 pixels left, right, up and down.
// The coloured glyph has to come last, or the ink would cover it.
void IconArt::outlinedGlyph(Paint& p, Glyph g, float cx, float cy, float s, Rgba c) {
  Rgba ink = withAlpha(INK, 200);
  // The first pair is spelled out so that the list's type can be deduced; the bare braces after it
  // take that type.
  for (auto [dx, dy] : {std::pair{-1.2f, 0.0f}, {1.2f, 0.0f}, {0.0f, -1.2f}, {0.0f, 1.2f}}) {
    Glyphs::draw(p, g, cx + dx, cy + dy, s, ink);
  }
  Glyphs::draw(p, g, cx, cy, s, c);
}

Canvas IconArt::symbol(int size, Glyph glyph, Rgba color) {
  Canvas c(size, size, CLEAR);
  Paint p(c);
  // At size 30 the glyph is centred on (15, 15) and drawn with scale 12.6, which leaves room for
  // the outline's shift.
  outlinedGlyph(p, glyph, size / 2.0f, size / 2.0f, size * 0.42f, color);
  return c;
}

// Unlike symbol(), the glyph gets no ink outline here, as the toned disc gives it its ground.
Canvas IconArt::badge(int size, Tone tone, Glyph glyph) {
  Canvas c(size, size, CLEAR);
  Paint p(c);
  float m = size / 2.0f;
  // The radius stops half a pixel short of the edge, 14.5 at size 30, because a soft edge reaches
  // half a pixel further and would otherwise be cut by the canvas.
  Widgets::rimmedDisc(p, m, m, m - 0.5f, tone, 1.5f);
  Glyphs::draw(p, glyph, m, m, m * 0.5f, WHITE);
  return c;
}

// Three nested diamonds: ink outside, the grade's metal as a rim, then the coloured body. At size
// 30 they reach 14.5, 12.5 and 10 pixels from the centre. The size must be above 10, since the
// body's gradient is size - 10 high and vertical() divides by that height.
Canvas IconArt::gradeGem(int size, int color, int grade) {
  Canvas c(size, size, CLEAR);
  Paint p(c);
  float m = size / 2.0f;
  // Colour 0 takes a fixed grey-blue and does not go through element().
  Rgba base = color == 0 ? Rgba{176, 184, 200, 255} : element(color);
  p.polygon({{m, 0.5f}, {size - 0.5f, m}, {m, size - 0.5f}, {0.5f, m}}, withAlpha(INK, 230));
  p.polygon({{m, 2.5f}, {size - 2.5f, m}, {m, size - 2.5f}, {2.5f, m}}, metal(grade));
  // The gradient's box has no width because vertical() reads only y and h. At size 30 it runs from
  // y = 5 to y = 25, exactly the body's height.
  p.shape({0, 0, static_cast<float>(size), static_cast<float>(size)},
          Paint::poly({{m, 5}, {size - 5.0f, m}, {m, size - 5.0f}, {5, m}}), Paint::vertical({0, 5, 0, size - 10.0f},
                                                                                         shaded(base, 1.3f), shaded(base, 0.7f)));
  // Integer arithmetic gives a text size of 16 for a 30 pixel gem.
  Lettering::draw(c, std::to_string(grade), size / 2, size / 2, {size * 8 / 15, WHITE, withAlpha(INK, 230), 1, Lettering::Face::Latin});
  return c;
}

// A card with a simple figure on it: a circle for the head above a rounded box for the shoulders.
// At size 30 the head ends at y = 15.3 and the shoulders start at 16.5, so a thin gap keeps them
// apart.
Canvas IconArt::unitMark(int size, int color) {
  Canvas c(size, size, CLEAR);
  Paint p(c);
  float s = static_cast<float>(size);
  Rgba base = color == 0 ? Rgba{176, 184, 200, 255} : element(color);
  Box card{s * 0.16f, s * 0.04f, s * 0.68f, s * 0.92f};
  p.roundRect(card, s * 0.12f, withAlpha(INK, 230));
  p.roundRect(card.inset(1.5f), s * 0.1f, shaded(base, 1.25f), shaded(base, 0.7f));
  p.circle(s / 2, s * 0.38f, s * 0.13f, WHITE);
  p.roundRect({s * 0.3f, s * 0.55f, s * 0.4f, s * 0.28f}, s * 0.12f, WHITE);
  return c;
}

// Family 1 is entry 0, family 7 is entry 6, and 8 wraps round to entry 0. The family must be at
// least 1, because the remainder of a negative number is negative in C++ and would index before
// the table.
Glyph IconArt::skillGlyph(int family) {
  static const Glyph glyphs[] = {Glyph::Sword, Glyph::Lock, Glyph::Arrows, Glyph::Cross, Glyph::Ankh, Glyph::Ban, Glyph::Spark};
  return glyphs[(family - 1) % 7];
}

// Uses the same indexing as skillGlyph(), so both tables must keep the same family order. The
// seventh tone is written out because the palette has no name for it.
Tone IconArt::skillTone(int family) {
  static const Tone tones[] = {CRIMSON, VIOLET, AZURE, JADE, AMBER, SLATE, {{255, 232, 140, 255}, {196, 150, 40, 255}}};
  return tones[(family - 1) % 7];
}

Canvas IconArt::skillBadge(int w, int h, int family, bool open) {
  Canvas c(w, h, CLEAR);
  Paint p(c);
  Tone t = skillTone(family);
  // The tone is turned grey before it is darkened, so a closed badge loses its hue but keeps its
  // light top and dark bottom.
  if (!open) t = {shaded(grey(t.top), 0.7f), shaded(grey(t.bottom), 0.6f)};
  Box b{0.5f, 0.5f, w - 1.0f, h - 1.0f};
  float r = h * 0.3f;
  p.roundRect(b, r, withAlpha(INK, 230));
  // The corner radius shrinks along with each inset, which keeps the rim about equally wide round
  // the corners.
  p.roundRect(b.inset(1.5f), r - 1, open ? GOLD : Rgba{150, 150, 160, 255}, open ? GOLD_DARK : Rgba{80, 80, 90, 255});
  p.roundRect(b.inset(3), r - 2, t.top, t.bottom);
  Glyphs::draw(p, skillGlyph(family), w / 2.0f, h / 2.0f, h * 0.34f, open ? WHITE : Rgba{170, 170, 180, 255});
  return c;
}

Canvas IconArt::expMark(int size) {
  Canvas c(size, size, CLEAR);
  Paint p(c);
  float s = static_cast<float>(size);
  // The band fills the middle three fifths of the height, y = 6 to 24 at size 30, so the square
  // picture stays clear above and below.
  Box b{0.5f, s * 0.2f, s - 1, s * 0.6f};
  p.roundRect(b, s * 0.2f, withAlpha(INK, 230));
  p.roundRect(b.inset(1.5f), s * 0.18f, Rgba{120, 220, 250, 255}, Rgba{30, 120, 200, 255});
  Lettering::draw(c, "EXP", size / 2, size / 2, {size * 3 / 10, WHITE, withAlpha(INK, 220), 1, Lettering::Face::Latin});
  return c;
}

// The file names are the keys of the pictures, so their spelling is kept as it stands.
void IconArt::add(Catalogue& c) {
  const int n = LABEL_ICON;
  for (int color = 0; color <= 4; ++color) {
    for (int grade = 1; grade <= 3; ++grade) {
      // The closure copies colour and grade; a reference would outlive the loop variables once the
      // catalogue holds the closure.
      addLabel(c, "echar_" + two(color) + "_" + two(grade) + ".png", [=] { return gradeGem(n, color, grade); });
    }
    addLabel(c, "echar_unit_" + two(color) + ".png", [=] { return unitMark(n, color); });
  }
  addLabel(c, "echart_heart.png", [=] { return symbol(n, Glyph::Heart, HEART); });
  for (int family = 1; family <= 7; ++family) {
    // These are drawn open and four pixels lower than wide, 30 by 26.
    addLabel(c, "echar_skill_" + two(family) + ".png", [=] { return skillBadge(n, n - 4, family, true); });
  }
  addLabel(c, "echar_deck.png", [=] { return symbol(n, Glyph::Cards, Rgba{150, 196, 255, 255}); });
  addLabel(c, "echar_grave.png", [=] { return symbol(n, Glyph::Tomb, Rgba{176, 184, 200, 255}); });
  addLabel(c, "echar_hand.png", [=] { return symbol(n, Glyph::Hand, PARCHMENT); });
  addLabel(c, "echar_touch.png", [=] { return symbol(n, Glyph::Finger, WHITE); });
  addLabel(c, "echar_swipeup.png", [=] { return symbol(n, Glyph::ArrowUp, Rgba{130, 220, 255, 255}); });
  addLabel(c, "echar_swipedown.png", [=] { return symbol(n, Glyph::ArrowDown, Rgba{130, 220, 255, 255}); });
  addLabel(c, "echar_coin.png", [=] { return symbol(n, Glyph::Coin, GOLD); });
  addLabel(c, "echar_item.png", [=] { return symbol(n, Glyph::Crystal, CRYSTAL); });
  addLabel(c, "echar_ticket.png", [=] { return symbol(n, Glyph::Ticket, Rgba{255, 170, 90, 255}); });
  addLabel(c, "echar_rank.png", [=] { return symbol(n, Glyph::Star, GOLD); });
  addLabel(c, "echar_exp.png", [=] { return expMark(n); });
  addLabel(c, "echar_stamina.png", [=] { return symbol(n, Glyph::Bolt, STAMINA); });
  addLabel(c, "echar_quwst.png", [=] { return badge(n, CRIMSON, Glyph::Flag); });
  addLabel(c, "echar_deck2.png", [=] { return badge(n, AZURE, Glyph::Cards); });
  addLabel(c, "echar_gshop.png", [=] { return badge(n, AMBER, Glyph::Bag); });
  addLabel(c, "echar_attack.png", [=] { return symbol(n, Glyph::Swords, Rgba{255, 120, 100, 255}); });
  addLabel(c, "echar_other.png", [=] { return badge(n, SLATE, Glyph::Dots); });

  // The same drawing functions again, at 32 pixels; the first five name "MenuTexture" as their
  // third argument and the last three leave it to the default of add().
  const int s = STATUS_ICON;
  c.add("status_coin.png", [=] { return symbol(s, Glyph::Coin, GOLD); }, "MenuTexture");
  c.add("status_item.png", [=] { return symbol(s, Glyph::Crystal, CRYSTAL); }, "MenuTexture");
  c.add("status_rank.png", [=] { return symbol(s, Glyph::Star, GOLD); }, "MenuTexture");
  c.add("status_exp.png", [=] { return expMark(s); }, "MenuTexture");
  c.add("status_stamina.png", [=] { return symbol(s, Glyph::Bolt, STAMINA); }, "MenuTexture");
  c.add("status_ticket.png", [=] { return symbol(s, Glyph::Ticket, Rgba{255, 170, 90, 255}); });
  c.add("unit_favorite.png", [=] { return badge(s, {{255, 140, 170, 255}, {200, 40, 90, 255}}, Glyph::Heart); });
  c.add("unit_leader.png", [=] { return badge(s, AMBER, Glyph::Crown); });
}
