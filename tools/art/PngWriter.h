#pragma once
// Encodes a canvas as an RGBA PNG in memory with a fixed zlib level, so the same picture
// gives the same bytes.
#include <string>

#include "tools/art/Canvas.h"

class PngWriter {
 public:
  static constexpr int ZLIB_LEVEL = 6;
  static std::string encode(const Canvas& canvas);
};
