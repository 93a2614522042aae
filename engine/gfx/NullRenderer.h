#pragma once
// Draws nothing; counts frames. The stage keeps the last draw list for tests.
#include "engine/gfx/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
 public:
  void render(const DrawList& list, const View& view) override;

  int framesRendered() const { return frames_; }

 private:
  int frames_ = 0;
};

}  // namespace engine
