/*
 * Carries the wanted size from the constructor to init, which makes it the content size, and draws
 * one solid quad over it.
 */
#include "engine/nodes/ColourLayer.h"

#include "engine/base/Make.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/Quad.h"
#include "engine/stage/Stage.h"

namespace engine {

ColourLayer::ColourLayer(Rgb colour, uint8_t opacity, Size2 size) : initialSize_(size) {
  setColour(colour);
  setOpacity(opacity);
}

ColourLayer* ColourLayer::create(Rgb colour, uint8_t opacity) {
  return create(colour, opacity, Stage::instance().view().visibleSize());
}

ColourLayer* ColourLayer::create(Rgb colour, uint8_t opacity, Size2 size) {
  return make<ColourLayer>(colour, opacity, size);
}

// Layer::init is left out on purpose: it would replace the given size with the visible screen's.
bool ColourLayer::init() {
  setContentSize(initialSize_);
  return true;
}

void ColourLayer::draw(DrawList& list, const Affine& world) {
  list.add(solidQuad(*this, world));
}

}  // namespace engine
