#pragma once
// The deck page's sort: seven icons, each cycling through its rules (colour,
// grade, stone colour, protect, serial, gauge, skill icon), and the last five
// rules chosen, newest first. Two medals are compared field by field along
// that history, the newest rule deciding first, so no field can spill into
// another whatever the size of a serial.
#include <array>
#include <cstdint>
#include <vector>

#include "scenes/DeckBox.h"

class UnitData;

class DeckSort {
 public:
  static constexpr int kIcons = 7;
  static constexpr int kHistory = 5;
  enum Rule : int {
    RULE_COLOUR = 1,
    RULE_GRADE = 11,
    RULE_STONE = 21,
    RULE_PROTECTED_FIRST = 31,
    RULE_PROTECT = 32,
    RULE_SERIAL = 41,
    RULE_SERIAL_DESCENDING = 42,
    RULE_GAUGE_FULL_FIRST = 51,
    RULE_GAUGE = 52,
    RULE_SKILL_ICON = 61,
  };

  explicit DeckSort(const UnitData& units) : units_(&units) {}

  // The rule after `rule` on its icon: 1..4, 11..13, 21..24, 31..32, 41..42,
  // 51..52 and 61..67, each wrapping to its first.
  static int nextRule(int rule);
  // All icons back to their unpressed state (rule 10 * k).
  void resetIcons();
  // Icon k's next rule; answers it.
  int tapIcon(int icon);
  int iconRule(int icon) const { return icons_[icon]; }
  void clearHistory() { history_.fill(0); }
  // Newest first; the oldest of five falls off.
  void push(int rule);
  const std::array<int, kHistory>& history() const { return history_; }

  // A rule's field for one unit; smaller sorts first.
  int64_t field(int rule, const GameStatus::PlayerCardData& card) const;
  bool before(const DeckMedal& a, const DeckMedal& b) const;
  // Sorts every tab of the boxes whose current tab holds a medal.
  void sortBoxes(std::vector<DeckBox*> boxes) const;

 private:
  int iconRuleOfGroup(int rule) const { return icons_[rule / 10]; }

  const UnitData* units_;
  std::array<int, kIcons> icons_ = {0, 10, 20, 30, 40, 50, 60};
  std::array<int, kHistory> history_ = {};
};
