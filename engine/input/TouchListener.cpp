/*
 * Creates touch listeners through the shared make helper; they start without swallowing.
 */
#include "engine/input/TouchListener.h"

#include "engine/base/Make.h"

namespace engine {

TouchListener* TouchListener::create() { return make<TouchListener>(); }

}  // namespace engine
