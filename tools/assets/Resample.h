#pragma once
// Area-averaged resizing and cropping of canvases (unit faces from illustrations, contact
// sheet thumbnails). Colours are weighted by alpha so clear pixels leave no dark fringe.
#include "tools/art/Canvas.h"

class Resample {
 public:
  // The source rectangle (sx, sy, sw, sh) resized to w x h.
  static Canvas area(const Canvas& src, int sx, int sy, int sw, int sh, int w, int h);
  // Copies src onto dst with its top left at (x, y), blending.
  static void paste(Canvas& dst, const Canvas& src, int x, int y);
};
