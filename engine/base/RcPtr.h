/*
 * Holds one reference for as long as the pointer lives, through retain on copying and release on
 * reset or destruction.
 */
#pragma once
// A strong reference to a RefCounted object, for our own code.
#include <cstddef>
#include <utility>

namespace engine {

template <class T>
class RcPtr {
 public:
  RcPtr() = default;
  RcPtr(std::nullptr_t) {}
  // Adds a reference of its own and does not take over the creator's, which must still be released
  // or autoreleased.
  RcPtr(T* p) : p_(p) { if (p_) p_->retain(); }
  RcPtr(const RcPtr& o) : RcPtr(o.p_) {}
  RcPtr(RcPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  template <class U>
  RcPtr(const RcPtr<U>& o) : RcPtr(o.get()) {}
  ~RcPtr() { reset(); }

  // The by-value parameter already holds its reference, so self-assignment works; the old object
  // is released when o is destroyed.
  RcPtr& operator=(RcPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  void reset() {
    T* old = p_;
    // Cleared before release, whose destructor call might reach this pointer again.
    p_ = nullptr;
    if (old) old->release();
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  bool operator==(const RcPtr& o) const { return p_ == o.p_; }
  bool operator!=(const RcPtr& o) const { return p_ != o.p_; }

 private:
  T* p_ = nullptr;
};

}  // namespace engine
