/*
 * Converts skill entries between packed 64-bit codes and unpacked fields. Mirroring of the target
 * side happens once, when a unit's codes are decoded for its side; the entries are then packed
 * again in absolute form and unpacked on each read. Decode and Encode must therefore agree on
 * every bit position and width.
 */
#include "duel/core/SkillCode.h"

namespace {

int16_t field(uint64_t code, int lowBit, int width) {
  // With compare byte 0x81 in bits 27-20, the 3 bits from 25 give 4 and the 5 bits from 20 give 1.
  return static_cast<int16_t>((code >> lowBit) & ((uint64_t{1} << width) - 1));
}

uint64_t pack(int16_t value, int lowBit, int width) {
  // The mask keeps an oversized value out of neighbouring fields: -1 in a 4-bit field becomes 15.
  return (static_cast<uint64_t>(static_cast<uint16_t>(value)) & ((uint64_t{1} << width) - 1)) << lowBit;
}

}  // namespace

bool _SKILL_VALUE::operator==(const _SKILL_VALUE& o) const {
  return targetSide == o.targetSide && targetRelation == o.targetRelation && areaMask == o.areaMask &&
         gradeFilter == o.gradeFilter && colorFilter == o.colorFilter && stateFilter == o.stateFilter &&
         fCost == o.fCost && compareBits == o.compareBits && compareValue == o.compareValue &&
         repeatCount == o.repeatCount && orderPattern == o.orderPattern && effectKind == o.effectKind;
}

// Side 0 because the stored code is already absolute; passing side 1 would swap 1 and 2 a second
// time.
_SKILL_VALUE SkillEntries::Iterator::operator*() const { return SkillCode::Decode(*at_, 0); }

void SkillEntries::push_back(const _SKILL_VALUE& v) {
  // A ninth entry is dropped silently.
  if (count_ < CAPACITY) codes_[count_++] = SkillCode::Encode(v);
}

_SKILL_VALUE SkillEntries::operator[](size_t i) const { return SkillCode::Decode(codes_[i], 0); }

bool SkillEntries::operator==(const SkillEntries& o) const {
  if (count_ != o.count_) return false;
  // Only the first count_ codes count, since clear() leaves old ones behind.
  for (size_t i = 0; i < count_; ++i) {
    if (codes_[i] != o.codes_[i]) return false;
  }
  return true;
}

_SKILL_VALUE SkillCode::Decode(uint64_t code, int side) {
  _SKILL_VALUE v;
  v.targetSide = field(code, 60, 4);
  v.targetRelation = field(code, 56, 4);
  v.areaMask = field(code, 52, 4);
  v.gradeFilter = field(code, 48, 4);
  v.colorFilter = field(code, 40, 8);
  v.stateFilter = field(code, 32, 8);
  v.fCost = field(code, 28, 4);
  v.compareBits = field(code, 25, 3);
  v.compareValue = field(code, 20, 5);
  v.repeatCount = field(code, 16, 4);
  v.orderPattern = field(code, 8, 8);
  v.effectKind = field(code, 0, 8);
  if (side == 1 && (v.targetSide == 1 || v.targetSide == 2)) v.targetSide = static_cast<int16_t>(3 - v.targetSide);
  return v;
}

uint64_t SkillCode::Encode(const _SKILL_VALUE& v) {
  return pack(v.targetSide, 60, 4) | pack(v.targetRelation, 56, 4) | pack(v.areaMask, 52, 4) |
         pack(v.gradeFilter, 48, 4) | pack(v.colorFilter, 40, 8) | pack(v.stateFilter, 32, 8) |
         pack(v.fCost, 28, 4) | pack(v.compareBits, 25, 3) | pack(v.compareValue, 20, 5) |
         pack(v.repeatCount, 16, 4) | pack(v.orderPattern, 8, 8) | pack(v.effectKind, 0, 8);
}

SkillEntries SkillCode::DecodeAll(const std::array<uint64_t, 8>& codes, int side) {
  SkillEntries entries;
  for (uint64_t code : codes) {
    // Empty columns close up, so an entry's index can be lower than its column: codes A, 0, B
    // become entries 0 and 1.
    if (code != 0) entries.push_back(Decode(code, side));
  }
  return entries;
}
