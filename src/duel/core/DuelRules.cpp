/*
 * Applies the duel's moves (draws, summons, attacks, pass damage, field packing) to whatever
 * containers the caller hands in, so the live board and the computer's copies go through the same
 * code. A summon first asks one of two placement checks for a column, then changes field, grave
 * and hand. An attack or a pass carries one list of stones, its count and a running time through a
 * chain of steps, and the hits that land meet in LandHit. The state kept between calls is the
 * presenter and the touched-card recorder, both optional.
 */
#include "duel/core/DuelRules.h"

#include "duel/core/AttackSteps.h"

namespace {

bool IsEmptyColumn(const FieldColumn& column) { return column[0] < 0 && column[1] < 0 && column[2] < 0; }

}  // namespace

// Fills free slots from slot 0 up with cards off the back of the deck, and stops early on a full
// hand or an empty deck. With slot 0 taken, n = 3 and interval 0.5, two cards are drawn, with
// delays 0 and 0.5, and 2 is returned.
int DuelRules::DrawCards(int side, int n, float interval, DeckTable& deck, HandTable& hand, bool animate) const {
  int drawn = 0;
  for (int slot = 0; slot < HAND_SLOT_COUNT && drawn < n && !deck[side].empty(); ++slot) {
    if (hand[side][slot] >= 0) continue;
    const int card = deck[side].back();
    deck[side].pop_back();
    hand[side][slot] = card;
    if (animate && presenter_) presenter_->OnDraw({side, card, slot, drawn * interval, interval});
    ++drawn;
  }
  return drawn;
}

// The lowest card present speaks for the whole column, since summons put a card only on its own
// colour; 0 means an empty column.
int DuelRules::ColumnColor(const FieldColumn& column, const std::vector<UnitState>& cards) {
  for (int card : column) {
    if (card >= 0) return cards[card].DefColor;
  }
  return 0;
}

// Closes gaps leftwards and keeps the order: A, empty, B, empty becomes A, B, empty, empty. Column
// indexes taken before the call may no longer hold.
void DuelRules::PackField(int side, FieldTable& field) {
  auto& columns = field[side];
  int to = 0;
  for (int from = 0; from < COLUMN_COUNT; ++from) {
    if (IsEmptyColumn(columns[from])) continue;
    if (from != to) {
      columns[to] = columns[from];
      columns[from] = {-1, -1, -1};
    }
    ++to;
  }
}

int DuelRules::OccupiedColumns(int side, const FieldTable& field) {
  int n = 0;
  for (const FieldColumn& column : field[side]) n += IsEmptyColumn(column) ? 0 : 1;
  return n;
}

// Rows are shared by all columns of the side and handed out from 2 downwards, starting at the
// highest level in use. With only levels 0 and 1 occupied, level 1 gets row 2, level 0 gets row 1
// and level 2 stays -1.
std::array<int, LEVEL_COUNT> DuelRules::DisplayRows(int side, const FieldTable& field) {
  std::array<int, LEVEL_COUNT> rows{-1, -1, -1};
  int next = 2;
  for (int level = LEVEL_COUNT - 1; level >= 0; --level) {
    for (const FieldColumn& column : field[side]) {
      if (column[level] >= 0) {
        rows[level] = next--;
        break;
      }
    }
  }
  return rows;
}

// Returns the column or -1, and packs the field even when the answer is -1.
int DuelRules::IsSummonNormal(int side, int card, const CardTable& cards, FieldTable& field) {
  PackField(side, field);
  const UnitState& unit = cards[side][card];
  const int g = unit.Grade;
  int otherColumns = 0;
  for (int c = 0; c < COLUMN_COUNT; ++c) {
    const FieldColumn& column = field[side][c];
    if (IsEmptyColumn(column)) continue;
    if (ColumnColor(column, cards[side]) != unit.DefColor) {
      ++otherColumns;
      continue;
    }
    // The first column of the card's colour decides alone: grade 1 needs its bottom place free,
    // grades 2 and 3 need their own place free and the one just below filled. Packing has put the
    // empty columns last, so with no match otherColumns is the index of the first free one: two
    // columns of other colours give column 2.
    if (g == 1) return column[0] < 0 ? c : -1;
    if (g == 2 || g == 3) return (column[g - 1] < 0 && column[g - 2] >= 0) ? c : -1;
    return -1;
  }
  // Only four colours exist, so a fifth column never opens for a valid colour.
  return (g == 1 && otherColumns < COLUMN_COUNT) ? otherColumns : -1;
}

