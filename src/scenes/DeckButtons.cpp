/*
 * Decides from the target, the materials and the tutorial step which buttons are enabled. Without
 * a target decideStrengthening is not run, so its four flags keep their false defaults, while the
 * sale needs only materials.
 */
#include "scenes/DeckButtons.h"

#include <algorithm>

#include "data/UnitData.h"
#include "scenes/DeckStrengthening.h"
#include "scenes/TutorialStep.h"

DeckButtons DeckButtons::decide(const std::vector<DeckMedal>& target, const DeckTab* materials, int step,
                                const UnitData& units) {
  DeckButtons buttons;
  // Between the strengthening lessons and the second battle only the decks change.
  if (step == TUTORIAL_BATTLE_2) {
    buttons.sellDecided = false;
    return buttons;
  }
  static const std::vector<DeckMedal> kNone;
  if (!target.empty()) buttons.decideStrengthening(target.front(), materials ? materials->medals : kNone, step, units);
  buttons.sell = materials && !materials->medals.empty();
  return buttons;
}

void DeckButtons::decideStrengthening(const DeckMedal& target, const std::vector<DeckMedal>& materials, int step,
                                      const UnitData& units) {
  const DeckStrengthening rules(units);
  const UnitData::UnitStatus2& unit = units.getUnitStatus(target.card.unitId);
  // These conditions hold back only compose; evolve and skill rest on finding a fitting material,
  // reported as an index of 0 or more.
  const bool blocked = materials.empty() || unit.grade == 1 || step == TUTORIAL_EVOLVE ||
                       step == TUTORIAL_SKILL_OPEN;
  compose = !blocked && !rules.gaugeFull(target.card);
  evolve = rules.evolutionMaterial(target, materials) >= 0;
  skill = rules.skillMaterial(target, materials) >= 0;
  // The test for 0 comes first, so a unit without a trade rarity cannot match materials whose
  // rarity2 is 0.
  trade = unit.tradeRarity != 0 && std::any_of(materials.begin(), materials.end(), [&](const DeckMedal& m) {
            return units.getUnitStatus(m.card.unitId).rarity2 == unit.tradeRarity;
          });
}
