#pragma once
// A popping template dialog with one button that only closes it and a
// decorated message centred on a point of its window: the refusals and
// failures of the game. Shows nothing without a parent.
#include <string>

#include "engine/base/Size2.h"
#include "engine/base/Vec2.h"

namespace engine {
class Node;
}

class FlexibleWindow;

class MessageDialog {
 public:
  static FlexibleWindow* show(engine::Node* parent, engine::Size2 window, const std::string& message,
                              const std::string& button, engine::Vec2 labelCentre);
};
