/*
 * Draws each symbol from a few filled or stroked shapes given in unit coordinates, where (0, 0) is
 * the centre, u grows to the right and v downwards, and 1 equals the requested size. Frame turns
 * these into canvas positions, so one set of numbers serves all sizes. Shapes are painted in order
 * and later ones cover earlier ones, so the order of calls within a glyph matters. Most parts use
 * the caller's colour; details are dark or light paint laid on top.
 */
#include "tools/assets/Glyphs.h"

#include <cmath>

#include "tools/assets/Palette.h"

namespace {

struct Frame {
  float cx, cy, s;
  // With cx = 32, cy = 32 and s = 13, (0.5, -1) becomes (38.5, 19).
  Pt at(float u, float v) const { return {cx + u * s, cy + v * s}; }
  std::vector<Pt> pts(std::initializer_list<std::pair<float, float>> uv) const {
    std::vector<Pt> out;
    for (auto [u, v] : uv) out.push_back(at(u, v));
    return out;
  }
  // Takes two opposite corners, not a corner and a size; u0 and v0 must be the smaller ones for
  // the width and height to be positive.
  Box box(float u0, float v0, float u1, float v1) const { return {cx + u0 * s, cy + v0 * s, (u1 - u0) * s, (v1 - v0) * s}; }
};

void sword(Paint& p, const Frame& f, Rgba c, float angle) {
  float ca = std::cos(angle), sa = std::sin(angle);
  // Turns a point about the glyph's centre before scaling. At angle 0 the blade points up; as v
  // grows downwards, a positive angle leans it to the right: at 0.6 the tip (0, -0.98) moves to
  // about (0.55, -0.81).
  auto rot = [&](float u, float v) { return std::pair<float, float>{u * ca - v * sa, u * sa + v * ca}; };
  p.polygon(f.pts({rot(-0.14f, 0.35f), rot(-0.14f, -0.75f), rot(0, -0.98f), rot(0.14f, -0.75f), rot(0.14f, 0.35f)}), c);
  p.polygon(f.pts({rot(-0.5f, 0.35f), rot(0.5f, 0.35f), rot(0.5f, 0.5f), rot(-0.5f, 0.5f)}), c);
  p.polygon(f.pts({rot(-0.1f, 0.5f), rot(0.1f, 0.5f), rot(0.1f, 0.85f), rot(-0.1f, 0.85f)}), c);
  auto pommel = f.at(rot(0, 0.92f).first, rot(0, 0.92f).second);
  p.circle(pommel.x, pommel.y, f.s * 0.12f, c);
}

void arrow(Paint& p, const Frame& f, Rgba c, float dx, float dy) {
  // Measures points along the direction (dx, dy) and across it, so one outline serves all four
  // arrows. The direction must have length 1, or the arrow changes size. For up, (0, -1), the tip
  // at 0.95 along lands on (0, -0.95).
  auto at = [&](float along, float across) { return std::pair<float, float>{along * dx - across * dy, along * dy + across * dx}; };
  p.polygon(f.pts({at(0.95f, 0), at(0.1f, 0.8f), at(0.1f, 0.35f), at(-0.9f, 0.35f), at(-0.9f, -0.35f),
                   at(0.1f, -0.35f), at(0.1f, -0.8f)}), c);
}

void card(Paint& p, Box b, Rgba c) {
  p.roundRect(b, b.w * 0.15f, c);
  // Border measures follow the card's width, but the line never gets thinner than a pixel: a card
  // 10 wide would get 0.6 and is given 1.
  p.roundRectStroke(b.inset(b.w * 0.12f), b.w * 0.08f, std::max(1.0f, b.w * 0.06f), withAlpha(palette::INK, 90));
}

}  // namespace

