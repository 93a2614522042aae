/*
 * Gives each finger that is down a small id, reusing released ones; a finger already known keeps
 * its id.
 */
#include "engine/input/TouchSlots.h"

#include <set>

namespace engine {

int TouchSlots::acquire(int64_t finger) {
  int known = find(finger);
  if (known >= 0) return known;
  std::set<int> taken;
  for (const auto& [f, id] : slots_) taken.insert(id);
  // With 0 and 2 taken, the search stops at 1.
  int id = 0;
  while (taken.count(id)) ++id;
  slots_[finger] = id;
  return id;
}

int TouchSlots::find(int64_t finger) const {
  auto it = slots_.find(finger);
  return it == slots_.end() ? -1 : it->second;
}

int TouchSlots::release(int64_t finger) {
  auto it = slots_.find(finger);
  if (it == slots_.end()) return -1;
  int id = it->second;
  slots_.erase(it);
  return id;
}

}  // namespace engine
