/*
 * Rebuilds the opponents' deck rows from the stored table and finds a deck by id with a linear
 * search.
 */
#include "data/NpcDeck.h"

#include <algorithm>

#include "data/TableWalker.h"

void NpcDeck::setMasterData(const TableRows& table) {
  rows.clear();
  TableWalker::numbered(table, "npc_units", [&](const std::string& key, int k) {
    const auto values = TableWalker::intFields(table, key, "unit_id_", kValues);
    NpcDeck_Data row;
    row.id = k;
    // intFields returns kValues values or throws, so the copy fills unitId exactly.
    std::copy(values.begin(), values.end(), row.unitId.begin());
    rows.push_back(row);
  });
}

std::vector<int> NpcDeck::getData(int id) const {
  for (const auto& row : rows) {
    if (row.id == id) return std::vector<int>(row.unitId.begin(), row.unitId.end());
  }
  return {};
}
