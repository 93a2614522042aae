#include "duel/core/FieldSearchMemo.h"

#include <cstring>

// The hash only spares most slots the comparison of the whole key.
uint32_t FieldSearchMemo::Hash(const Key& key) {
  uint32_t h = 2166136261u;
  for (int32_t word : key) h = (h ^ static_cast<uint32_t>(word)) * 16777619u;
  return h;
}

const FieldSearchMemo::Outcome* FieldSearchMemo::Find(const Key& key, const FieldTable& field) const {
  const uint32_t hash = Hash(key);
  // Newest first: a search is mostly asked again on the board it was just made on.
  for (int age = 1; age <= size_; ++age) {
    const Slot& slot = slots_[(next_ - age + CAPACITY) % CAPACITY];
    // The tables are plain ints: one block comparison each, not element by element.
    if (slot.hash == hash && std::memcmp(&slot.key, &key, sizeof key) == 0 &&
        std::memcmp(&slot.field, &field, sizeof field) == 0) {
      return &slot.outcome;
    }
  }
  return nullptr;
}

void FieldSearchMemo::Store(const Key& key, const FieldTable& field, const Outcome& outcome) {
  Slot& slot = slots_[next_];
  slot = {Hash(key), key, field, outcome};
  next_ = (next_ + 1) % CAPACITY;
  if (size_ < CAPACITY) ++size_;
}
