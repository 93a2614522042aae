/*
 * Gives a headless run a fresh offscreen renderer that the caller owns.
 */
#include "engine/platform/backend/headless/HeadlessWindow.h"

#include "engine/gfx/OffscreenRenderer.h"

namespace engine {

std::unique_ptr<Renderer> HeadlessWindow::createRenderer() { return std::make_unique<OffscreenRenderer>(); }

}  // namespace engine
