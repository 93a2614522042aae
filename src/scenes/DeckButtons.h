#pragma once
// Which of the target panel's strengthening, trade and sale buttons take
// taps, from the target, the materials in the upper box and the tutorial
// step. The leader and favourite buttons are always enabled.
#include <vector>

#include "scenes/DeckBox.h"

class UnitData;

class DeckButtons {
 public:
  bool compose = false;
  bool evolve = false;
  bool skill = false;
  bool trade = false;
  bool sell = false;
  // At tutorial step 60 the sale button keeps whatever it showed.
  bool sellDecided = true;

  // `target` is the target box, `materials` the upper box's current tab
  // (null when it has no tab).
  static DeckButtons decide(const std::vector<DeckMedal>& target, const DeckTab* materials, int step,
                            const UnitData& units);

 private:
  void decideStrengthening(const DeckMedal& target, const std::vector<DeckMedal>& materials, int step,
                           const UnitData& units);
};
