#pragma once
// A layer-like node: its lower-left corner sits at its position whatever the
// anchor, which is only the pivot. Anchored mid and as large as the visible
// screen by default.
#include "engine/nodes/Node.h"

namespace engine {

class Layer : public Node {
 public:
  static Layer* create();
  Layer();
  bool init() override;
};

}  // namespace engine
