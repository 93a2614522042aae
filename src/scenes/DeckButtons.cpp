#include "scenes/DeckButtons.h"

#include <algorithm>

#include "data/UnitData.h"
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
  const UnitData::UnitStatus2& unit = units.getUnitStatus(target.card.unitId);
  const int maximum = units.getLevelMaxCost(target.card.unitId);
  const bool gaugeFull = target.card.currentCost == maximum;
  const bool blocked = materials.empty() || unit.grade == 1 || step == TUTORIAL_EVOLVE ||
                       step == TUTORIAL_SKILL_OPEN;
  compose = !blocked && !gaugeFull;
  const auto any = [&materials](auto test) { return std::any_of(materials.begin(), materials.end(), test); };
  evolve = gaugeFull && unit.grade != 1 && any([&](const DeckMedal& m) {
             return m.card.unitId == target.card.unitId && m.card.currentGrade == target.card.currentGrade &&
                    m.card.currentCost == units.getLevelMaxCost(m.card.unitId);
           });
  skill = unit.openSkillUnitId != 0 && target.card.skillOpenFlag == 0 && any([&](const DeckMedal& m) {
            return units.getUnitStatus(m.card.unitId).targetGroupId == kSkillGroupOfGrade1 - 1 + unit.grade;
          });
  trade = unit.tradeRarity != 0 &&
          any([&](const DeckMedal& m) { return units.getUnitStatus(m.card.unitId).rarity2 == unit.tradeRarity; });
}
