#pragma once
// The four steps of an attack, shared by the board's attack, the pass's damage and the skill
// engine's attack. Each step takes the hits that remain in the list and returns true when
// the count is used up; every landed hit goes to the sink, which adds its time and reports it.
#include "duel/core/DuelTypes.h"
#include "duel/core/DuelUtils.h"
#include "duel/core/HandOrder.h"

struct AttackHit {
  int card = -1;
  DuelArea from = DuelArea::NONE;
  int index = 0;  // field column, hand slot or deck position
  int level = 0;
  int step = 0;   // STEP_...
  int stone = 0;  // index of the hit-list entry used
  int color = 0;
  bool destroyed = false;
};

class AttackSteps {
 public:
  static constexpr int STEP_FIELD_COLOR = 1;
  static constexpr int STEP_HANDS = 2;
  static constexpr int STEP_DECK = 3;
  static constexpr int STEP_FIELD_RIGHT = 4;

  static int HitCount(const HitList& list) {
    int n = 0;
    for (int c : list) n += c != -1 ? 1 : 0;
    return n;
  }

  // The first unit of the colour on the side's field, columns 0..3, levels front to back.
  static bool FindColor(int& column, int& level, int side, int color, const CardTable& cards,
                        const FieldTable& field) {
    for (int c = 0; c < COLUMN_COUNT; ++c) {
      for (int l = 0; l < LEVEL_COUNT; ++l) {
        const int card = field[side][c][l];
        if (card >= 0 && cards[side][card].DefColor == color) {
          column = c;
          level = l;
          return true;
        }
      }
    }
    column = -1;
    level = -1;
    return false;
  }

  template <class Sink>
  static bool FieldColor(int def, HitList& list, int& count, CardTable& cards, GraveTable& grave,
                         FieldTable& field, Sink&& sink) {
    for (int i = 0; i < 3 && count > 0; ++i) {
      if (list[i] == -1) continue;
      int column = -1, level = -1;
      if (!FindColor(column, level, def, list[i], cards, field)) continue;
      AttackHit hit{field[def][column][level], DuelArea::FIELD, column, level, STEP_FIELD_COLOR, i, list[i], false};
      list[i] = -1;
      --count;
      hit.destroyed = HitFieldUnit(def, column, level, cards, grave, field);
      sink(hit);
    }
    return count == 0;
  }

  template <class Sink>
  static bool Hands(int def, HitList& list, int& count, GraveTable& grave, HandTable& hand, Sink&& sink) {
    const std::array<int, 3> order = HandOrder::Make([] { return DuelUtils::GetInstance()->GetRandom(); });
    for (int slot : order) {
      if (count == 0) break;
      const int card = hand[def][slot];
      if (card < 0) continue;
      AttackHit hit{card, DuelArea::HAND, slot, 0, STEP_HANDS, 0, 0, true};
      hit.stone = TakeFirst(list, count, hit.color);
      hand[def][slot] = -1;
      grave[def].push_back(card);
      sink(hit);
    }
    return count == 0;
  }

  template <class Sink>
  static bool Deck(int def, HitList& list, int& count, GraveTable& grave, DeckTable& deck, Sink&& sink) {
    while (count > 0 && !deck[def].empty()) {
      const int card = deck[def].back();
      AttackHit hit{card, DuelArea::DECK, static_cast<int>(deck[def].size()) - 1, 0, STEP_DECK, 0, 0, true};
      hit.stone = TakeFirst(list, count, hit.color);
      deck[def].pop_back();
      grave[def].push_back(card);
      sink(hit);
    }
    return count == 0;
  }

  // Column 3 down to 0, in each the back level first; a unit found takes the remaining
  // hits until it has left the field.
  template <class Sink>
  static bool FieldRight(int def, HitList& list, int& count, CardTable& cards, GraveTable& grave,
                         FieldTable& field, Sink&& sink) {
    for (int c = COLUMN_COUNT - 1; c >= 0 && count > 0; --c) {
      for (int l = LEVEL_COUNT - 1; l >= 0 && count > 0; --l) {
        while (count > 0 && field[def][c][l] >= 0) {
          AttackHit hit{field[def][c][l], DuelArea::FIELD, c, l, STEP_FIELD_RIGHT, 0, 0, false};
          hit.stone = TakeFirst(list, count, hit.color);
          hit.destroyed = HitFieldUnit(def, c, l, cards, grave, field);
          sink(hit);
        }
      }
    }
    return count == 0;
  }

  // An active unit is disabled and stays; a disabled one is destroyed and goes to the grave.
  static bool HitFieldUnit(int side, int column, int level, CardTable& cards, GraveTable& grave,
                           FieldTable& field) {
    const int card = field[side][column][level];
    UnitState& unit = cards[side][card];
    if (unit.State == UnitState::STATE_ACTIVE) {
      unit.State = UnitState::STATE_DISABLED;
      return false;
    }
    unit.State = UnitState::STATE_DESTROYED;
    field[side][column][level] = -1;
    grave[side].push_back(card);
    return true;
  }

 private:
  // Uses up the first remaining entry: its index, and its colour in color.
  static int TakeFirst(HitList& list, int& count, int& color) {
    for (int i = 0; i < 3; ++i) {
      if (list[i] != -1) {
        color = list[i];
        list[i] = -1;
        --count;
        return i;
      }
    }
    return -1;
  }
};
