/*
 * Checks that a nine-slice sprite cuts its corners and centre alike from a sheet frame and from a
 * picture file, and that a missing picture yields null.
 */
#include "ui/ExtendScale9Sprite.h"

#include <gtest/gtest.h>

#include "UiAssets.h"
#include "engine/stage/Stage.h"

TEST(ExtendScale9Sprite, CutsFramesAndFilesByTheirCentreRectangle) {
  engine::Harness h;
  h.writeFile("frame.png", assets::png(96, 96, {80, 80, 160, 255}));
  h.writeFile("frames.png", assets::png(96, 96, {80, 80, 160, 255}));
  h.writeFile("frames.plist", assets::sheet("frames.png", {{"window_duel.png", {0, 0, 96, 96}}}));
  uiassets::useOwnFilesOnly(h);
  // Registers window_duel.png; creating a sprite by frame name before this would find nothing.
  ASSERT_TRUE(engine::Stage::instance().frames().addSheet("frames.plist"));

  ExtendScale9Sprite* framed = ExtendScale9Sprite::createWithSpriteFrameName("window_duel.png", {32, 32, 32, 32});
  ASSERT_TRUE(framed);
  framed->setContentSize({540, 280});
  // 32 corners, the 32 x 32 centre stretched to the rest
  EXPECT_EQ(framed->slice(engine::NineSlice::kTopRight)->position(), engine::Vec2(508, 248));
  // Two corners leave 540 - 64 = 476 of the width to a centre 32 wide; the top right corner starts
  // at 540 - 32 = 508.
  EXPECT_FLOAT_EQ(framed->slice(engine::NineSlice::kCentre)->scaleX(), 476.0f / 32);
  framed->SetGlobalZOrder(7);
  // The order is set on the sprite alone, so it has to be passed down to all nine slices.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(framed->slice(i)->globalZ(), 7) << i;

  ExtendScale9Sprite* file = ExtendScale9Sprite::create("frame.png", {32, 32, 32, 32});
  ASSERT_TRUE(file);
  EXPECT_EQ(file->contentSize(), engine::Size2(96, 96));
  EXPECT_TRUE(ExtendScale9Sprite::create("frame.png", {0, 0, 48, 48}, {16, 16, 16, 16}));
  EXPECT_TRUE(ExtendScale9Sprite::createWithSpriteFrameName("window_duel.png"));
  EXPECT_TRUE(ExtendScale9Sprite::create());
  EXPECT_EQ(ExtendScale9Sprite::createWithSpriteFrameName("missing.png", {32, 32, 32, 32}), nullptr);
  EXPECT_EQ(ExtendScale9Sprite::create("missing.png", {32, 32, 32, 32}), nullptr);
}
