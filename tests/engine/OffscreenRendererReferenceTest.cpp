// The renderer's fast paths against a straightforward rasteriser: every pixel
// mapped back into the quad on its own, sampled bilinearly and blended in
// floating point. Shapes are placed off the pixel centres so that coverage
// is never a tie between the two.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "engine/gfx/DrawList.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/stage/View.h"

using namespace engine;

namespace {

constexpr int kSide = 96;
// Both drawings start from this colour, so pixels that neither covers compare equal.
constexpr Rgb kClear{24, 28, 44};

// Premultiplied channels 0..1.
struct Colour {
  float r = 0, g = 0, b = 0, a = 0;
};

// Colour is multiplied by alpha before any filtering, so a transparent texel adds no colour to its
// neighbours. For {200, 120, 60, 170} alpha is 0.667 and red 0.784 * 0.667 = 0.523.
Colour premultiplied(Rgba p) {
  const float a = p.a / 255.f;
  return {p.r / 255.f * a, p.g / 255.f * a, p.b / 255.f * a, a};
}

// A texel of the texture at integer coordinates clamped into the source's texels.
Colour texel(const Bitmap& bmp, const Rect2& src, int x, int y) {
  // The limits are the first and last texel that may be read, hence the - 1. A source {30, 20, 16,
  // 14} on a 40x30 texture gives columns 30 to 39 and rows 20 to 29, and {-6, -5, 18, 14} gives
  // columns 0 to 11 and rows 0 to 8.
  const int minX = std::max(0, int(src.x)), maxX = std::min(bmp.width(), int(std::ceil(src.maxX()))) - 1;
  const int minY = std::max(0, int(src.y)), maxY = std::min(bmp.height(), int(std::ceil(src.maxY()))) - 1;
  return premultiplied(bmp.pixel(std::clamp(x, minX, maxX), std::clamp(y, minY, maxY)));
}

// Here a whole number means the centre of a texel, so 3.25 takes three quarters of texel 3 and one
// quarter of texel 4.
Colour bilinear(const Bitmap& bmp, const Rect2& src, float tx, float ty) {
  const float minX = std::max(0.f, std::floor(src.x)), maxX = std::min(float(bmp.width()), std::ceil(src.maxX())) - 1;
  const float minY = std::max(0.f, std::floor(src.y)), maxY = std::min(float(bmp.height()), std::ceil(src.maxY())) - 1;
  // Clamping the position before splitting it makes taps beyond the outermost texel centres read
  // the edge texel alone: -0.5 becomes 0 with a fraction of 0.
  tx = std::clamp(tx, minX, maxX);
  ty = std::clamp(ty, minY, maxY);
  const int x = int(std::floor(tx)), y = int(std::floor(ty));
  const float fx = tx - x, fy = ty - y;
  const Colour c[4] = {texel(bmp, src, x, y), texel(bmp, src, x + 1, y), texel(bmp, src, x, y + 1),
                       texel(bmp, src, x + 1, y + 1)};
  // The member pointer lets one formula serve the four channels. It mixes along both rows first
  // and then between them.
  auto mix = [&](float Colour::*ch) {
    return (c[0].*ch * (1 - fx) + c[1].*ch * fx) * (1 - fy) + (c[2].*ch * (1 - fx) + c[3].*ch * fx) * fy;
  };
  return {mix(&Colour::r), mix(&Colour::g), mix(&Colour::b), mix(&Colour::a)};
}

// Adding 0.5 rounds to the nearest level. The clamp holds additive sums: 1.2 would give 306.5 and
// is stored as 255.
uint8_t channel(float v) { return uint8_t(std::clamp(v * 255.f + 0.5f, 0.f, 255.f)); }

// The frame of `list` drawn pixel by pixel. The view maps design units to pixels one to one.
Bitmap reference(const DrawList& list) {
  Bitmap frame(kSide, kSide, Rgba(kClear, 255));
  for (const DrawCommand& c : list.commands()) {
    // Frame pixels, y down.
    auto toFrame = [](Vec2 p) { return Vec2{p.x, float(kSide) - p.y}; };
    // Corner 0 is the origin, corner 1 the end of u and corner 3 the end of v. Corner 2 is not
    // read, so the quad must be a parallelogram.
    const Vec2 o = toFrame(c.corners[0]), eu = toFrame(c.corners[1]) - o, ev = toFrame(c.corners[3]) - o;
    // This is the signed area of the quad. Its sign changes when the quad is mirrored and cancels
    // out in the divisions below. It must not be zero, so quads need some area.
    const float det = eu.x * ev.y - eu.y * ev.x;
    const Colour tint = premultiplied(c.colour);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        // Coverage and sampling are decided at the pixel's centre.
        const float px = x + 0.5f, py = y + 0.5f;
        // The scissor counts y from the bottom and the frame from the top, so its upper edge
        // becomes kSide - maxY and its lower edge kSide - y.
        if (c.clipped && (px < c.scissor.x || px >= c.scissor.maxX() || py < kSide - c.scissor.maxY() ||
                          py >= kSide - c.scissor.y)) {
          continue;
        }
        const float dx = px - o.x, dy = py - o.y;
        // Solves d = u * eu + v * ev for the offset d from the origin. For an upright 40x30 quad
        // eu is (40, 0), ev is (0, -30) and det is -1200, so an offset of (10, -15) gives u 0.25
        // and v 0.5.
        const float u = (dx * ev.y - dy * ev.x) / det, v = (eu.x * dy - eu.y * dx) / det;
        // The far edges are left out, so two quads that share an edge do not both cover a pixel on
        // it.
        if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
        // A command without a texture samples as opaque white and so draws its plain tint.
        Colour s{1, 1, 1, 1};
        if (c.texture) {
          // v goes up while the texture's rows go down, hence 1 - v. Taking off 0.5 moves from
          // texel edges to texel centres: 0.5 from the left edge of the source is exactly its
          // first texel.
          s = bilinear(c.texture->bitmap(), c.source, c.source.x + u * c.source.w - 0.5f,
                       c.source.y + (1 - v) * c.source.h - 0.5f);
        }
        // Both factors are premultiplied, so their product is too, and it can be added to the
        // frame without another multiplication by alpha.
        const float r = s.r * tint.r, g = s.g * tint.g, b = s.b * tint.b, a = s.a * tint.a;
        Rgba d = frame.pixel(x, y);
        // Normal blending lets 1 - a of the background through, additive blending all of it.
        const float keep = c.blend == BlendMode::Additive ? 1 : 1 - a;
        // The frame stays opaque, so its stored channels need no alpha. They are rounded after
        // each command, and the next command blends with the rounded value.
        frame.setPixel(x, y,
                       {channel(r + d.r / 255.f * keep), channel(g + d.g / 255.f * keep),
                        channel(b + d.b / 255.f * keep), 255});
      }
    }
  }
  return frame;
}

