#pragma once
// The duel's pictures: the sheets "duel_dialog", "end_info" and "bg_frame", the battle
// backgrounds and the result dialog's pieces.
#include <string>
#include <vector>

#include "tools/assets/Catalogue.h"

class DuelArt {
 public:
  static constexpr int BOARD_W = 640, BOARD_H = 1136;
  // backgrounds: the battle masters' distinct "image" names; "bg_00_01" is always drawn.
  static void add(Catalogue& catalogue, const std::vector<std::string>& backgrounds);
  static Canvas battleground(const std::string& image);
};
