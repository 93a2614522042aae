/*
 * Looks up unit rows by scanning in order; the first duplicate id wins.
 */
#include "duel/core/DuelUnitTable.h"

const DuelUnitRow& DuelUnitTable::Find(int unitId) const {
  static const DuelUnitRow kEmpty{};
  for (const DuelUnitRow& row : rows_) {
    if (row.id == unitId) return row;
  }
  return rows_.empty() ? kEmpty : rows_.front();
}
