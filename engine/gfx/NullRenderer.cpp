#include "engine/gfx/NullRenderer.h"

namespace engine {

void NullRenderer::render(const DrawList& list, const View&) {
  last_ = list;
  ++frames_;
}

}  // namespace engine
