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
// Edges are not anti-aliased.
#include "engine/base/Rgb.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/Renderer.h"
#include "engine/stage/View.h"

namespace engine {

struct DrawCommand;

class OffscreenRenderer : public Renderer {
 public:
  explicit OffscreenRenderer(Rgb clear = Rgb::black()) : clear_(clear) {}

  void render(const DrawList& list, const View& view) override;
  bool screenshot(const std::string& path) override;

  // The last rendered frame's pixels.
  const Bitmap& frame();

 private:
  void rasterise();
  void drawQuad(const DrawCommand& c, const View& view);

  Rgb clear_;
  DrawList list_;
  View view_;
  bool dirty_ = false;
  Bitmap frame_{1, 1};
};

}  // namespace engine
