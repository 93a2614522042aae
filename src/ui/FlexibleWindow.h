#pragma once
// The standard window frame: nine pictures "window_01.png" to "window_09.png"
// (corners, edges, centre, row by row from the top) stretched to any size.
// Callers anchor it at its bottom-left.
#include <vector>

#include "engine/base/Size2.h"
#include "engine/nodes/Node.h"

namespace engine {
class Sprite;
}

class FlexibleWindow : public engine::Node {
 public:
  static FlexibleWindow* create();
  bool init() override;

  // Corners keep their size, edges stretch along their length, the centre
  // both ways; a size below the two corners leaves that direction unstretched.
  void setWindowSize(engine::Size2 size);

  engine::Sprite* piece(int index) const { return pieces_[index]; }

 private:
  std::vector<engine::Sprite*> pieces_;  // children, held by the tree
};
