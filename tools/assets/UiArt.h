#pragma once
// The toolkit's pictures (dialog window pieces, dialog buttons, page marks, side and scroll
// bars, the progress bar) and the hub's frame, status bar and menu bar.
#include "tools/assets/Catalogue.h"

class UiArt {
 public:
  static constexpr int WINDOW_CORNER = 32;
  static void add(Catalogue& catalogue);
  // Piece 1-9 of the dialog window: 32 x 32 corners, 1 x 32 and 32 x 1 edges, 1 x 1 centre.
  static Canvas windowPiece(int piece);
};
