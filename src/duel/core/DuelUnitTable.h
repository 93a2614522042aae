#pragma once
// Unit rows by unit id. Like the unit master, an id without a row answers the first row;
// an empty table answers a plain grade-1 fire row so that no lookup ever fails.
#include <vector>

#include "duel/core/DuelUnitRow.h"

class DuelUnitTable {
 public:
  DuelUnitTable() = default;
  explicit DuelUnitTable(std::vector<DuelUnitRow> rows) : rows_(std::move(rows)) {}

  void Add(const DuelUnitRow& row) { rows_.push_back(row); }
  const DuelUnitRow& Find(int unitId) const;
  const std::vector<DuelUnitRow>& Rows() const { return rows_; }

 private:
  std::vector<DuelUnitRow> rows_;
};
