#pragma once
// Where the 24 medals of a box page sit: six columns, four rows, row by row.
#include "engine/base/Vec2.h"

class DeckSlots {
 public:
  static constexpr int kColumns = 6;
  static constexpr float kLeft = 96;
  static constexpr float kTop = 352;
  static constexpr float kSpacing = 96;

  static constexpr engine::Vec2 slot(int i) {
    return {kLeft + kSpacing * static_cast<float>(i % kColumns), kTop - kSpacing * static_cast<float>(i / kColumns)};
  }
};
