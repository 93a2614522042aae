/*
 * Clones from the constructor values, so the copy works out its own delta at start.
 */
#include "engine/act/MoveAction.h"

#include "engine/base/Make.h"

namespace engine {

MoveAction* MoveAction::clone() const { return withTag(make<MoveAction>(duration_, value_, relative_)); }

}  // namespace engine
