#pragma once
// The turn clock's pictures: a small hourglass in the clock's 44 x 44 box (the clocks stand
// 22 pixels from the screen's edges), in three layers the armature stacks and turns about the
// box's centre: the glass behind, the sand, and in front the rim, posts and caps. The glass
// and the frame look the same turned by half a turn, and the last sand picture turned so is
// the first one before its sand has settled, so the flip that ends a run leads into the next.
#include "tools/art/Canvas.h"

class Hourglass {
 public:
  static constexpr int SIZE = 44;
  // Sand pictures 0 (all in the upper bulb) to SAND_STAGES (all in the lower one).
  static constexpr int SAND_STAGES = 12;

  static Canvas glass();
  static Canvas sand(int stage);
  static Canvas frame();
};
