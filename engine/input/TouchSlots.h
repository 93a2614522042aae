#pragma once
// Maps platform finger ids to touch ids: the first finger is 0 and each new
// finger takes the lowest free id. (The mouse is always 0 and needs no slot.)
#include <cstdint>
#include <map>

namespace engine {

class TouchSlots {
 public:
  // The id of a finger that went down.
  int acquire(int64_t finger);
  // The id of a finger that is down, or -1.
  int find(int64_t finger) const;
  // Frees the finger's id; answers it, or -1.
  int release(int64_t finger);
  void clear() { slots_.clear(); }

 private:
  std::map<int64_t, int> slots_;
};

}  // namespace engine
