#include "duel/core/SkillSearchMemo.h"

#include <cstring>

namespace {

// Keys and tables are plain ints: one block comparison each, not element by element.
template <class T>
bool Same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void SkillSearchMemo::Clear(int computerSide) {
  onStart_ = false;
  unchangedSide_ = computerSide == NO_SIDE ? NO_SIDE : 1 - computerSide;
  start_.size = start_.next = 0;
  decision_.size = decision_.next = 0;
  fieldSize_ = fieldNext_ = 0;
}

void SkillSearchMemo::NewStartBoard() {
  onStart_ = true;
  start_.size = start_.next = 0;
}

// The hash only spares most slots the comparison of the whole key and field; it reads the
// words of any table of plain ints.
template <class Words>
uint64_t SkillSearchMemo::Hash(const Words& words) {
  static_assert(sizeof(Words) % (2 * sizeof(uint64_t)) == 0, "whole pairs of words");
  // Two lanes folded by xor, then mixed: cheap, and a collision costs only a comparison.
  std::array<uint64_t, sizeof(Words) / sizeof(uint64_t)> w;
  std::memcpy(w.data(), &words, sizeof(Words));
  uint64_t even = 0, odd = 0;
  for (size_t i = 0; i + 1 < w.size(); i += 2) {
    even ^= w[i];
    odd ^= w[i + 1];
  }
  return (even * 0x9E3779B97F4A7C15ull) ^ (odd * 0xC2B2AE3D27D4EB4Full) ^ (odd >> 31);
}

template <class Slot, class Matches>
const Slot* SkillSearchMemo::Newest(const std::array<Slot, CAPACITY>& slots, int size, int next, Matches&& matches) {
  for (int age = 1; age <= size; ++age) {
    const Slot& slot = slots[(next - age + CAPACITY) % CAPACITY];
    if (matches(slot)) return &slot;
  }
  return nullptr;
}

// A start board holds the searches of a few skills only: their keys, which differ in their
// first words mostly, are compared as they are.
const SkillSearchMemo::StartOutcome* SkillSearchMemo::FindOnStartBoard(const Key& key) const {
  const StartOutcome* known = start_.Find(key);
  return known ? known : decision_.Find(key);
}

void SkillSearchMemo::StoreOnStartBoard(const Key& key, const TargetFlags& flags, int count, int sideRead) {
  (sideRead != NO_SIDE && sideRead == unchangedSide_ ? decision_ : start_).Store(key, flags, count);
}

const SkillSearchMemo::StartOutcome* SkillSearchMemo::StartRing::Find(const Key& key) const {
  const StartSlot* slot = Newest(slots, size, next, [&](const StartSlot& s) { return s.key == key; });
  return slot ? &slot->outcome : nullptr;
}

void SkillSearchMemo::StartRing::Store(const Key& key, const TargetFlags& flags, int count) {
  StartSlot& slot = slots[next];
  slot.key = key;
  slot.outcome.flags.Assign(flags);
  slot.outcome.count = count;
  next = (next + 1) % CAPACITY;
  if (size < CAPACITY) ++size;
}

// The search just made is mostly the one asked again (a skill's repetitions, the next
// simulation from the same board), so the newest slot is tried before anything is hashed.
const SkillSearchMemo::FieldOutcome* SkillSearchMemo::FindOnField(const Key& key, const FieldTable& field) const {
  if (fieldSize_ == 0) return nullptr;
  const FieldSlot& newest = field_[(fieldNext_ - 1 + CAPACITY) % CAPACITY];
  if (Same(newest.key, key) && Same(newest.field, field)) return &newest.outcome;
  const uint64_t hash = Hash(key) ^ Hash(field);
  const FieldSlot* slot = Newest(field_, fieldSize_, fieldNext_, [&](const FieldSlot& s) {
    return s.hash == hash && Same(s.key, key) && Same(s.field, field);
  });
  return slot ? &slot->outcome : nullptr;
}

void SkillSearchMemo::StoreOnField(const Key& key, const FieldTable& field, const FieldOutcome& outcome) {
  field_[fieldNext_] = {Hash(key) ^ Hash(field), key, field, outcome};
  fieldNext_ = (fieldNext_ + 1) % CAPACITY;
  if (fieldSize_ < CAPACITY) ++fieldSize_;
}
