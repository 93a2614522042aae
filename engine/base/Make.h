#pragma once
// The factory rule: allocate without throwing, run init, hand back an
// auto-released object, or delete it and answer null.
#include <new>
#include <utility>

namespace engine {

template <class T, class... Args>
T* make(Args&&... args) {
  T* object = new (std::nothrow) T(std::forward<Args>(args)...);
  if (!object) return nullptr;
  if (!object->init()) {
    delete object;
    return nullptr;
  }
  object->autorelease();
  return object;
}

}  // namespace engine
