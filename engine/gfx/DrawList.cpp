#include "engine/gfx/DrawList.h"

#include <algorithm>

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

void DrawList::sortByGlobalZ() {
  std::stable_sort(commands_.begin(), commands_.end(),
                   [](const DrawCommand& a, const DrawCommand& b) { return a.globalZ < b.globalZ; });
}

void DrawList::clear() {
  commands_.clear();
  scissors_.clear();
}

}  // namespace engine