// A texture with opaque, transparent and partly transparent runs and a soft
// disc: the shortcuts for all-opaque and all-transparent taps meet their edges.
// A white one is a mask, as glows and particles are.
Texture* patterned(int w, int h, bool white) {
  Bitmap bmp(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
      // The disc has full alpha in the middle and falls to 0 at 1 / 2.2, about 0.45 of the
      // texture's size. Further out the value is negative and is clamped to 0.
      const int disc = std::clamp(int(255 * (1 - 2.2f * std::sqrt(dx * dx + dy * dy))), 0, 255);
      // Bands are 3 texels wide and shift by one step every 2 rows. In the top rows x 0 to 2 is
      // opaque, 3 to 5 transparent, and 6 to 11 takes the disc's alpha.
      const int band = (x / 3 + y / 2) % 4;
      const uint8_t alpha = band == 0 ? 255 : band == 1 ? 0 : uint8_t(disc);
      if (white) {
        bmp.setPixel(x, y, {255, 255, 255, alpha});
      } else {
        // The remainders keep the channels within a byte: red runs from 40 to at most 239, green
        // from 255 down to no less than 76. The three vary differently, so swapped channels or
        // axes would show.
        bmp.setPixel(x, y, {uint8_t(40 + x * 13 % 200), uint8_t(255 - y * 7 % 180), uint8_t((x * y) % 256), alpha});
      }
    }
  }
  return Texture::create(std::move(bmp));
}

