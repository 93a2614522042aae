/*
 * Rebuilds one row of action weights per opponent from the numbered table; getData copies them out
 * by row id.
 */
#include "data/NpcStatus.h"

#include <algorithm>

#include "data/TableWalker.h"

void NpcStatus::setMasterData(const TableRows& table) {
  rows.clear();
  TableWalker::numbered(table, "master_ai", [&](const std::string& key, int k) {
    // Reads "p1" to "p32"; a missing one skips the whole row.
    const auto values = TableWalker::intFields(table, key, "p", kValues);
    NpcStatus_Data row;
    row.id = k;
    std::copy(values.begin(), values.end(), row.p.begin());
    rows.push_back(row);
  });
}

std::vector<int> NpcStatus::getData(int id) const {
  for (const auto& row : rows) {
    if (row.id == id) return std::vector<int>(row.p.begin(), row.p.end());
  }
  return {};
}
