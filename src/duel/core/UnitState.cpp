/*
 * Builds a unit's starting state from its master row and compares whole states. Grade limits how
 * many attack colours exist, ReleaseGrade how many of them start open, and the decoded skill
 * entries decide whether the unit has a skill at all.
 */
#include "duel/core/UnitState.h"

#include <algorithm>

UnitState UnitState::Make(const DuelUnitRow& row, int side, int releaseGrade, bool skillOpen) {
  UnitState u;
  u.UnitSide = side;
  u.UnitId = row.id;
  u.TargetId = row.targetGroupId;
  u.Grade = row.grade;
  u.State = STATE_ACTIVE;
  u.fAwake = false;
  u.DefColor = row.colorId;
  for (int i = 0; i < 3; ++i) u.AtkColor[i] = i < u.Grade ? row.attackColorId[i] : -1;
  // Held between 1 and the grade: for grade 2, a request of 5 gives 2 and a request of 0 gives 1.
  u.ReleaseGrade = std::max(1, std::min(u.Grade, releaseGrade));
  for (int i = 0; i < 3; ++i) {
    u.AtkOpen[i] = i < u.ReleaseGrade;
    u.AtkNerf[i] = false;
    u.AtkOpenTemp[i] = false;
  }
  u.SkillValue = SkillCode::DecodeAll(row.skillCode, side);
  // Without a nonzero code the row's icon and skillOpen are ignored.
  if (u.SkillValue.empty()) {
    u.SkillType = SKILL_TYPE_NONE;
    u.fSkillOpen = false;
  } else {
    u.SkillType = row.skillIconId;
    u.fSkillOpen = skillOpen;
  }
  u.fSkillNerf = false;
  u.fSkillOpenTemp = false;
  return u;
}

bool UnitState::IsAttack() const { return State == STATE_ACTIVE && OpenStoneCount() > 0; }

bool UnitState::operator==(const UnitState& o) const {
  // Covers all the fields Make sets; a new field must be added here too, or differing states would
  // compare equal.
  return State == o.State && AtkNerf == o.AtkNerf && fSkillNerf == o.fSkillNerf && UnitSide == o.UnitSide &&
         UnitId == o.UnitId && TargetId == o.TargetId && DefColor == o.DefColor && AtkColor == o.AtkColor &&
         AtkOpen == o.AtkOpen && AtkOpenTemp == o.AtkOpenTemp && Grade == o.Grade && ReleaseGrade == o.ReleaseGrade &&
         SkillType == o.SkillType && SkillValue == o.SkillValue && fSkillOpen == o.fSkillOpen &&
         fSkillOpenTemp == o.fSkillOpenTemp && fAwake == o.fAwake;
}
