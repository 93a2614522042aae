#pragma once
// A software rasteriser: draws each frame's list into a bitmap of the frame
// size and writes it as PNG on request. Needs no display, so tests and the
// widget gallery render with it headless. Quads are sampled bilinearly at
// pixel centres; edges are not anti-aliased.
#include "engine/base/Rgb.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/Renderer.h"

namespace engine {

struct DrawCommand;

class OffscreenRenderer : public Renderer {
 public:
  explicit OffscreenRenderer(Rgb clear = Rgb::black()) : clear_(clear) {}

  void render(const DrawList& list, const View& view) override;
  bool screenshot(const std::string& path) override;

  const Bitmap& frame() const { return frame_; }

 private:
  void drawQuad(const DrawCommand& c, const View& view);

  Rgb clear_;
  Bitmap frame_{1, 1};
};

}  // namespace engine
