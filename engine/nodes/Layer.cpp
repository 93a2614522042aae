/*
 * Fixes the corner rule in the constructor and reads the stage's visible size once, in init.
 */
#include "engine/nodes/Layer.h"

#include "engine/base/Make.h"
#include "engine/stage/Stage.h"

namespace engine {

Layer::Layer() {
  cornerAtPosition_ = true;
  setAnchor({0.5f, 0.5f});
}

Layer* Layer::create() { return make<Layer>(); }

bool Layer::init() {
  setContentSize(Stage::instance().view().visibleSize());
  return true;
}

}  // namespace engine
