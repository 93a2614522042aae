/*
 * Checks how a nine-slice cuts and lays out a picture, and how a progress bar shows part of its
 * sprite. Layout is compared as boxes in the node's space, where y goes up, and cutting as regions
 * of the texture, where y goes down. The progress bar is also followed through a rendered frame to
 * the corners of its draw command.
 */
#include <gtest/gtest.h>

#include "Assets.h"
#include "engine/gfx/FrameAtlas.h"
#include "engine/nodes/NineSlice.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Scene.h"
#include "engine/stage/Stage.h"
#include "engine/testkit/Harness.h"

using namespace engine;

namespace {

Texture* picture(int w, int h) { return Texture::create(Bitmap(w, h, {255, 255, 255, 255})); }

// Each slice's box in the nine-slice's space, in slice order.
std::vector<Rect2> boxes(const NineSlice& n) {
  std::vector<Rect2> out;
  for (int i = 0; i < 9; ++i) {
    const Sprite* s = n.slice(i);
    // A hidden slice is recorded as an empty box, which the expected lists write as {}.
    out.push_back(s->isVisible() ? s->boundingBox() : Rect2());
  }
  return out;
}

}  // namespace

TEST(NineSlice, CapsKeepTheirSizeOrShrinkInProportion) {
  Harness h;
  struct Case {
    const char* what;
    Size2 picture;
    // The insets are the middle part of the picture, not four margins. With {1, 4, 8, 12} on 10x20
    // the right cap is 10 - 1 - 8 = 1 and the bottom cap 20 - 4 - 12 = 4.
    Rect2 insets;
    Size2 size;
    std::vector<Rect2> boxes;  // top row first, origin bottom-left
  };
  // The middle takes what the caps leave: 100 - 2 = 98 wide and 50 - 8 = 42 high in the first
  // case. In the third, caps of 32 + 32 must fit into 32, so both halve to 16 and the middle
  // column is hidden, while the height of 96 still has room for full caps.
  const Case cases[] = {
      {"1-4-8-12 on 10x20 gives caps of 1 and 4", {10, 20}, {1, 4, 8, 12}, {100, 50},
       {{0, 46, 1, 4}, {1, 46, 98, 4}, {99, 46, 1, 4},
        {0, 4, 1, 42}, {1, 4, 98, 42}, {99, 4, 1, 42},
        {0, 0, 1, 4}, {1, 0, 98, 4}, {99, 0, 1, 4}}},
      {"caps of 32 on a 96x96 frame", {96, 96}, {32, 32, 32, 32}, {540, 280},
       {{0, 248, 32, 32}, {32, 248, 476, 32}, {508, 248, 32, 32},
        {0, 32, 32, 216}, {32, 32, 476, 216}, {508, 32, 32, 216},
        {0, 0, 32, 32}, {32, 0, 476, 32}, {508, 0, 32, 32}}},
      {"below the caps they shrink and the middle goes", {96, 96}, {32, 32, 32, 32}, {32, 96},
       {{0, 64, 16, 32}, {}, {16, 64, 16, 32},
        {0, 32, 16, 32}, {}, {16, 32, 16, 32},
        {0, 0, 16, 32}, {}, {16, 0, 16, 32}}},
      {"both ways at once", {10, 20}, {1, 4, 8, 12}, {1, 4},
       {{0, 2, 0.5f, 2}, {}, {0.5f, 2, 0.5f, 2}, {}, {}, {}, {0, 0, 0.5f, 2}, {}, {0.5f, 0, 0.5f, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RcPtr<NineSlice> n = NineSlice::createFromTexture(picture(int(c.picture.w), int(c.picture.h)),
                                                      {0, 0, c.picture.w, c.picture.h}, c.insets);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->contentSize(), c.picture) << "the picture's size until told otherwise";
    n->setContentSize(c.size);
    std::vector<Rect2> got = boxes(*n);
    for (int i = 0; i < 9; ++i) {
      EXPECT_NEAR(got[size_t(i)].x, c.boxes[size_t(i)].x, 1e-3) << i;
      EXPECT_NEAR(got[size_t(i)].y, c.boxes[size_t(i)].y, 1e-3) << i;
      EXPECT_NEAR(got[size_t(i)].w, c.boxes[size_t(i)].w, 1e-3) << i;
      EXPECT_NEAR(got[size_t(i)].h, c.boxes[size_t(i)].h, 1e-3) << i;
    }
  }
}

TEST(NineSlice, CutsFramesAndFilesAndPassesOnZAndTint) {
  Harness h;
  h.writeFile("frames.png", assets::png(64, 32, {10, 20, 30, 255}));
  h.writeFile("frames.plist", assets::sheet("frames.png", {{"box.png", {32, 0, 30, 30}}}));
  ASSERT_TRUE(h.stage().frames().addSheet("frames.plist"));
  RcPtr<NineSlice> framed = NineSlice::createFromFrame("box.png", {10, 10, 10, 10});
  ASSERT_TRUE(framed);
  // The frame starts at (32, 0) in the sheet, so regions include that offset. The last cap begins
  // 20 further on both axes, at (52, 20).
  EXPECT_EQ(framed->slice(NineSlice::kTopLeft)->region(), Rect2(32, 0, 10, 10));
  EXPECT_EQ(framed->slice(NineSlice::kBottomRight)->region(), Rect2(52, 20, 10, 10));

  h.writeFile("name_box.png", assets::png(30, 60, {255, 255, 255, 255}));
  // Empty insets cut the 30x60 picture into thirds of 10 by 20.
  RcPtr<NineSlice> file = NineSlice::create("name_box.png", {});
  ASSERT_TRUE(file);
  EXPECT_EQ(file->slice(NineSlice::kCentre)->region(), Rect2(10, 20, 10, 20)) << "no insets: thirds";
  EXPECT_EQ(NineSlice::create("missing.png", {}), nullptr);
  EXPECT_EQ(NineSlice::createFromFrame("missing.png", {}), nullptr);

  // Global z is set on the nine-slice but must reach the slices, or they would be sorted apart
  // from it.
  file->setGlobalZ(7);
  file->setOpacity(100);
  file->setColour({255, 0, 0});
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(file->slice(i)->globalZ(), 7);
    EXPECT_EQ(file->slice(i)->displayedOpacity(), 100);
    EXPECT_EQ(file->slice(i)->displayedColour(), Rgb(255, 0, 0));
  }
}

TEST(ProgressBar, ShowsTheLeftPartOfItsSprite) {
  Harness h;
  Texture* tex = picture(300, 40);
  // The sprite uses an inner part of the texture, so the shown region has to keep the offset (10,
  // 5) and not start at 0.
  RcPtr<ProgressBar> bar = ProgressBar::create(Sprite::createFromTexture(tex, {10, 5, 200, 20}));
  ASSERT_TRUE(bar);
  struct Case {
    float set, percent, shownWidth;
  };
  // Percentages are held within 0 to 100 before the width is worked out: 150 shows all 200 pixels,
  // -3 shows none, and 62.5 shows 125.
  for (const Case& c : {Case{25, 25, 50}, Case{0, 0, 0}, Case{150, 100, 200}, Case{-3, 0, 0}, Case{62.5f, 62.5f, 125}}) {
    bar->setPercent(c.set);
    EXPECT_EQ(bar->percent(), c.percent);
    EXPECT_EQ(bar->shownRegion(), Rect2(10, 5, c.shownWidth, 20));
    // The content size stays whole at any percentage, which keeps the left edge in place.
    EXPECT_EQ(bar->contentSize(), Size2(200, 20));
  }
  EXPECT_EQ(ProgressBar::create(nullptr), nullptr);

  Scene* scene = Scene::create();
  bar->setPosition(100, 100);
  bar->setPercent(50);
  scene->add(bar.get());
  h.run(scene);
  h.step();
  ASSERT_EQ(h.lastDrawList().size(), 1u);
  const DrawCommand& c = h.lastDrawList().commands()[0];
  // A bar of 200x20 centred on (100, 100) spans x 0 to 200 and y 90 to 110. At 50 percent the
  // right edge is drawn at x 100.
  EXPECT_EQ(c.corners[0], Vec2(0, 90)) << "anchored in its middle, growing from the left edge";
  EXPECT_EQ(c.corners[2], Vec2(100, 110));
}
