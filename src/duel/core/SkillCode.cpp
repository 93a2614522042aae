#include "duel/core/SkillCode.h"

namespace {

int16_t field(uint64_t code, int lowBit, int width) {
  return static_cast<int16_t>((code >> lowBit) & ((uint64_t{1} << width) - 1));
}

}  // namespace

bool _SKILL_VALUE::operator==(const _SKILL_VALUE& o) const {
  return targetSide == o.targetSide && targetRelation == o.targetRelation && areaMask == o.areaMask &&
         gradeFilter == o.gradeFilter && colorFilter == o.colorFilter && stateFilter == o.stateFilter &&
         fCost == o.fCost && compareBits == o.compareBits && compareValue == o.compareValue &&
         repeatCount == o.repeatCount && orderPattern == o.orderPattern && effectKind == o.effectKind;
}

bool SkillEntries::operator==(const SkillEntries& o) const {
  if (count_ != o.count_) return false;
  for (size_t i = 0; i < count_; ++i) {
    if (items_[i] != o.items_[i]) return false;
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

SkillEntries SkillCode::DecodeAll(const std::array<uint64_t, 8>& codes, int side) {
  SkillEntries entries;
  for (uint64_t code : codes) {
    if (code != 0) entries.push_back(Decode(code, side));
  }
  return entries;
}
