/*
 * Orders medals by a short history of rules. tapIcon only advances an icon and answers its rule;
 * the history changes through push, so a caller needs both before sortBoxes. before walks the
 * history and asks field for a number per card, the first difference deciding.
 */
#include "scenes/DeckSort.h"

#include <algorithm>

#include "data/UnitData.h"

namespace {

// The last rule of each icon's cycle.
constexpr int kLastRule[DeckSort::kIcons] = {4, 13, 24, 32, 42, 52, 67};
constexpr int64_t kSerialCeiling = 0xFFFF;
constexpr int kColours = 4;
constexpr int kSkillIcons = 8;
constexpr int kGrades = 3;
constexpr int kStoneWeight = 3;
constexpr int kProtectBits = 3;
constexpr int kGaugeCeiling = 255;

}  // namespace

// An unpressed icon's 10 * k steps to its first rule: 0 gives 1 and 10 gives 11, while 13 wraps to
// 11.
int DeckSort::nextRule(int rule) {
  const int group = std::clamp(rule / 10, 0, kIcons - 1);
  const int next = rule + 1;
  return next > kLastRule[group] ? group * 10 + 1 : next;
}

void DeckSort::resetIcons() {
  for (int k = 0; k < kIcons; ++k) icons_[k] = 10 * k;
}

int DeckSort::tapIcon(int icon) {
  icons_[icon] = nextRule(icons_[icon]);
  return icons_[icon];
}

void DeckSort::push(int rule) {
  // Rotating through reverse iterators moves every entry one place back and brings the oldest to
  // the front, where the new rule overwrites it.
  std::rotate(history_.rbegin(), history_.rbegin() + 1, history_.rend());
  history_[0] = rule;
}

int64_t DeckSort::field(int rule, const GameStatus::PlayerCardData& card) const {
  const UnitData::UnitStatus2& unit = units_->getUnitStatus(card.unitId);
  // The leading colour, grade or skill icon comes from the icon's present rule, not from the rule
  // passed in, so an older history entry follows later taps on its icon.
  const int chosen = iconRuleOfGroup(rule);
  switch (rule / 10) {
    case 0: return (unit.colorId + kColours - chosen) % kColours;
    // The sum can be negative and the remainder keeps its sign, yet the order holds: for rule 12,
    // grades 1, 2 and 3 give 0, -2 and -1, so grade 2 leads, then 3, then 1.
    case 1: return (unit.grade + 5 - chosen) % kGrades;
    case 2: {
      const int first = unit.attackColorId[0];
      // Each colour gets a band of three values, and up to two further opened stones of the first
      // colour lower it by one each. The leading colour spans 1 to 3 and the next 4 to 6, so bands
      // never overlap.
      int64_t value = ((first + kColours - chosen % 10) % kColours + 1) * kStoneWeight;
      for (int i = 1; i < std::min(card.currentGrade, kGrades); ++i)
        if (unit.attackColorId[i] == first) --value;
      return value;
    }
    case 3: return rule == RULE_PROTECTED_FIRST ? kProtectBits - card.protect : card.protect;
    case 4: {
      const auto serial = static_cast<int64_t>(card.serial);
      // Past 65535 the descending field turns negative and still orders by serial.
      return rule == RULE_SERIAL ? serial : kSerialCeiling - serial;
    }
    case 5: {
      const int maximum = units_->getLevelMaxCost(card.unitId);
      // Fractions are cut off, so 20.1 and 20.9 percent tie and an older rule decides.
      const auto percent = maximum == 0 ? 0 : static_cast<int64_t>(100.0f * card.currentCost / maximum);
      return rule == RULE_GAUGE_FULL_FIRST ? kGaugeCeiling - percent : percent;
    }
    case 6: return (unit.skillIconId + kSkillIcons - chosen % 10) % kSkillIcons;
    default: return 0;
  }
}

bool DeckSort::before(const DeckMedal& a, const DeckMedal& b) const {
  for (int rule : history_) {
    if (rule == 0) continue;
    const int64_t fa = field(rule, a.card);
    const int64_t fb = field(rule, b.card);
    if (fa != fb) return fa < fb;
  }
  // Equal medals must answer false for the sort to be valid; stable_sort then keeps their present
  // order.
  return false;
}

void DeckSort::sortBoxes(std::vector<DeckBox*> boxes) const {
  for (DeckBox* box : boxes) {
    const DeckTab* shown = box->currentTab();
    if (!shown || shown->medals.empty()) continue;
    for (DeckTab& tab : box->tabs)
      std::stable_sort(tab.medals.begin(), tab.medals.end(),
                       [this](const DeckMedal& a, const DeckMedal& b) { return before(a, b); });
  }
}
