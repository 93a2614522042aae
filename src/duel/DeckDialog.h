#pragma once
// The list of a deck: as many face-down cards as are left in it, and their number.
#include "duel/DuelPileDialog.h"

class DeckDialog : public DuelPileDialog {
 public:
  static constexpr const char* kCardBack = "unit_unlock_back.png";
  static constexpr float kWindowHeight = 490;
  static constexpr int kScrollZAbove = 2;

  static DeckDialog* create(int count, int z);
  DeckDialog(int count, int z) : count_(count), z_(z) {}
  bool init() override;

 private:
  int count_;
  int z_;
};
