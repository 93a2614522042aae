#pragma once
// One finger (or the mouse, always id 0): design units and view pixels
// (origin top-left, y down) of where it is, was a move ago, and began.
#include "engine/base/Vec2.h"

namespace engine {

struct Touch {
  int id = 0;
  Vec2 location;
  Vec2 previous;
  Vec2 start;
  Vec2 viewLocation;
  Vec2 viewPrevious;
  Vec2 viewStart;
};

}  // namespace engine
