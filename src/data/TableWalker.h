#pragma once
// Walks the rows of a stored table for a setter. A row whose cells are incomplete is
// logged with the table and the missing cell and skipped, so an incomplete table never
// ends the process (the setters also run on the title's worker thread).
#include <functional>
#include <string>
#include <vector>

#include "api/TableRows.h"

class TableWalker {
 public:
  using RowReader = std::function<void(const std::string& key)>;
  using NumberedRowReader = std::function<void(const std::string& key, int number)>;

  // The rows "1" to "n", n being the table's row count, in that order.
  static void numbered(const TableRows& table, const char* tableName, const NumberedRowReader& read);
  // Every row in the text order of its keys.
  static void keyed(const TableRows& table, const char* tableName, const RowReader& read);
  // One row; answers false when it was skipped.
  static bool one(const char* tableName, const std::string& key, const RowReader& read);

  // The integers of the fields prefix1 .. prefix<count> of one row, in that order.
  static std::vector<int> intFields(const TableRows& table, const std::string& key, const char* prefix, int count);
};
