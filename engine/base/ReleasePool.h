#pragma once
// The references handed over by autorelease, dropped by the frame loop after
// rendering. Draining repeats until the pool is empty, since a destructor may
// autorelease more objects.
#include <cstddef>
#include <vector>

namespace engine {

class RefCounted;

class ReleasePool {
 public:
  static ReleasePool& instance();

  void add(RefCounted* object);
  void drain();
  size_t size() const { return objects_.size(); }

 private:
  std::vector<RefCounted*> objects_;
};

}  // namespace engine
