/*
 * Copies a delay from its duration alone, without any elapsed time.
 */
#include "engine/act/DelayAction.h"

#include "engine/base/Make.h"

namespace engine {

DelayAction* DelayAction::clone() const { return withTag(make<DelayAction>(duration_)); }

}  // namespace engine
