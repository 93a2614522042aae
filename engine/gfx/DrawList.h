#pragma once
// The commands of one frame: collected in tree order, then sorted stably by
// global z, each keeping the scissor that was active when it was added.
#include <vector>

#include "engine/gfx/DrawCommand.h"

namespace engine {

class DrawList {
 public:
  void add(DrawCommand command);
  // Nested scissors intersect.
  void pushScissor(const Rect2& worldRect);
  void popScissor();
  void sortByGlobalZ();
  void clear();

  const std::vector<DrawCommand>& commands() const { return commands_; }
  size_t size() const { return commands_.size(); }

 private:
  std::vector<DrawCommand> commands_;
  std::vector<Rect2> scissors_;
};

}  // namespace engine
