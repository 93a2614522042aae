#include "data/TableWalker.h"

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
  for (int k = 1; k <= n; ++k) {
    one(tableName, std::to_string(k), [&](const std::string& key) { read(key, k); });
  }
}

void TableWalker::keyed(const TableRows& table, const char* tableName, const RowReader& read) {
  for (const auto& row : table) one(tableName, row.first, read);
}

std::vector<int> TableWalker::intFields(const TableRows& table, const std::string& key, const char* prefix,
                                        int count) {
  std::vector<int> values;
  for (int i = 1; i <= count; ++i) values.push_back(Utility::getMasterItemInt(table, key, prefix + std::to_string(i)));
  return values;
}
