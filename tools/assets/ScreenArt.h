#pragma once
// The pictures of the scenes outside the duel: logo and title, registration, the quest
// page, the shop and its lotteries, the deck page with synthesis and sale, the other menu
// and the duel lobby.
#include "tools/assets/Catalogue.h"

class ScreenArt {
 public:
  // Screen backgrounds cover 640 x 1138 (9:16) and 720 x 960 (3:4).
  static constexpr int SCREEN_W = 720, SCREEN_H = 1138;
  static void add(Catalogue& catalogue);
};