// Finds a column where the card would replace one of its own colour and grade. The field is not
// packed here, so the index refers to it as passed in.
int DuelRules::IsSummonAddress(int side, int card, const CardTable& cards, const FieldTable& field) {
  const UnitState& unit = cards[side][card];
  const int g = unit.Grade;
  if (g < 1 || g > LEVEL_COUNT) return -1;
  for (int c = 0; c < COLUMN_COUNT; ++c) {
    const FieldColumn& column = field[side][c];
    if (IsEmptyColumn(column) || ColumnColor(column, cards[side]) != unit.DefColor) continue;
    // Grade 1 has no level below; the short circuit keeps column[g - 2] from being read at -1.
    const bool below = g == 1 || column[g - 2] >= 0;
    return (column[g - 1] >= 0 && below) ? c : -1;
  }
  return -1;
}

bool DuelRules::Summon(int side, int card, bool special, bool animate, CardTable& cards, HandTable& hand,
                       GraveTable& grave, FieldTable& field) const {
  // The check is repeated here, so a refused summon leaves cards, hand and grave unchanged, though
  // a normal one may still have packed the field. A column found also guarantees a grade of 1 to
  // 3, which keeps the level below in range.
  const int column = special ? IsSummonAddress(side, card, cards, field) : IsSummonNormal(side, card, cards, field);
  if (column < 0) return false;
  const int level = cards[side][card].Grade - 1;
  // Must be read before the place is overwritten, or the replaced card would be lost to the grave.
  const int replaced = field[side][column][level];
  if (special) grave[side].push_back(replaced);
  field[side][column][level] = card;
  cards[side][card].State = UnitState::STATE_ACTIVE;
  int slot = 0;
  for (int s = 0; s < HAND_SLOT_COUNT; ++s) {
    if (hand[side][s] == card) {
      hand[side][s] = -1;
      slot = s;
    }
  }
  if (animate && presenter_) presenter_->OnSummon({side, card, slot, column, level, special, special ? replaced : -1});
  return true;
}

// Without presentation no event is made: the computer's simulations land hundreds of hits a
// decision, each 0.5 s.
void DuelRules::LandHit(int atkSide, int defSide, int card, bool animate, float& time, const AttackHit& hit) const {
  // Comes before the animate test because the computer's simulations run without animation and
  // restore their copy from these reports. NONE marks a hit card that stayed in its place.
  if (touched_) touched_->Add(defSide, hit.card, hit.from, hit.destroyed ? DuelArea::GRAVE : DuelArea::NONE);
  if (!animate) {
    time += HIT_TIME;
    return;
  }
  HitEvent e{atkSide, card, defSide, hit.card, hit.from, hit.index, hit.level, hit.step, hit.stone, hit.color,
             0, 0, hit.destroyed, hit.step == AttackSteps::STEP_DECK};
  // A pass has no attacking card, so its hits cost HIT_TIME alone.
  if (card >= 0) {
    e.delay = defSide == 1 ? STONE_DELAY * hit.stone : 0.0f;
    e.flight = hit.step == AttackSteps::STEP_FIELD_RIGHT ? FLIGHT_TIME_FIELD_RIGHT : FLIGHT_TIME;
  }
  time += e.delay + e.flight + HIT_TIME;
  if (presenter_) presenter_->OnHit(e);
}

bool DuelRules::SerchAttackEnemyPos(int& column, int& level, int side, int color, const CardTable& cards,
                                    const FieldTable& field) {
  return AttackSteps::FindColor(column, level, side, color, cards, field);
}

// The four step wrappers share list, count and time by reference, so each step goes on from what
// the previous one left; true tells the caller to end the chain.
bool DuelRules::AttackForFieldColor(int atkSide, int defSide, int card, bool animate, float& time, HitList& list,
                                    int& count, CardTable& cards, GraveTable& grave, FieldTable& field) const {
  return AttackSteps::FieldColor(defSide, list, count, cards, grave, field, [&](const AttackHit& hit) {
    LandHit(atkSide, defSide, card, animate, time, hit);
  });
}

