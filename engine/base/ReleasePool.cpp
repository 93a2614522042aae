/*
 * Queues objects and releases each once per add.
 */
#include "engine/base/ReleasePool.h"

#include "engine/base/RefCounted.h"

namespace engine {

ReleasePool& ReleasePool::instance() {
  static ReleasePool* pool = new ReleasePool;  // never destroyed: objects may outlive static teardown
  return *pool;
}

void ReleasePool::add(RefCounted* object) { objects_.push_back(object); }

void ReleasePool::drain() {
  while (!objects_.empty()) {
    std::vector<RefCounted*> batch;
    // The swap lets add() run during the loop without invalidating its iterators; new objects wait
    // for the next batch.
    batch.swap(objects_);
    for (RefCounted* object : batch) object->release();
  }
}

}  // namespace engine