void Glyphs::star(Paint& p, float cx, float cy, float outer, float inner, Rgba c) {
  std::vector<Pt> pts;
  for (int i = 0; i < 10; ++i) {
    // Ten points 36 degrees apart, starting straight up at -90 degrees, alternate between the
    // outer and inner radius; even ones are the tips.
    float a = static_cast<float>(M_PI) * (i / 5.0f - 0.5f);
    float r = i % 2 ? inner : outer;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  p.polygon(pts, c);
}

void Glyphs::draw(Paint& p, Glyph g, float cx, float cy, float size, Rgba c) {
  Frame f{cx, cy, size};
  float s = size;
  // Openings such as keyholes and doors are not cut out but painted over the glyph in translucent
  // ink.
  Rgba hollow = withAlpha(palette::INK, 140);
  // There is no default case, so a new Glyph value draws nothing until it gets a case here.
  switch (g) {
    case Glyph::Sword: sword(p, f, c, 0.6f); break;
    case Glyph::Swords:
      // Opposite angles mirror the two swords, so they cross.
      sword(p, f, c, 0.7f);
      sword(p, f, c, -0.7f);
      break;
    case Glyph::Lock:
      // The shackle's outline runs on down to 0.3; the body, painted next from -0.2, hides its
      // lower end.
      p.stroke(f.box(-0.55f, -0.95f, 0.55f, 0.3f), Paint::roundBox(f.box(-0.5f, -0.9f, 0.5f, 0.3f), s * 0.5f), s * 0.2f, c);
      p.roundRect(f.box(-0.75f, -0.2f, 0.75f, 0.9f), s * 0.18f, c);
      p.circle(cx, cy + s * 0.3f, s * 0.14f, hollow);
      break;
    case Glyph::Arrows:
      p.polygon(f.pts({{-0.95f, -0.35f}, {-0.3f, -0.9f}, {-0.3f, -0.6f}, {0.5f, -0.6f}, {0.5f, -0.1f}, {-0.3f, -0.1f}, {-0.3f, 0.2f}}), c);
      // The first arrow given a half turn: every coordinate has its sign flipped, so a change to
      // one must be mirrored in the other.
      p.polygon(f.pts({{0.95f, 0.35f}, {0.3f, 0.9f}, {0.3f, 0.6f}, {-0.5f, 0.6f}, {-0.5f, 0.1f}, {0.3f, 0.1f}, {0.3f, -0.2f}}), c);
      break;
    case Glyph::Cross:
      p.roundRect(f.box(-0.28f, -0.85f, 0.28f, 0.85f), s * 0.1f, c);
      p.roundRect(f.box(-0.85f, -0.28f, 0.85f, 0.28f), s * 0.1f, c);
      break;
    case Glyph::Ankh:
      p.stroke(f.box(-0.45f, -1, 0.45f, 0.05f), Paint::disc(cx, cy - s * 0.5f, s * 0.4f), s * 0.2f, c);
      p.roundRect(f.box(-0.7f, -0.05f, 0.7f, 0.17f), s * 0.05f, c);
      p.polygon(f.pts({{-0.14f, 0.0f}, {0.14f, 0.0f}, {0.24f, 0.95f}, {-0.24f, 0.95f}}), c);
      break;
    case Glyph::Ban:
      p.stroke(f.box(-1, -1, 1, 1), Paint::disc(cx, cy, s * 0.85f), s * 0.22f, c);
      // The bar's ends lie 0.6 * 1.414 = 0.85 from the centre, exactly on the ring's radius.
      p.line(f.at(-0.6f, 0.6f), f.at(0.6f, -0.6f), s * 0.22f, c);
      break;
    case Glyph::Spark:
      p.polygon(f.pts({{0, -1}, {0.22f, -0.22f}, {1, 0}, {0.22f, 0.22f}, {0, 1}, {-0.22f, 0.22f}, {-1, 0}, {-0.22f, -0.22f}}), c);
      break;
    case Glyph::Heart:
      // Two circles make the lobes, and the triangle's wide top edge overlaps them to close the
      // shape down to the point.
      p.circle(cx - s * 0.42f, cy - s * 0.3f, s * 0.46f, c);
      p.circle(cx + s * 0.42f, cy - s * 0.3f, s * 0.46f, c);
      p.polygon(f.pts({{-0.86f, -0.12f}, {0.86f, -0.12f}, {0, 0.92f}}), c);
      break;
    // A five-pointed star reaches 1 above its centre but only about 0.81 below, so it is moved
    // down a little to look centred.
    case Glyph::Star: star(p, cx, cy + s * 0.08f, s, s * 0.45f, c); break;
    case Glyph::Crystal:
      p.polygon(f.pts({{0, -1}, {0.7f, -0.35f}, {0.45f, 0.75f}, {0, 1}, {-0.45f, 0.75f}, {-0.7f, -0.35f}}), c);
      p.polygon(f.pts({{0, -1}, {0.22f, -0.3f}, {0, 1}, {-0.22f, -0.3f}}), withAlpha(palette::WHITE, 90));
      break;
    case Glyph::Coin:
      // Rim and slot stay dark gold whatever colour is asked for; c colours only the face.
      p.circle(cx, cy, s * 0.92f, palette::GOLD_DARK);
      p.circle(cx, cy, s * 0.78f, c);
      p.roundRect(f.box(-0.14f, -0.5f, 0.14f, 0.5f), s * 0.1f, palette::GOLD_DARK);
      break;
    case Glyph::Card: card(p, f.box(-0.62f, -0.9f, 0.62f, 0.9f), c); break;
    case Glyph::Cards:
      // The rear card goes first and darker, so the front one stands out where they overlap.
      card(p, f.box(-0.85f, -0.95f, 0.35f, 0.65f), shaded(c, 0.7f));
      card(p, f.box(-0.35f, -0.65f, 0.85f, 0.95f), c);
      break;
    case Glyph::Tomb:
      p.roundRect(f.box(-0.6f, -0.9f, 0.6f, 0.8f), s * 0.55f, c);
      p.roundRect(f.box(-0.9f, 0.7f, 0.9f, 0.95f), s * 0.08f, c);
      p.roundRect(f.box(-0.08f, -0.55f, 0.08f, 0.2f), 1, hollow);
      p.roundRect(f.box(-0.3f, -0.35f, 0.3f, -0.2f), 1, hollow);
      break;
    case Glyph::Hand:
      card(p, f.box(-0.95f, -0.55f, -0.15f, 0.75f), shaded(c, 0.7f));
      card(p, f.box(0.15f, -0.55f, 0.95f, 0.75f), shaded(c, 0.7f));
      // The middle card comes last, over the inner edges of the two darker side cards.
      card(p, f.box(-0.4f, -0.85f, 0.4f, 0.45f), c);
      break;
    case Glyph::Finger:
      // A faint ring round the fingertip, painted first so that the finger covers it.
      p.stroke(f.box(-1, -1, 1, 1), Paint::disc(cx, cy - s * 0.35f, s * 0.55f), s * 0.12f, withAlpha(c, 160));
      p.roundRect(f.box(-0.16f, -0.45f, 0.16f, 0.4f), s * 0.16f, c);
      p.roundRect(f.box(-0.45f, 0.1f, 0.45f, 0.95f), s * 0.3f, c);
      break;
    case Glyph::ArrowUp: arrow(p, f, c, 0, -1); break;
    case Glyph::ArrowDown: arrow(p, f, c, 0, 1); break;
    case Glyph::ArrowRight: arrow(p, f, c, 1, 0); break;
    case Glyph::ArrowLeft: arrow(p, f, c, -1, 0); break;
    case Glyph::Ticket:
      // The points at u = 0.75 and -0.75 pull the short sides inwards, making the ticket's
      // notches.
      p.polygon(f.pts({{-0.95f, -0.55f}, {0.95f, -0.55f}, {0.95f, -0.18f}, {0.75f, 0}, {0.95f, 0.18f}, {0.95f, 0.55f},
                       {-0.95f, 0.55f}, {-0.95f, 0.18f}, {-0.75f, 0}, {-0.95f, -0.18f}}), c);
      p.line(f.at(0.35f, -0.45f), f.at(0.35f, 0.45f), std::max(1.0f, s * 0.08f), hollow);
      break;
    case Glyph::Book:
      p.polygon(f.pts({{-0.95f, -0.7f}, {-0.05f, -0.55f}, {-0.05f, 0.9f}, {-0.95f, 0.75f}}), c);
      p.polygon(f.pts({{0.95f, -0.7f}, {0.05f, -0.55f}, {0.05f, 0.9f}, {0.95f, 0.75f}}), shaded(c, 0.85f));
      break;
    case Glyph::Flag:
      p.roundRect(f.box(-0.75f, -0.95f, -0.55f, 0.95f), s * 0.08f, c);
      p.polygon(f.pts({{-0.55f, -0.9f}, {0.9f, -0.55f}, {-0.55f, -0.05f}}), c);
      break;
    case Glyph::Bag:
      // Only the upper part of this ring shows as the handle; the body painted over it hides the
      // rest.
      p.stroke(f.box(-1, -1, 1, 1), Paint::disc(cx, cy - s * 0.45f, s * 0.38f), s * 0.14f, c);
      p.roundRect(f.box(-0.8f, -0.35f, 0.8f, 0.95f), s * 0.28f, c);
      break;
    case Glyph::Dots:
      for (int i = -1; i <= 1; ++i) p.circle(cx + i * s * 0.65f, cy, s * 0.24f, c);
      break;
    case Glyph::Crown:
      p.polygon(f.pts({{-0.9f, 0.6f}, {-0.9f, -0.5f}, {-0.45f, 0.0f}, {0, -0.8f}, {0.45f, 0.0f}, {0.9f, -0.5f}, {0.9f, 0.6f}}), c);
      break;
    case Glyph::Bolt:
      p.polygon(f.pts({{0.25f, -1}, {-0.65f, 0.15f}, {-0.05f, 0.15f}, {-0.3f, 1}, {0.65f, -0.2f}, {0.05f, -0.2f}}), c);
      break;
    case Glyph::Home:
      p.polygon(f.pts({{0, -0.95f}, {0.95f, -0.05f}, {0.65f, -0.05f}, {0.65f, 0.9f}, {-0.65f, 0.9f}, {-0.65f, -0.05f},
                       {-0.95f, -0.05f}}), c);
      p.roundRect(f.box(-0.2f, 0.3f, 0.2f, 0.9f), 1, hollow);
      break;
    case Glyph::Scroll:
      p.roundRect(f.box(-0.7f, -0.8f, 0.7f, 0.8f), s * 0.1f, c);
      // Lines of writing are s * 0.1 thick but at least one pixel, so they do not fade away in
      // small icons.
      for (float v : {-0.45f, -0.15f, 0.15f, 0.45f}) p.line(f.at(-0.45f, v), f.at(0.45f, v), std::max(1.0f, s * 0.1f), hollow);
      break;
    case Glyph::Hammer:
      p.polygon(f.pts({{-0.85f, -0.45f}, {-0.3f, -1}, {0.35f, -0.35f}, {-0.2f, 0.2f}}), c);
      p.line(f.at(0.0f, -0.2f), f.at(0.85f, 0.85f), s * 0.24f, c);
      break;
    case Glyph::Close:
      p.line(f.at(-0.6f, -0.6f), f.at(0.6f, 0.6f), s * 0.36f, c);
      p.line(f.at(-0.6f, 0.6f), f.at(0.6f, -0.6f), s * 0.36f, c);
      break;
    case Glyph::Gem:
      p.polygon(f.pts({{-0.9f, -0.3f}, {-0.45f, -0.85f}, {0.45f, -0.85f}, {0.9f, -0.3f}, {0, 0.95f}}), c);
      // The highlight shares the gem's top edge, so the two outlines must be changed together.
      p.polygon(f.pts({{-0.45f, -0.85f}, {0.45f, -0.85f}, {0.2f, -0.3f}, {-0.2f, -0.3f}}), withAlpha(palette::WHITE, 100));
      break;
  }
}
