#pragma once
// The outcomes of the skill searches of one computer decision. The search tries every skill
// of every subset's board, each from that same board, so the same searches come again and
// again; while the decision runs the cards' fixed fields (ids, grades, colours) cannot change,
// and a search made once is answered from here:
// - on the start board (the subset's board, as long as no simulation has touched a card since
//   it was taken back), any search but the one that draws its column at random; the start
//   boards differ only on the computer's side (its summons), so a search that reads only the
//   other side is kept for every start board of the decision;
// - on any board, a search that rests on the field alone (no test on a unit's state, no random
//   draw, field candidates only), by the field's card indices.
#include <array>
#include <cstdint>

#include "duel/core/DuelTypes.h"
#include "duel/core/TargetFlags.h"
#include "duel/core/TouchedCards.h"

class SkillSearchMemo {
 public:
  // The search besides the board: the entry as it is, and the user's fields its tests read
  // (-1 where a field is not read), two to a word.
  using Key = std::array<uint64_t, 6>;
  struct FieldOutcome {
    std::array<uint16_t, SIDE_COUNT> field{};
    int count = 0;
  };
  struct StartOutcome {
    TargetFlags flags;
    int count = 0;
  };

  static constexpr int NO_SIDE = -1;

  // The simulations report every card they change to touched.
  explicit SkillSearchMemo(const TouchedCards& touched) : touched_(touched) {}

  // A new decision of the computer playing the given side (none: every side may differ from
  // one start board to the next); nothing is known.
  void Clear(int computerSide = NO_SIDE);
  // The copy is a new start board; until then there is none.
  void NewStartBoard();
  void LeaveStartBoard() { onStart_ = false; }
  bool OnStartBoard() const { return onStart_ && touched_.Cards().empty(); }

  // The outcomes, or null when the search has not been made; a new one takes the place of the
  // oldest when the memo is full.
  const StartOutcome* FindOnStartBoard(const Key& key) const;
  // sideRead: the only side the search reads, or NO_SIDE.
  void StoreOnStartBoard(const Key& key, const TargetFlags& flags, int count, int sideRead);
  const FieldOutcome* FindOnField(const Key& key, const FieldTable& field) const;
  void StoreOnField(const Key& key, const FieldTable& field, const FieldOutcome& outcome);

 private:
  static constexpr int CAPACITY = 16;
  template <class Words>
  static uint64_t Hash(const Words& words);

  // Newest first: a search is mostly asked again on the board it was just made on.
  template <class Slot, class Matches>
  static const Slot* Newest(const std::array<Slot, CAPACITY>& slots, int size, int next, Matches&& matches);

  struct StartSlot {
    Key key{};
    StartOutcome outcome;
  };
  struct FieldSlot {
    uint64_t hash = 0;  // of the key and the field
    Key key{};
    FieldTable field{};
    FieldOutcome outcome;
  };
  // The start outcomes: a ring per start board, and one for the decision.
  struct StartRing {
    std::array<StartSlot, CAPACITY> slots;
    int size = 0;
    int next = 0;
    const StartOutcome* Find(const Key& key) const;
    void Store(const Key& key, const TargetFlags& flags, int count);
  };
  const TouchedCards& touched_;
  bool onStart_ = false;
  int unchangedSide_ = NO_SIDE;
  StartRing start_;
  StartRing decision_;
  std::array<FieldSlot, CAPACITY> field_;
  int fieldSize_ = 0;
  int fieldNext_ = 0;
};
