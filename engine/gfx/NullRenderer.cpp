/*
 * Counts each render call and ignores its list and view.
 */
#include "engine/gfx/NullRenderer.h"

namespace engine {

void NullRenderer::render(const DrawList&, const View&) { ++frames_; }

}  // namespace engine
