#include "engine/gfx/DrawList.h"

#include <algorithm>
#include <cstdint>

namespace engine {

void DrawList::add(DrawCommand command) {
  command.clipped = !scissors_.empty();
  if (command.clipped) command.scissor = scissors_.back();
  commands_.push_back(std::move(command));
}

void DrawList::pushScissor(const Rect2& worldRect) {
  scissors_.push_back(scissors_.empty() ? worldRect : scissors_.back().intersect(worldRect));
}

void DrawList::popScissor() {
  if (!scissors_.empty()) scissors_.pop_back();
}

// Commands are about a hundred bytes: the small (z, index) keys are sorted
// instead, and each command moves once. Ties keep their index order, as a
// stable sort of the commands would.
void DrawList::sortByGlobalZ() {
  struct Key {
    float z;
    uint32_t index;
  };
  std::vector<Key> keys(commands_.size());
  bool sorted = true;
  for (size_t i = 0; i < commands_.size(); ++i) {
    keys[i] = {commands_[i].globalZ, uint32_t(i)};
    if (i > 0 && keys[i].z < keys[i - 1].z) sorted = false;
  }
  if (sorted) return;
  std::sort(keys.begin(), keys.end(),
            [](const Key& a, const Key& b) { return a.z < b.z || (a.z == b.z && a.index < b.index); });
  std::vector<DrawCommand> gathered;
  gathered.reserve(commands_.size());
  for (const Key& k : keys) gathered.push_back(std::move(commands_[k.index]));
  commands_ = std::move(gathered);
}

void DrawList::clear() {
  commands_.clear();
  scissors_.clear();
}

}  // namespace engine
