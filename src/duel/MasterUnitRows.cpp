/*
 * Copies the fields that the duel's rules read out of the unit master, three attack colours and
 * eight skill codes included, and adds one row per unit in the master's order.
 */
#include "duel/MasterUnitRows.h"

DuelUnitRow MasterUnitRows::row(const UnitData::UnitStatus2& status) {
  DuelUnitRow row;
  row.id = status.id;
  row.colorId = status.colorId;
  row.grade = status.grade;
  for (int i = 0; i < 3; ++i) row.attackColorId[i] = status.attackColorId[i];
  row.targetGroupId = status.targetGroupId;
  row.skillIconId = status.skillIconId;
  for (int i = 0; i < 8; ++i) row.skillCode[i] = status.skillCode[i];
  return row;
}

DuelUnitTable MasterUnitRows::table(const UnitData& units) {
  DuelUnitTable table;
  for (const UnitData::UnitStatus2& status : units.unitTable) table.Add(row(status));
  return table;
}
