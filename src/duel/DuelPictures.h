#pragma once
// Pictures of the duel's dialogs that stay drawable when an asset is missing: an empty sprite
// or frame instead of none, so that a dialog is still built and can be closed.
#include "engine/nodes/Sprite.h"
#include "ui/ExtendScale9Sprite.h"

class DuelPictures {
 public:
  // A sheet frame or an image file of that name.
  static engine::Sprite* pictureOrEmpty(const char* name);
  // A sheet frame cut with the same inset on each side.
  static ExtendScale9Sprite* frameOrEmpty(const char* frameName, float inset);
};