bool DuelRules::AttackForHands(int atkSide, int defSide, int card, bool animate, float& time, HitList& list,
                               int& count, CardTable&, GraveTable& grave, HandTable& hand) const {
  return AttackSteps::Hands(defSide, list, count, grave, hand, [&](const AttackHit& hit) {
    LandHit(atkSide, defSide, card, animate, time, hit);
  });
}

bool DuelRules::AttackForDeck(int atkSide, int defSide, int card, bool animate, float& time, HitList& list,
                              int& count, CardTable&, GraveTable& grave, DeckTable& deck) const {
  return AttackSteps::Deck(defSide, list, count, grave, deck, [&](const AttackHit& hit) {
    LandHit(atkSide, defSide, card, animate, time, hit);
  });
}

bool DuelRules::AttackForFieldRight(int atkSide, int defSide, int card, bool animate, float& time, HitList& list,
                                    int& count, CardTable& cards, GraveTable& grave, FieldTable& field) const {
  return AttackSteps::FieldRight(defSide, list, count, cards, grave, field, [&](const AttackHit& hit) {
    LandHit(atkSide, defSide, card, animate, time, hit);
  });
}

// Returns -1 when the unit is not active or has no usable stone, otherwise the summed time of the
// hits, which is 0 if none landed. RunEnemyAction turns any result not above 0 into a pass.
float DuelRules::Attack(int side, int card, bool animate, CardTable& cards, DeckTable& deck, HandTable& hand,
                        GraveTable& grave, FieldTable& field) const {
  const UnitState& unit = cards[side][card];
  if (unit.State != UnitState::STATE_ACTIVE) return -1.0f;
  HitList list{-1, -1, -1};
  int count = 0;
  // Stones keep their position in the list and blocked ones stay -1: ReleaseGrade 2 with the first
  // stone nerfed and the second of colour 3 gives {-1, 3, -1} and count 1.
  for (int n = 0; n < unit.ReleaseGrade && n < 3; ++n) {
    if (unit.AtkNerf[n]) continue;
    list[n] = unit.AtkColor[n];
    ++count;
  }
  if (count == 0) return -1.0f;
  const int defender = 1 - side;
  float time = 0;
  if (AttackForFieldColor(side, defender, card, animate, time, list, count, cards, grave, field)) return time;
  if (AttackForHands(side, defender, card, animate, time, list, count, cards, grave, hand)) return time;
  if (AttackForDeck(side, defender, card, animate, time, list, count, cards, grave, deck)) return time;
  AttackForFieldRight(side, defender, card, animate, time, list, count, cards, grave, field);
  return time;
}

// The side damages itself, so it is both attacker and defender. There is no colour step, and the
// field is hit before the hand and the deck.
float DuelRules::DirectDamage(int side, HitList list, int count, bool animate, CardTable& cards, DeckTable& deck,
                              HandTable& hand, GraveTable& grave, FieldTable& field) const {
  float time = 0;
  if (AttackForFieldRight(side, side, -1, animate, time, list, count, cards, grave, field)) return time;
  if (AttackForHands(side, side, -1, animate, time, list, count, cards, grave, hand)) return time;
  AttackForDeck(side, side, -1, animate, time, list, count, cards, grave, deck);
  return time;
}

// Packing happens even with animation off; only the events depend on it. fAwake is read but not
// set here.
void DuelRules::AlignmentFieldCards(int side, const CardTable& cards, FieldTable& field, bool animate) const {
  PackField(side, field);
  if (!animate || !presenter_) return;
  const int n = OccupiedColumns(side, field);
  const std::array<int, LEVEL_COUNT> rows = DisplayRows(side, field);
  for (int c = 0; c < COLUMN_COUNT; ++c) {
    for (int l = 0; l < LEVEL_COUNT; ++l) {
      const int card = field[side][c][l];
      if (card >= 0) presenter_->OnAlign({side, card, c, rows[l], n, !cards[side][card].fAwake});
    }
  }
}

// A side has lost once its grave holds as many cards as its deck began with: -1 for side 0, 1 for
// side 1, 0 while the duel goes on. Side 0 is tested first, so two full graves give -1.
int DuelRules::IsGameEnd(const GraveTable& grave, const std::array<int, SIDE_COUNT>& deckMax) {
  if (static_cast<int>(grave[0].size()) >= deckMax[0]) return -1;
  if (static_cast<int>(grave[1].size()) >= deckMax[1]) return 1;
  return 0;
}
