#pragma once
// The unit master's rows in the form the duel's rules read.
#include "data/UnitData.h"
#include "duel/core/DuelUnitRow.h"
#include "duel/core/DuelUnitTable.h"

class MasterUnitRows {
 public:
  static DuelUnitRow row(const UnitData::UnitStatus2& status);
  static DuelUnitTable table(const UnitData& units);
};
