/*
 * Pins how a 64-bit skill code unpacks into a _SKILL_VALUE and how UnitState::Make builds a unit's
 * starting state from its row. The decoding tests call SkillCode::Decode directly with a side,
 * while the later ones go through Make, which skips zero codes and limits the release grade.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DuelFixture.h"
#include "duel/core/SkillCode.h"
#include "duel/core/UnitState.h"

namespace {

constexpr auto V = fixture::Entry;

TEST(SkillCodeTest, DecodesEveryFieldIncludingTheSharedCompareByte) {
  struct Case {
    uint64_t code;
    _SKILL_VALUE side0;
  };
  // Bits 20 to 27 hold two fields, three bits above five. In 0x1080000018100000 that byte is 0x81,
  // which splits into 4 and 1; in 0x101000001C200000 it is 0xC2, giving 6 and 2. The all-ones row
  // shows the field widths by their limits: 15, 7, 31 and 255.
  const std::vector<Case> cases = {
      {0x2112000000010117ull, V(2, 1, 1, 2, 0, 0, 0, 0, 0, 1, 1, 23)},
      {0x1040000014010018ull, V(1, 0, 4, 0, 0, 0, 1, 2, 0, 1, 0, 24)},    // ">0"
      {0x1080000018100000ull, V(1, 0, 8, 0, 0, 0, 1, 4, 1, 0, 0, 0)},     // "<1"
      {0x2000150012000000ull, V(2, 0, 0, 0, 21, 0, 1, 1, 0, 0, 0, 0)},    // "=0"
      {0x101000001C200000ull, V(1, 0, 1, 0, 0, 0, 1, 6, 2, 0, 0, 0)},     // "<>2"
      {0x2010000900010808ull, V(2, 0, 1, 0, 0, 9, 0, 0, 0, 1, 8, 8)},
      {0x0000000000010014ull, V(0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 20)},
      {0xFFFFFFFFFFFFFFFFull, V(15, 15, 15, 15, 255, 255, 15, 7, 31, 15, 255, 255)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SkillCode::Decode(c.code, 0), c.side0) << std::hex << c.code;
  }
}

TEST(SkillCodeTest, MirrorsOnlyOwnAndOtherForTheComputersSide) {
  const std::vector<std::pair<int, int>> sides = {{0, 0}, {1, 2}, {2, 1}, {3, 3}, {15, 15}};
  for (const auto& [written, side1] : sides) {
    // The side sits in the top four bits; the cast comes first because shifting a plain int by 60
    // would be undefined.
    const uint64_t code = (uint64_t(written) << 60) | 0x0000000000010018ull;
    EXPECT_EQ(SkillCode::Decode(code, 0).targetSide, written);
    EXPECT_EQ(SkillCode::Decode(code, 1).targetSide, side1) << written;
  }
  EXPECT_EQ(SkillCode::Decode(0x2112000000010117ull, 1), V(1, 1, 1, 2, 0, 0, 0, 0, 0, 1, 1, 23));
}

TEST(SkillCodeTest, ZeroCodesAreSkippedAndAllZeroMeansNoSkill) {
  DuelUnitRow row;
  row.id = 7;
  row.grade = 2;
  row.skillIconId = 3;
  // The nonzero codes at indexes 1 and 3 become entries 0 and 1, so no gaps are kept. The second
  // has an empty upper half and must still count.
  row.skillCode = {0, 0x2010000000010018ull, 0, 0x00000000FFFFFFFFull, 0, 0, 0, 0};
  const UnitState u = UnitState::Make(row, 0, 1, true);
  ASSERT_EQ(u.SkillValue.size(), 2u);
  EXPECT_EQ(u.SkillValue[0].effectKind, 24);
  // Only the lower half set: a valid entry aimed at both sides, every area.
  EXPECT_EQ(u.SkillValue[1], V(0, 0, 0, 0, 0, 0, 15, 7, 31, 15, 255, 255));
  EXPECT_EQ(u.SkillType, 3);
  EXPECT_TRUE(u.fSkillOpen);

  row.skillCode = {};
  const UnitState none = UnitState::Make(row, 1, 3, true);
  EXPECT_TRUE(none.SkillValue.empty());
  // The row still has icon 3, but without any skill the type falls back to 0.
  EXPECT_EQ(none.SkillType, 0);
  EXPECT_FALSE(none.fSkillOpen);
}

TEST(UnitStateTest, FillsStonesAndClampsTheReleaseGrade) {
  DuelUnitRow row;
  row.id = 4;
  row.colorId = 2;
  row.grade = 2;
  row.attackColorId = {1, 4, 3};
  row.targetGroupId = 9;
  struct Case {
    int release;
    int expected;
  };
  // The release value is held between 1 and the row's grade of 2, so -3 becomes 1 and 5 becomes 2.
  for (const Case& c : std::vector<Case>{{0, 1}, {-3, 1}, {1, 1}, {2, 2}, {5, 2}}) {
    const UnitState u = UnitState::Make(row, 1, c.release, false);
    EXPECT_EQ(u.ReleaseGrade, c.expected);
    EXPECT_EQ(u.AtkOpen, (std::array<bool, 3>{true, c.expected > 1, false}));
  }
  const UnitState u = UnitState::Make(row, 1, 2, false);
  // The row names three colours, but grade 2 fills only two stones and the third reads -1.
  EXPECT_EQ(u.AtkColor, (std::array<int, 3>{1, 4, -1}));
  EXPECT_EQ(u.State, UnitState::STATE_ACTIVE);
  EXPECT_EQ(u.UnitSide, 1);
  EXPECT_EQ(u.TargetId, 9);
  EXPECT_TRUE(u.IsAttack());
  UnitState sealed = u;
  // Covers both stones that grade 2 provides, leaving none to attack with.
  sealed.AtkNerf = {true, true, false};
  EXPECT_FALSE(sealed.IsAttack());
  UnitState disabled = u;
  disabled.State = UnitState::STATE_DISABLED;
  EXPECT_FALSE(disabled.IsAttack());
}

}  // namespace
