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
// Each distinct search (its key) is numbered for the decision, and the running skill's entries
// keep their numbers per user card, so a search asked again is answered without its key.
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "duel/core/DuelTypes.h"
#include "duel/core/TargetFlags.h"
#include "duel/core/TouchedCards.h"

class SkillSearchMemo {
 public:
  // The search besides the board: the entry as it is, and the user's fields its tests read
  // (-1 where a field is not read), two to a word.
  using Key = std::array<uint64_t, 6>;
  static constexpr int UNKNOWN = -1;
  struct FieldOutcome {
    std::array<uint16_t, SIDE_COUNT> field{};
    int count = UNKNOWN;
  };
  struct StartOutcome {
    TargetFlags flags;
    int count = 0;
    bool fieldAndHandOnly = false;  // no deck or grave flags: those are cleared, not copied
  };
  // What the memo may keep of a search besides its key.
  struct Reach {
    bool restsOnFieldAlone = false;
    int sideRead = -1;  // the only side the search reads, or NO_SIDE
  };
  static constexpr int NO_SIDE = -1;
  static constexpr int NO_ID = -1;

  // The simulations report every card they change to touched.
  explicit SkillSearchMemo(const TouchedCards& touched) : touched_(touched) {}

  // A new decision of the computer playing the given side (none: every side may differ from
  // one start board to the next); nothing is known.
  void Clear(int computerSide = NO_SIDE);
  // The copy is a new start board; until then there is none.
  void NewStartBoard() {
    onStart_ = true;
    ++startBoard_;
  }
  void LeaveStartBoard() { onStart_ = false; }
  bool OnStartBoard() const { return onStart_ && touched_.Cards().empty(); }

  // The search's number for the decision; its reach is asked for (reach()) only when the search
  // is new to the decision. A decision asks a few dozen distinct searches, and the skills'
  // entries remember their numbers, so the keys are compared as they are, and only the first
  // time.
  template <class ReachOfSearch>
  int IdOf(const Key& key, ReachOfSearch&& reach) {
    for (size_t id = 0; id < keys_.size(); ++id) {
      if (keys_[id] == key) return static_cast<int>(id);
    }
    return Add(key, reach());
  }
  // The number of the user's skill entry at the given position, NO_ID until remembered.
  int EntryId(int side, int card, int entry) const {
    const std::vector<EntryIds>& ids = entryIds_[side];
    return static_cast<size_t>(card) < ids.size() ? ids[card][entry] : NO_ID;
  }
  void RememberEntryId(int side, int card, int entry, int id);
  bool RestsOnFieldAlone(int id) const { return start_[id].restsOnFieldAlone; }

  // The outcomes, or null when the search has not been made.
  const StartOutcome* FindOnStartBoard(int id) const {
    const StartSlot& slot = start_[id];
    return slot.board == startBoard_ || slot.board == WHOLE_DECISION ? &slot.outcome : nullptr;
  }
  void StoreOnStartBoard(int id, const TargetFlags& flags, int count);
  // The outcome of the search on the field: the one kept, else a new one to fill, not searched
  // yet (count UNKNOWN), which takes the place of the oldest when the memo is full. The search
  // just made is mostly the one asked again (a skill's repetitions, the next simulation from
  // the same board), so the newest is tried before anything is hashed.
  FieldOutcome& OnField(int id, const FieldTable& field) {
    if (fieldSize_ > 0) {
      FieldSlot& newest = field_[(fieldNext_ - 1 + CAPACITY) % CAPACITY];
      if (newest.id == id && SameField(newest.field, field)) return newest.outcome;
    }
    return OlderOrNewOnField(id, field);
  }

 private:
  static constexpr int CAPACITY = 16;
  static constexpr int WHOLE_DECISION = -1;
  using EntryIds = std::array<int16_t, SkillEntries::CAPACITY>;
  static uint64_t Hash(const FieldTable& field);
  static bool SameField(const FieldTable& a, const FieldTable& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
  int Add(const Key& key, const Reach& reach);
  FieldOutcome& OlderOrNewOnField(int id, const FieldTable& field);

  struct StartSlot {
    int board = 0;  // the start board it was made on (they count from 1), or WHOLE_DECISION
    bool restsOnFieldAlone = false;
    bool keptForDecision = false;
    StartOutcome outcome;
  };
  struct FieldSlot {
    int id = NO_ID;
    uint64_t hash = 0;  // of the field
    FieldTable field{};
    FieldOutcome outcome;
  };
  const TouchedCards& touched_;
  bool onStart_ = false;
  int startBoard_ = 0;
  int unchangedSide_ = NO_SIDE;
  std::vector<Key> keys_;  // by number
  std::array<std::vector<EntryIds>, SIDE_COUNT> entryIds_;
  std::vector<StartSlot> start_;  // by number
  std::array<FieldSlot, CAPACITY> field_;
  int fieldSize_ = 0;
  int fieldNext_ = 0;
};
