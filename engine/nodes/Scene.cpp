/*
 * Creates scenes through the make helper that other nodes use.
 */
#include "engine/nodes/Scene.h"

#include "engine/base/Make.h"

namespace engine {

Scene* Scene::create() { return make<Scene>(); }

}  // namespace engine
