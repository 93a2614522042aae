#pragma once
// Draws every catalogued picture, writes each as a standalone PNG and packs the sprite
// sheets (PNG + property list) from the same drawings.
#include <map>
#include <string>

#include "tools/assets/Catalogue.h"
#include "tools/assets/OutputDir.h"

class PictureWriter {
 public:
  // The drawn pictures by name, for the contact sheet.
  static std::map<std::string, Canvas> write(const Catalogue& catalogue, const OutputDir& out);
};
