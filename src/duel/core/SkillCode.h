#pragma once
// Skill codes: one packed 64-bit code of the unit master per skill entry. Fields from bit 63
// down, no gaps: side 4, relation 4, area 4, grade 4, colour 8, state 8, cost 4, compare
// bits 3, compare value 5, repeat 4, order 8, effect 8. Note that compare bits and compare
// value share one byte (bits 27-20), so "<1" is 0x81 and ">0" is 0x40.
#include <array>
#include <cstddef>
#include <cstdint>

// One unpacked entry; every field is stored unsigned into a signed 16-bit member.
struct _SKILL_VALUE {
  int16_t targetSide = 0;
  int16_t targetRelation = 0;
  int16_t areaMask = 0;
  int16_t gradeFilter = 0;
  int16_t colorFilter = 0;
  int16_t stateFilter = 0;
  int16_t fCost = 0;
  int16_t compareBits = 0;
  int16_t compareValue = 0;
  int16_t repeatCount = 0;
  int16_t orderPattern = 0;
  int16_t effectKind = 0;

  bool operator==(const _SKILL_VALUE& o) const;
  bool operator!=(const _SKILL_VALUE& o) const { return !(*this == o); }
};

// The entries of one unit, at most one per code column, held inline and packed back into
// their 64-bit layout: every rule step reads the card records, and small records keep the
// computer's hundreds of simulations per decision inside the cache.
class SkillEntries {
 public:
  static constexpr size_t CAPACITY = 8;

  class Iterator {
   public:
    Iterator(const uint64_t* at) : at_(at) {}
    _SKILL_VALUE operator*() const;
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator!=(const Iterator& o) const { return at_ != o.at_; }

   private:
    const uint64_t* at_;
  };

  // Values wider than their field keep only the field's bits.
  void push_back(const _SKILL_VALUE& v);
  void clear() { count_ = 0; }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  _SKILL_VALUE operator[](size_t i) const;
  Iterator begin() const { return Iterator(codes_.data()); }
  Iterator end() const { return Iterator(codes_.data() + count_); }
  bool operator==(const SkillEntries& o) const;

 private:
  std::array<uint64_t, CAPACITY> codes_{};
  uint8_t count_ = 0;
};

class SkillCode {
 public:
  // Unpacks one code for a unit of the given side. targetSide is written from the unit's own
  // point of view (1 own, 2 other) and comes out absolute (1 side 0, 2 side 1); only 1 and 2
  // are mirrored, so an undefined side value never turns into "both sides".
  static _SKILL_VALUE Decode(uint64_t code, int side);
  // The code of an entry as it stands (no mirroring).
  static uint64_t Encode(const _SKILL_VALUE& v);
  // Every non-zero code in column order.
  static SkillEntries DecodeAll(const std::array<uint64_t, 8>& codes, int side);
};
