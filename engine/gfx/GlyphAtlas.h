#pragma once
// Pages of rendered glyphs, packed on shelves, so that a screen of text draws
// from a few textures (and the desktop renderer batches it). Glyphs are
// separated by a transparent gutter so filtering never picks up a neighbour.
// A page that gains glyphs after upload is uploaded again.
#include <vector>

#include "engine/base/RcPtr.h"
#include "engine/base/Rect2.h"
#include "engine/gfx/Texture.h"

namespace engine {

class GlyphAtlas {
 public:
  static constexpr int kPageSize = 1024;
  static constexpr int kGutter = 2;

  struct Slot {
    RcPtr<Texture> texture;
    Rect2 rect;  // texture pixels, origin top-left
  };

  // Copies the pixels into a page (a texture of their own when larger than one).
  Slot add(const Bitmap& pixels);
  size_t pageCount() const { return pages_.size(); }
  void clear();

 private:
  void newPage();

  std::vector<RcPtr<Texture>> pages_;
  int x_ = 0, y_ = 0, shelfHeight_ = 0;
};

}  // namespace engine
