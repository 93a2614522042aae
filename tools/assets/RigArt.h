#pragma once
// The 18 armature files with the pictures they show, each picture beside its file: the
// summon flash, the card lock, the field glow, the grave and deck lights, the four life
// gauges, the turn clock (an hourglass), the stage arrow and the seven lottery crystals.
#include <string>
#include <utility>
#include <vector>

#include "tools/assets/Catalogue.h"
#include "tools/assets/OutputDir.h"

class RigArt {
 public:
  // Frames at 60 per second where the game waits on an event.
  static constexpr int FLASH_MAX = 12;
  static constexpr int CRACK_STOP[6] = {60, 120, 180, 240, 290, 350};
  static constexpr int CRACK_FRAMES = 360;
  static constexpr int CRYSTAL_START[3] = {30, 60, 90};
  static constexpr int CRYSTAL_FRAMES = 130;

  static void addPictures(Catalogue& catalogue);
  // File name -> armature JSON.
  static std::vector<std::pair<std::string, std::string>> files();
  static void write(const OutputDir& out);
};