struct Case {
  std::string name;
  float width, height;  // the quad in frame pixels
  float angle;          // radians, around the quad's centre
  bool mirrored;        // u runs right to left
  Rect2 source;         // of a 40 x 30 texture
  Rgba tint;
  BlendMode blend;
  bool clipped;
  // Has a default, so cases with the coloured texture can leave it out.
  bool mask = false;  // a white texture
};

// GoogleTest finds this by argument lookup and prints the name; without it a failing parameter
// would be shown as raw bytes.
void PrintTo(const Case& k, std::ostream* os) { *os << k.name; }

DrawCommand command(const Case& k, Texture* texture) {
  // The fractions keep edges off pixel centres. A quad 40 wide starts at 48.3 - 20 = 28.3, between
  // the centres 27.5 and 28.5.
  const Vec2 centre{kSide / 2 + 0.3f, kSide / 2 + 0.2f};
  const float c = std::cos(k.angle), s = std::sin(k.angle);
  auto corner = [&](float fx, float fy) {
    // Mirroring negates x before the rotation, so corner 0 moves to the right side and u runs the
    // other way while the covered area of an upright quad stays the same.
    const float x = (fx - 0.5f) * k.width * (k.mirrored ? -1 : 1), y = (fy - 0.5f) * k.height;
    return Vec2{centre.x + x * c - y * s, centre.y + x * s + y * c};
  };
  DrawCommand d;
  d.texture = texture;
  d.source = k.source;
  // Corners go round the quad in order, which is what lets the reference take 0, 1 and 3 as its
  // origin and axes.
  d.corners[0] = corner(0, 0);
  d.corners[1] = corner(1, 0);
  d.corners[2] = corner(1, 1);
  d.corners[3] = corner(0, 1);
  d.colour = k.tint;
  d.blend = k.blend;
  // The scissor is not set here; it comes from the list the command is added to.
  return d;
}

class OffscreenRendererAgainstReference : public ::testing::TestWithParam<Case> {};

TEST_P(OffscreenRendererAgainstReference, DrawsWithinTwoLevels) {
  const Case& k = GetParam();
  // Held for the whole test, because both drawings read its texels.
  RcPtr<Texture> texture = patterned(40, 30, k.mask);
  DrawList list;
  // Something under the quad to blend with.
  DrawCommand under = command({"", 70, 50, 0.2f, false, {0, 0, 40, 30}, {255, 255, 255, 255}, BlendMode::Normal,
                               false},
                              texture.get());
  // Added before the scissor is pushed, so the background quad is not clipped and there is
  // something to compare outside the scissor too.
  list.add(under);
  if (k.clipped) list.pushScissor({20.3f, 30.6f, 41.2f, 37.9f});
  list.add(command(k, texture.get()));
  if (k.clipped) list.popScissor();

  View view;
  view.setFrameSize({kSide, kSide});
  // Frame and design sizes are equal, so the fit adds no scale and no borders. The reference
  // relies on this, since it uses the corners as pixels directly.
  view.fitDesign(kSide, kSide, FitPolicy::ShowAll);
  OffscreenRenderer renderer(kClear);
  renderer.render(list, view);
  const Bitmap& drawn = renderer.frame();
  const Bitmap expected = reference(list);
  // Keeps just the worst pixel, so a broken path gives one failure with a position and not
  // thousands. Of pixels that are equally bad, the first in row order is reported.
  int worst = 0, worstX = 0, worstY = 0;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const Rgba a = drawn.pixel(x, y), b = expected.pixel(x, y);
      // A pixel's difference is that of its worst channel, not the sum over channels.
      const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
      if (d > worst) {
        worst = d;
        worstX = x;
        worstY = y;
      }
    }
  }
  // Two levels of 255 leave room for rounding at different steps, but not for a wrong texel or a
  // wrong weight in a contrasting area.
  EXPECT_LE(worst, 2) << "at (" << worstX << ", " << worstY << ")";
}

