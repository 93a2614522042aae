#pragma once
// Placeholder unit pictures: the unit's colour, its id and its name, as a full-size
// illustration or a wide cut-in.
#include <string>

#include "tools/art/Canvas.h"
#include "tools/art/TextPainter.h"

class UnitPicture {
 public:
  enum class Kind { FullSize, CutIn };
  static constexpr int FULL_WIDTH = 640, FULL_HEIGHT = 640;
  static constexpr int CUTIN_WIDTH = 640, CUTIN_HEIGHT = 256;

  // text may be null or without a font: the name is then left out.
  static Canvas draw(Kind kind, int unitId, int colorId, const std::string& name, const TextPainter* text);
  static Rgba colorOf(int colorId);
};
