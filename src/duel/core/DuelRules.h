#pragma once
// The duel's rules on any set of board containers: the live board (with presentation) and
// the computer's copies (without). They hold no state of their own besides the presenter.
#include <array>

#include "duel/core/AttackSteps.h"
#include "duel/core/DuelPresenter.h"
#include "duel/core/DuelTypes.h"
#include "duel/core/TouchedCards.h"

class DuelRules {
 public:
  static constexpr float HIT_TIME = 0.5f;
  static constexpr float FLIGHT_TIME = 0.5f;
  static constexpr float FLIGHT_TIME_FIELD_RIGHT = 0.8f;
  static constexpr float STONE_DELAY = 0.25f;

  void SetPresenter(DuelPresenter* presenter) { presenter_ = presenter; }
  DuelPresenter* GetPresenter() const { return presenter_; }
  // Every card a hit lands on is added to touched (none when null).
  void SetTouched(TouchedCards* touched) { touched_ = touched; }

  // Fills empty hand slots 0, 1, 2 from the deck top, at most n cards; the k-th card drawn
  // leaves after k x interval. Returns the number drawn.
  int DrawCards(int side, int n, float interval, DeckTable& deck, HandTable& hand, bool animate) const;

  // Column of a normal summon or -1; packs the side's field first.
  static int IsSummonNormal(int side, int card, const CardTable& cards, FieldTable& field);
  // Column of a special summon (replacing the unit of the card's grade) or -1.
  static int IsSummonAddress(int side, int card, const CardTable& cards, const FieldTable& field);
  // Steps 1-3 of a summon: the place, the replaced unit to the grave, active, out of the hand.
  bool Summon(int side, int card, bool special, bool animate, CardTable& cards, HandTable& hand,
              GraveTable& grave, FieldTable& field) const;
  bool PreSummonCPU(int side, int card, bool special, CardTable& cards, HandTable& hand, GraveTable& grave,
                    FieldTable& field) const {
    return Summon(side, card, special, false, cards, hand, grave, field);
  }

  // Seconds of the attack's hits, or -1 when the unit cannot attack.
  float Attack(int side, int card, bool animate, CardTable& cards, DeckTable& deck, HandTable& hand,
               GraveTable& grave, FieldTable& field) const;
  // The four steps; each returns true when the hit count is used up. card is the attacker,
  // -1 for damage a side deals to itself.
  bool AttackForFieldColor(int atkSide, int defSide, int card, bool animate, float& time, HitList& list,
                           int& count, CardTable& cards, GraveTable& grave, FieldTable& field) const;
  bool AttackForHands(int atkSide, int defSide, int card, bool animate, float& time, HitList& list, int& count,
                      CardTable& cards, GraveTable& grave, HandTable& hand) const;
  bool AttackForDeck(int atkSide, int defSide, int card, bool animate, float& time, HitList& list, int& count,
                     CardTable& cards, GraveTable& grave, DeckTable& deck) const;
  bool AttackForFieldRight(int atkSide, int defSide, int card, bool animate, float& time, HitList& list,
                           int& count, CardTable& cards, GraveTable& grave, FieldTable& field) const;
  // The first unit of the colour on the side's field, columns 0..3, levels front to back.
  static bool SerchAttackEnemyPos(int& column, int& level, int side, int color, const CardTable& cards,
                                  const FieldTable& field);
  // The hits land on the side itself: its field right, else its hand, else its deck.
  float DirectDamage(int side, HitList list, int count, bool animate, CardTable& cards, DeckTable& deck,
                     HandTable& hand, GraveTable& grave, FieldTable& field) const;

  // Packs the side's columns and reports every field unit's place.
  void AlignmentFieldCards(int side, const CardTable& cards, FieldTable& field, bool animate) const;
  // Every empty column takes the next non-empty column to its right.
  static void PackField(int side, FieldTable& field);
  static int OccupiedColumns(int side, const FieldTable& field);
  // The display row of each level (-1 when the level is empty): occupied levels take rows
  // 2, 1, 0 from the back level forward.
  static std::array<int, LEVEL_COUNT> DisplayRows(int side, const FieldTable& field);
  // Colour of a column's front unit, 0 for an empty column.
  static int ColumnColor(const FieldColumn& column, const std::vector<UnitState>& cards);

  // -1 the player has lost, 1 the computer has lost, 0 the duel goes on; the player first.
  static int IsGameEnd(const GraveTable& grave, const std::array<int, SIDE_COUNT>& deckMax);

 private:
  // Adds a landed hit's seconds and reports it: 0.5 s, plus with presentation the hit's start
  // delay and flight; damage a side deals itself (card -1) is always 0.5 s.
  void LandHit(int atkSide, int defSide, int card, bool animate, float& time, const AttackHit& hit) const;

  DuelPresenter* presenter_ = nullptr;
  TouchedCards* touched_ = nullptr;
};
