#pragma once
// Intrusive reference counting. A new object holds one reference owned by its
// creator; autorelease hands that reference to the ReleasePool, which drops it
// after the frame has been drawn.
namespace engine {

class RefCounted {
 public:
  RefCounted() = default;
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;
  virtual ~RefCounted() = default;

  void retain() { ++refs_; }
  // Deletes the object when the last reference goes.
  void release();
  // Drops one reference at the end of the frame instead of now.
  RefCounted* autorelease();
  int refCount() const { return refs_; }

 private:
  int refs_ = 1;
};

}  // namespace engine
