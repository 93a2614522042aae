/*
 * Runs a caller's reader over table rows so that a MissingCell costs only its own row: one catches
 * and logs it, and numbered and keyed send each row through one. intFields does not catch, so a
 * missing field skips the row of the reader that called it.
 */
#include "data/TableWalker.h"

#include <cstring>

#include "data/MissingCell.h"
#include "data/Utility.h"
#include "engine/base/Log.h"

bool TableWalker::one(const char* tableName, const std::string& key, const RowReader& read) {
  try {
    read(key);
    return true;
  } catch (const MissingCell& e) {
    engine::log("%s: row \"%s\" skipped, no cell \"%s\" / \"%s\"", tableName, key.c_str(), e.row().c_str(),
                e.column().c_str());
    return false;
  }
}

void TableWalker::numbered(const TableRows& table, const char* tableName, const NumberedRowReader& read) {
  const int n = static_cast<int>(table.size());
  // Numbers come from the row count, so keys must run from 1 without gaps: with keys 1, 2 and 4,
  // row 4 is not reached.
  for (int k = 1; k <= n; ++k) {
    one(tableName, std::to_string(k), [&](const std::string& key) { read(key, k); });
  }
}

void TableWalker::keyed(const TableRows& table, const char* tableName, const RowReader& read) {
  for (const auto& row : table) one(tableName, row.first, read);
}

std::vector<int> TableWalker::intFields(const TableRows& table, const std::string& key, const char* prefix,
                                        int count) {
  // The row is found once, and one text holds each field's name in turn.
  std::vector<int> values;
  if (count <= 0) return values;
  values.reserve(count);
  const std::size_t prefixLength = std::strlen(prefix);
  std::string field = std::string(prefix) + "1";
  const auto& row = Utility::masterRow(table, key, field);
  for (int i = 1; i <= count; ++i) {
    // Replaces everything after the prefix, so "p9" becomes "p10".
    field.replace(prefixLength, std::string::npos, std::to_string(i));
    values.push_back(static_cast<int>(Utility::decimalValue(Utility::masterCell(row, key, field))));
  }
  return values;
}
