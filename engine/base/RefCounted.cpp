/*
 * Drops references at once or through the ReleasePool; the object deletes itself at zero.
 */
#include "engine/base/RefCounted.h"

#include <cassert>

#include "engine/base/ReleasePool.h"

namespace engine {

void RefCounted::release() {
  assert(refs_ > 0);
  if (--refs_ == 0) delete this;
}

RefCounted* RefCounted::autorelease() {
  ReleasePool::instance().add(this);
  return this;
}

}  // namespace engine
