#include "duel/core/SkillSearchMemo.h"

void SkillSearchMemo::Clear(int computerSide) {
  onStart_ = false;
  unchangedSide_ = computerSide == NO_SIDE ? NO_SIDE : 1 - computerSide;
  keys_.clear();
  for (std::vector<EntryIds>& ids : entryIds_) ids.clear();
  start_.clear();
  fieldSize_ = fieldNext_ = 0;
}

// A new search is numbered after the others, with what the memo may keep of it.
int SkillSearchMemo::Add(const Key& key, const Reach& reach) {
  keys_.push_back(key);
  StartSlot slot;
  slot.restsOnFieldAlone = reach.restsOnFieldAlone;
  slot.keptForDecision = reach.sideRead != NO_SIDE && reach.sideRead == unchangedSide_;
  start_.push_back(slot);
  return static_cast<int>(keys_.size()) - 1;
}

void SkillSearchMemo::RememberEntryId(int side, int card, int entry, int id) {
  std::vector<EntryIds>& ids = entryIds_[side];
  if (static_cast<size_t>(card) >= ids.size()) {
    EntryIds none;
    none.fill(NO_ID);
    ids.resize(card + 1, none);
  }
  ids[card][entry] = static_cast<int16_t>(id);
}

void SkillSearchMemo::StoreOnStartBoard(int id, const TargetFlags& flags, int count) {
  StartSlot& slot = start_[id];
  slot.board = slot.keptForDecision ? WHOLE_DECISION : startBoard_;
  slot.outcome.flags.Assign(flags);
  slot.outcome.count = count;
  slot.outcome.fieldAndHandOnly = true;
  for (int s = 0; s < SIDE_COUNT; ++s) {
    slot.outcome.fieldAndHandOnly &= flags.deck[s].empty() && flags.grave[s].empty();
  }
}

// The hash only spares most slots the comparison of the whole field.
uint64_t SkillSearchMemo::Hash(const FieldTable& field) {
  static_assert(sizeof(FieldTable) % (2 * sizeof(uint64_t)) == 0, "whole pairs of words");
  // Two lanes folded by xor, then mixed: cheap, and a collision costs only a comparison.
  std::array<uint64_t, sizeof(FieldTable) / sizeof(uint64_t)> w;
  std::memcpy(w.data(), &field, sizeof(FieldTable));
  uint64_t even = 0, odd = 0;
  for (size_t i = 0; i + 1 < w.size(); i += 2) {
    even ^= w[i];
    odd ^= w[i + 1];
  }
  return (even * 0x9E3779B97F4A7C15ull) ^ (odd * 0xC2B2AE3D27D4EB4Full) ^ (odd >> 31);
}

// The slots before the newest, newest first; else the oldest slot's place.
SkillSearchMemo::FieldOutcome& SkillSearchMemo::OlderOrNewOnField(int id, const FieldTable& field) {
  const uint64_t hash = Hash(field);
  for (int age = 2; age <= fieldSize_; ++age) {
    FieldSlot& slot = field_[(fieldNext_ - age + CAPACITY) % CAPACITY];
    if (slot.id == id && slot.hash == hash && SameField(slot.field, field)) return slot.outcome;
  }
  FieldSlot& slot = field_[fieldNext_];
  slot = {id, hash, field, FieldOutcome()};
  fieldNext_ = (fieldNext_ + 1) % CAPACITY;
  if (fieldSize_ < CAPACITY) ++fieldSize_;
  return slot.outcome;
}
