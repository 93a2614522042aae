#pragma once
// Everything a unit medal and card is made of: the faces (cut from the same drawing as the
// unit illustrations), the hand and field frames by colour and grade, the stones, the
// skill icons, the card back, the rarity marks and the detail view's strips.
#include <vector>

#include "tools/assets/Catalogue.h"

class UnitArt {
 public:
  static constexpr int FACE = 96;
  static constexpr int FIELD = 128;
  // colors[id] is the colour of unit id (0 = the blank unit).
  static void add(Catalogue& catalogue, const std::vector<int>& colors);

  static Canvas face(int unitId, int color);
  static Canvas handFrame(int color, int grade);
  static Canvas fieldFrame(int color, int grade);
  static Canvas stone(int color);
  static Canvas cardBack();
  static Canvas rarity(int level);
};