const Rgba kWhite{255, 255, 255, 255};
// Unequal channels and an alpha of 170 / 255, two thirds, make a swapped channel or a forgotten
// alpha visible, which white cannot do.
const Rgba kTint{200, 120, 60, 170};
const Rect2 kWhole{0, 0, 40, 30};
// Lies wholly inside the texture, columns 7 to 27 and rows 5 to 21. There are real texels beyond
// each edge, so a filter that reads past the source gives a visible difference.
const Rect2 kPart{7, 5, 21, 17};

// Covers scale one, stretching, shrinking and rotation, with both blend modes, clipping and
// mirroring, and then again with the white mask. Even at scale one the taps fall between texels:
// pixel centre 29.5 is 1.2 from the left edge at 28.3, which samples at 0.7. The case names become
// part of the test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Quads, OffscreenRendererAgainstReference,
    ::testing::Values(Case{"ScaleOne", 40, 30, 0, false, kWhole, kWhite, BlendMode::Normal, false},
                      Case{"ScaleOneMirrored", 40, 30, 0, true, kWhole, kWhite, BlendMode::Normal, false},
                      Case{"ScaleOneTinted", 40, 30, 0, false, kWhole, kTint, BlendMode::Normal, false},
                      Case{"ScaleOneAdditive", 40, 30, 0, false, kWhole, kTint, BlendMode::Additive, false},
                      Case{"ScaleOneClipped", 40, 30, 0, false, kWhole, kWhite, BlendMode::Normal, true},
                      Case{"SlightlyLarger", 43.7f, 32.1f, 0, false, kWhole, kTint, BlendMode::Normal, false},
                      Case{"SlightlySmaller", 37.3f, 27.9f, 0, false, kWhole, kWhite, BlendMode::Normal, false},
                      Case{"MirroredScaled", 45.1f, 33.3f, 0, true, kWhole, kTint, BlendMode::Normal, false},
                      Case{"Minified", 9.3f, 7.1f, 0, false, kWhole, kWhite, BlendMode::Normal, false},
                      Case{"Magnified", 90.5f, 70.3f, 0, false, kPart, kTint, BlendMode::Normal, false},
                      Case{"MagnifiedAdditive", 90.5f, 70.3f, 0, false, kPart, kTint, BlendMode::Additive, false},
                      Case{"ScaledClipped", 61.7f, 45.2f, 0, false, kWhole, kTint, BlendMode::Normal, true},
                      // Only some of the texels' columns reach the frame.
                      Case{"LargerThanTheFrame", 310.3f, 220.7f, 0, true, kWhole, kTint, BlendMode::Normal, false},
                      Case{"MaskLargerThanTheFrame", 290.6f, 240.2f, 0, false, kWhole, kTint, BlendMode::Normal, true,
                           true},
                      Case{"Tiny", 2.6f, 1.7f, 0, false, kWhole, kWhite, BlendMode::Normal, false},
                      Case{"Rotated", 40, 30, 0.5f, false, kWhole, kWhite, BlendMode::Normal, false},
                      Case{"RotatedMirrored", 47.2f, 31.3f, 2.2f, true, kWhole, kTint, BlendMode::Normal, false},
                      Case{"RotatedMinified", 11.4f, 8.9f, 1.1f, false, kWhole, kTint, BlendMode::Additive, false},
                      Case{"RotatedMagnified", 88.3f, 91.6f, 0.7f, false, kPart, kTint, BlendMode::Additive, false},
                      Case{"RotatedMagnifiedNormal", 88.3f, 91.6f, -2.6f, false, kPart, kTint, BlendMode::Normal,
                           false},
                      Case{"RotatedMagnifiedMirrored", 120.1f, 60.7f, 0.3f, true, kPart, kWhite,
                           BlendMode::Additive, false},
                      Case{"RotatedClipped", 80.9f, 70.4f, 0.9f, false, kPart, kTint, BlendMode::Additive, true},
                      // Sources reaching past the texture's edges, clamped texel by texel.
                      Case{"RotatedMagnifiedSourceBeforeTheTexture", 90.5f, 70.3f, 0.7f, false, {-6, -5, 18, 14},
                           kTint, BlendMode::Normal, false},
                      Case{"RotatedMagnifiedSourcePastTheTexture", 80.1f, 70.3f, 3.0f, false, {30, 20, 16, 14},
                           kTint, BlendMode::Additive, false},
                      Case{"Faint", 88.3f, 91.6f, 0.7f, false, kPart, {255, 255, 255, 3}, BlendMode::Additive,
                           false},
                      Case{"Huge", 900.7f, 700.2f, 0.1f, false, kPart, kTint, BlendMode::Normal, false},
                      Case{"MaskScaleOne", 40, 30, 0, false, kWhole, kTint, BlendMode::Normal, false, true},
                      Case{"MaskScaleOneMirrored", 40, 30, 0, true, kWhole, kTint, BlendMode::Additive, false, true},
                      Case{"MaskScaled", 43.7f, 32.1f, 0, false, kWhole, kTint, BlendMode::Normal, false, true},
                      Case{"MaskScaledAdditive", 37.3f, 41.9f, 0, true, kWhole, kTint, BlendMode::Additive, false,
                           true},
                      Case{"MaskMagnifiedClipped", 90.5f, 70.3f, 0, false, kPart, kTint, BlendMode::Normal, true,
                           true},
                      Case{"MaskMagnifiedAdditive", 90.5f, 70.3f, 0, false, {3, 2, 8, 6}, {255, 120, 80, 255},
                           BlendMode::Additive, false, true},
                      Case{"MaskWhite", 45.1f, 33.3f, 0, false, kWhole, kWhite, BlendMode::Normal, false, true},
                      Case{"MaskRotated", 88.3f, 91.6f, 0.7f, false, kPart, kTint, BlendMode::Additive, false,
                           true},
                      Case{"MaskRotatedMirroredClipped", 120.1f, 60.7f, 2.9f, true, {3, 2, 8, 6},
                           {255, 120, 80, 255}, BlendMode::Additive, true, true},
                      Case{"MaskRotatedMinified", 11.4f, 8.9f, 1.1f, false, kWhole, kTint, BlendMode::Additive,
                           false, true},
                      Case{"MaskRotatedMinifiedNormal", 23.1f, 17.2f, -2.0f, true, kWhole, kTint,
                           BlendMode::Normal, true, true},
                      Case{"MaskRotatedFaint", 88.3f, 91.6f, -0.4f, false, kPart, {90, 255, 30, 2},
                           BlendMode::Additive, false, true},
                      Case{"MaskRotatedNormal", 88.3f, 91.6f, -2.6f, false, kPart, kTint, BlendMode::Normal, false,
                           true},
                      Case{"MaskRotatedSlightlyLarger", 47.2f, 31.3f, 2.2f, true, kWhole, kTint,
                           BlendMode::Additive, false, true},
                      Case{"MaskRotatedSourceBeforeTheTexture", 90.5f, 70.3f, 0.7f, false, {-6, -5, 18, 14}, kTint,
                           BlendMode::Normal, false, true},
                      Case{"MaskRotatedSourcePastTheTexture", 80.1f, 70.3f, 3.0f, false, {30, 20, 16, 14}, kTint,
                           BlendMode::Additive, false, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
