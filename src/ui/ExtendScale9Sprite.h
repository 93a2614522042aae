#pragma once
// A nine-slice sprite of one picture cut by its cap insets (the centre
// rectangle, in picture pixels), from a sheet frame or a file.
#include <string>

#include "engine/nodes/NineSlice.h"

class ExtendScale9Sprite : public engine::NineSlice {
 public:
  // Nothing to show until given a picture.
  static ExtendScale9Sprite* create();
  static ExtendScale9Sprite* create(const std::string& file, engine::Rect2 rect, engine::Rect2 capInsets);
  static ExtendScale9Sprite* create(const std::string& file, engine::Rect2 capInsets);
  static ExtendScale9Sprite* createWithSpriteFrameName(const std::string& frameName, engine::Rect2 capInsets);
  // Cut in thirds.
  static ExtendScale9Sprite* createWithSpriteFrameName(const std::string& frameName);

  using NineSlice::NineSlice;

  // The drawing order of the sprite and of each of its slices.
  void SetGlobalZOrder(float z) { setGlobalZ(z); }
};
