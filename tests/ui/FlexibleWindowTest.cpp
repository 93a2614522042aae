/*
 * Resizes one nine-piece window through several sizes and checks the scale and place of its
 * pieces, then checks that creation fails without the pictures.
 */
#include "ui/FlexibleWindow.h"

#include <gtest/gtest.h>

#include "UiAssets.h"
#include "engine/nodes/Sprite.h"

using engine::Size2;
using engine::Vec2;

namespace {

// What one size must give: `sx` for the middle column, `sy` for the middle row.
struct Layout {
  Size2 size;
  float sx, sy;
  Vec2 topRight, centre;
};

}  // namespace

TEST(FlexibleWindow, StretchesEdgesAndCentreAndKeepsCorners) {
  engine::Harness h;
  uiassets::writeWindow(h);
  uiassets::useResources(h);
  engine::RcPtr<FlexibleWindow> window(FlexibleWindow::create());
  ASSERT_TRUE(window);
  // The scale is the size less two corners of 32: 512 - 64 = 448, and exactly 64 gives 0. Below 64
  // it is 1, so the far corners land at 32 + 1 = 33.
  const Layout cases[] = {
      {{512, 256}, 448, 192, {480, 224}, {32, 32}},
      // narrower than the two corners: no horizontal stretch, and none left
      // over from the larger size before
      {{40, 256}, 1, 192, {33, 224}, {32, 32}},
      {{640, 40}, 576, 1, {608, 33}, {32, 32}},
      {{64, 64}, 0, 0, {32, 32}, {32, 32}},
  };
  for (const Layout& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size.w << " x " << c.size.h);
    window->setWindowSize(c.size);
    EXPECT_EQ(window->contentSize(), c.size);
    // Pieces are numbered row by row from the top left, so 1, 4 and 7 form the middle column and 6
    // is the bottom left corner.
    for (int i : {1, 4, 7}) EXPECT_EQ(window->piece(i)->scaleX(), c.sx) << i;
    for (int i : {3, 4, 5}) EXPECT_EQ(window->piece(i)->scaleY(), c.sy) << i;
    for (int i : {0, 2, 6, 8}) EXPECT_EQ(window->piece(i)->scaleX() * window->piece(i)->scaleY(), 1) << i;
    EXPECT_EQ(window->piece(2)->position(), c.topRight);
    EXPECT_EQ(window->piece(4)->position(), c.centre);
    EXPECT_EQ(window->piece(6)->position(), Vec2(0, 0));
  }
}

TEST(FlexibleWindow, IsNullWithoutItsPictures) {
  engine::Harness h;
  uiassets::useOwnFilesOnly(h);
  EXPECT_EQ(FlexibleWindow::create(), nullptr);
}
