#pragma once
// Draws nothing; keeps the last frame's draw list for tests to inspect.
#include "engine/gfx/DrawList.h"
#include "engine/gfx/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
 public:
  void render(const DrawList& list, const View& view) override;

  const DrawList& lastFrame() const { return last_; }
  int framesRendered() const { return frames_; }

 private:
  DrawList last_;
  int frames_ = 0;
};

}  // namespace engine
