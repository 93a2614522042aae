/*
 * Creates key listeners through the shared make helper; their callbacks start empty.
 */
#include "engine/input/KeyListener.h"

#include "engine/base/Make.h"

namespace engine {

KeyListener* KeyListener::create() { return make<KeyListener>(); }

}  // namespace engine
