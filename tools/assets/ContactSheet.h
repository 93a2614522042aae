#pragma once
// Pages of thumbnails of every picture with its name, on a checkerboard that shows the
// clear parts, for looking at the whole set at once.
#include <map>
#include <string>

#include "tools/art/Canvas.h"
#include "tools/assets/OutputDir.h"

class ContactSheet {
 public:
  static constexpr int COLUMNS = 8, ROWS = 6, CELL = 136, CAPTION = 18;
  // Writes "contact_01.png", "contact_02.png", ... into out.
  static void write(const std::map<std::string, Canvas>& pictures, const OutputDir& out);
};
