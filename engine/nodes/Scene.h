#pragma once
// The root of what the stage runs.
#include "engine/nodes/Layer.h"

namespace engine {

class Scene : public Layer {
 public:
  static Scene* create();
};

}  // namespace engine
