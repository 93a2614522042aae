/*
 * Renders small draw lists into an in-memory frame and checks single pixels of the result. Each
 * test sets up a View, fills a DrawList with quads, renders it and reads pixels back through at().
 * Design y runs upward while frame rows run downward, so at scale 1 in a frame H pixels high the
 * first row below design height y is H - y. The checked pixels mostly sit right beside an edge, so
 * a shift by one pixel fails.
 */
#include <gtest/gtest.h>

#include "engine/Quads.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/stage/View.h"

using namespace engine;

namespace {

// Pixel (x, y) of the frame, rows from the top.
Rgba at(OffscreenRenderer& r, int x, int y) { return r.frame().pixel(x, y); }

}  // namespace

TEST(OffscreenRenderer, FillsExactlyTheQuadAndHonoursTheScissor) {
  View view = viewOf(40, 30);
  DrawList list;
  list.add(quad({10, 5, 20, 10}, {255, 0, 0, 255}));  // design y up: frame rows 15..24
  // The scissor is in design units and applies only to commands added after it: the red quad,
  // added before, still reaches column 29.
  list.pushScissor({0, 0, 15, 100});
  list.add(quad({0, 20, 40, 10}, {0, 0, 255, 255}));  // rows 0..9, cut at x 15
  OffscreenRenderer r;
  r.render(list, view);
  ASSERT_EQ(r.frame().width(), 40);
  EXPECT_EQ(at(r, 10, 24), Rgba(255, 0, 0, 255));
  // (10, 24) and (29, 15) are opposite corners of the filled area, so column 30 and row 14 must
  // already show the opaque black clear colour.
  EXPECT_EQ(at(r, 29, 15), Rgba(255, 0, 0, 255));
  EXPECT_EQ(at(r, 30, 15), Rgba(0, 0, 0, 255));
  EXPECT_EQ(at(r, 10, 14), Rgba(0, 0, 0, 255));
  EXPECT_EQ(at(r, 14, 0), Rgba(0, 0, 255, 255));
  EXPECT_EQ(at(r, 15, 0), Rgba(0, 0, 0, 255));
}

TEST(OffscreenRenderer, MapsTextureTopToQuadTopAndBlends) {
  View view = viewOf(4, 4);
  Bitmap bmp(2, 2);
  bmp.setPixel(0, 0, {255, 255, 255, 255});  // top row white
  bmp.setPixel(1, 0, {255, 255, 255, 255});
  // The tint multiplies the texel: white at alpha 128 gives green at 255 x 128 / 255 = 128 over
  // black. The additive quad then adds 100 red and leaves green alone, hence (100, 128, 0).
  DrawCommand c = quad({0, 0, 4, 4}, {0, 255, 0, 128});
  c.texture = Texture::create(bmp);
  c.source = {0, 0, 2, 2};
  DrawList list;
  list.add(c);
  DrawCommand add = quad({0, 0, 4, 4}, {100, 0, 0, 255});
  add.blend = BlendMode::Additive;
  list.add(add);
  OffscreenRenderer r;
  r.render(list, view);
  EXPECT_EQ(at(r, 0, 0), Rgba(100, 128, 0, 255)) << "half-transparent green over black, plus red";
  EXPECT_EQ(at(r, 0, 3), Rgba(100, 0, 0, 255)) << "the texture's transparent bottom row";
}

TEST(OffscreenRenderer, FollowsTheViewScale) {
  View view;
  view.setFrameSize({80, 120});
  view.fitDesign(40, 60, FitPolicy::FixedWidth);  // 2 pixels per unit
  DrawList list;
  list.add(quad({0, 0, 10, 10}, {255, 255, 255, 255}));
  OffscreenRenderer r;
  r.render(list, view);
  // Ten units at scale 2 cover columns 0 to 19 and rows 100 to 119, so column 20 and row 99 stay
  // black.
  EXPECT_EQ(at(r, 19, 119), Rgba(255, 255, 255, 255));
  EXPECT_EQ(at(r, 20, 119), Rgba(0, 0, 0, 255));
  EXPECT_EQ(at(r, 0, 99), Rgba(0, 0, 0, 255));
}

TEST(OffscreenRenderer, FillsRotatedQuadsInsideTheirEdgesOnly) {
  View view = viewOf(40, 40);
  DrawCommand diamond;  // a square turned by 45 degrees around (20, 20)
  diamond.corners[0] = {20, 4};
  diamond.corners[1] = {36, 20};
  diamond.corners[2] = {20, 36};
  diamond.corners[3] = {4, 20};
  diamond.colour = {0, 255, 0, 255};
  DrawList list;
  list.add(diamond);
  OffscreenRenderer r;
  r.render(list, view);
  EXPECT_EQ(at(r, 20, 20), Rgba(0, 255, 0, 255));
  // Inside means |x - 20| + |y - 20| < 16. The centre of pixel (5, 20) gives 14.5 + 0.5 = 15,
  // inside; that of (6, 6) gives 13.5 + 13.5 = 27, outside.
  EXPECT_EQ(at(r, 5, 20), Rgba(0, 255, 0, 255));
  EXPECT_EQ(at(r, 6, 6), Rgba(0, 0, 0, 255)) << "inside the bounding box, outside the quad";
  EXPECT_EQ(at(r, 33, 33), Rgba(0, 0, 0, 255));
}

// An opaque backdrop over the whole frame spares the clear; anything short of
// that leaves the clear, never the last frame, where the backdrop does not
// cover.
TEST(OffscreenRenderer, ClearsWhereABackdropLeavesTheFrameShowing) {
  struct Case {
    const char* name;
    Rect2 quad;
    int transparentX;  // -1: the backdrop is opaque
    int checkX, checkY;
    Rgba expected;
  };
  const Rgba green(0, 255, 0, 255), black(0, 0, 0, 255);
  const Case cases[] = {
      {"covering and opaque", {0, 0, 4, 4}, -1, 0, 0, green},
      {"one transparent texel", {0, 0, 4, 4}, 2, 2, 3, black},
      {"a column short", {1, 0, 4, 4}, -1, 0, 0, black},
  };
  for (const Case& k : cases) {
    View view = viewOf(4, 4);
    Bitmap bmp(4, 4);
    for (int y = 0; y < 4; ++y) {
      // With transparentX at -1 no column matches and the whole bitmap is green.
      for (int x = 0; x < 4; ++x) bmp.setPixel(x, y, x == k.transparentX ? Rgba(0, 0, 0, 0) : green);
    }
    OffscreenRenderer r;
    DrawList before;
    // The same renderer first fills its frame with red, so a clear wrongly skipped for the second
    // list would show red at the checked pixel instead of black.
    before.add(quad({0, 0, 4, 4}, {255, 0, 0, 255}));
    r.render(before, view);
    ASSERT_EQ(at(r, 0, 0), Rgba(255, 0, 0, 255));
    DrawCommand c = quad(k.quad, {255, 255, 255, 255});
    c.texture = Texture::create(bmp);
    c.source = {0, 0, 4, 4};
    DrawList list;
    list.add(c);
    r.render(list, view);
    EXPECT_EQ(at(r, k.checkX, k.checkY), k.expected) << k.name;
  }
}
