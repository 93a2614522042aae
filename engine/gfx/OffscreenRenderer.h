#pragma once
// A software rasteriser: draws a frame's list into a bitmap of the frame
// size and writes it as PNG on request. Needs no display, so tests and the
// widget gallery render with it headless. Rasterising waits until the
// pixels are asked for, so frames nobody looks at cost only a copy of the
// list. Quads are sampled bilinearly at pixel centres: unrotated quads at
// scale 1 take their texels as they are, other unrotated ones resample each
// texture row once, magnified turned ones step each texel cell's surface
// along the row; white textures (glows, particles) sample only their
// coverage, turned ones four pixels at a time from their cells' surfaces.
// Edges are not anti-aliased. Large frames are drawn in bands of rows on a
// few threads, with the same pixels as on one.
#include <memory>

#include "engine/base/Rgb.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/Renderer.h"
#include "engine/stage/View.h"

namespace engine {

class RasterBands;

class OffscreenRenderer : public Renderer {
 public:
  // `workers` threads beside the caller draw large frames in bands; by
  // default as many as the cores the process may use give.
  explicit OffscreenRenderer(Rgb clear = Rgb::black(), int workers = -1);
  ~OffscreenRenderer() override;

  void render(const DrawList& list, const View& view) override;
  bool screenshot(const std::string& path) override;

  // The last rendered frame's pixels.
  const Bitmap& frame();

 private:
  void rasterise();

  Rgb clear_;
  int workers_;
  std::unique_ptr<RasterBands> bands_;
  DrawList list_;
  View view_;
  bool dirty_ = false;
  Bitmap frame_{1, 1};
};

}  // namespace engine
