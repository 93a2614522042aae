/*
 * Follows one atlas through a chosen sequence of bitmaps and checks where each lands. The order
 * matters, because each position depends on the shelves and pages filled by the earlier adds.
 */
#include <gtest/gtest.h>

#include "engine/gfx/GlyphAtlas.h"
#include "engine/testkit/Harness.h"

using namespace engine;

TEST(GlyphAtlas, PacksShelvesAndOpensPagesAsTheyFill) {
  Harness h;
  GlyphAtlas atlas;
  constexpr int P = GlyphAtlas::kPageSize, G = GlyphAtlas::kGutter;
  // The alphas 7 and 9 mark whose pixels are whose when the page is read back.
  GlyphAtlas::Slot a = atlas.add(Bitmap(10, 20, {255, 255, 255, 7}));
  GlyphAtlas::Slot b = atlas.add(Bitmap(30, 12, {255, 255, 255, 9}));
  EXPECT_EQ(a.texture, b.texture);
  EXPECT_EQ(a.rect, Rect2(0, 0, 10, 20));
  EXPECT_EQ(b.rect, Rect2(10 + G, 0, 30, 12)) << "a gutter between neighbours";
  EXPECT_EQ(a.texture->bitmap().pixel(9, 19).a, 7);
  EXPECT_EQ(a.texture->bitmap().pixel(10, 0).a, 0) << "the gutter stays clear";
  EXPECT_EQ(b.texture->bitmap().pixel(10 + G, 0).a, 9);

  // With a and b already on the first shelf, P - 20 no longer fits beside them.
  GlyphAtlas::Slot wide = atlas.add(Bitmap(P - 20, 5));
  EXPECT_EQ(wide.rect, Rect2(0, 20 + G, P - 20, 5)) << "the next shelf, below the tallest so far";
  // Even starting at the second shelf, 20 + G + (P - 20) goes past the page's height.
  GlyphAtlas::Slot tall = atlas.add(Bitmap(8, P - 20));
  EXPECT_NE(tall.texture, a.texture) << "a new page when the shelves run out";
  EXPECT_EQ(tall.rect, Rect2(0, 0, 8, P - 20));
  EXPECT_EQ(atlas.pageCount(), 2u);

  GlyphAtlas::Slot huge = atlas.add(Bitmap(P + 1, 4));
  EXPECT_EQ(huge.rect, Rect2(0, 0, P + 1, 4)) << "larger than a page: a texture of its own";
  // The oversized bitmap leaves the page count alone.
  EXPECT_EQ(atlas.pageCount(), 2u);
}
