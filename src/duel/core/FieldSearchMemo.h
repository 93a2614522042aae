#pragma once
// The outcomes of the skill searches that rest on the field alone: no test on a unit's state,
// no random draw, and no candidate kept off the field. Such an outcome follows from the entry,
// the user's fixed fields the entry reads, the field's card indices and the cards' fixed fields
// (ids, grades, colours). The computer's search runs the same searches on the same field again
// and again (every simulation from one subset's board starts from the same field), so it
// attaches a memo for the length of one decision, while no fixed field can change, and a
// search made once is answered from it.
#include <array>
#include <cstdint>

#include "duel/core/DuelTypes.h"

class FieldSearchMemo {
 public:
  // The search besides the field: the entry's filters and the user's fields they read, -1 where
  // a field is not read.
  using Key = std::array<int32_t, 11>;
  struct Outcome {
    std::array<uint16_t, SIDE_COUNT> field{};
    int count = 0;
  };

  // The outcome of the search on this field, or null when it has not been made.
  const Outcome* Find(const Key& key, const FieldTable& field) const;
  // Keeps the outcome, in place of the oldest one when the memo is full.
  void Store(const Key& key, const FieldTable& field, const Outcome& outcome);
  void Clear() { size_ = next_ = 0; }

 private:
  static constexpr int CAPACITY = 16;
  static uint32_t Hash(const Key& key);

  struct Slot {
    uint32_t hash = 0;
    Key key{};
    FieldTable field{};
    Outcome outcome;
  };
  std::array<Slot, CAPACITY> slots_;
  int size_ = 0;
  int next_ = 0;
};
