/*
 * Packs glyph bitmaps left to right on shelves, filling only the last page.
 */
#include "engine/gfx/GlyphAtlas.h"

#include <algorithm>

namespace engine {

void GlyphAtlas::newPage() {
  pages_.emplace_back(Texture::create(Bitmap(kPageSize, kPageSize)));
  x_ = y_ = shelfHeight_ = 0;
}

GlyphAtlas::Slot GlyphAtlas::add(const Bitmap& pixels) {
  int w = pixels.width(), h = pixels.height();
  // With the gutter, a glyph 1023 wide needs 1025 of 1024 pixels, so it gets its own texture
  // outside the pages.
  if (w + kGutter > kPageSize || h + kGutter > kPageSize) return {Texture::create(pixels), {0, 0, float(w), float(h)}};
  if (pages_.empty()) newPage();
  if (x_ + w > kPageSize) {  // the next shelf
    y_ += shelfHeight_ + kGutter;
    x_ = shelfHeight_ = 0;
  }
  // Checked after the shelf step, since that moves y_ down.
  if (y_ + h > kPageSize) newPage();
  pages_.back()->paste(pixels, x_, y_);
  Slot slot{pages_.back(), {float(x_), float(y_), float(w), float(h)}};
  x_ += w + kGutter;
  shelfHeight_ = std::max(shelfHeight_, h);
  return slot;
}

void GlyphAtlas::clear() {
  pages_.clear();
  x_ = y_ = shelfHeight_ = 0;
}

}  // namespace engine
