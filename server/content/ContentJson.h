#pragma once
// Canonical JSON of content tables: compact, rows and fields in byte order, every value a
// string. A master table's text is exactly the answer the server enciphers.
#include <string>

#include "server/content/ContentTable.h"

class ContentJson {
 public:
  static std::string table(const ContentTable& table);
  // One table per line, so a diff of two generations stays readable.
  static std::string tables(const ContentTables& tables);
  // Throws std::runtime_error when the text is not an object of objects of string objects.
  static ContentTables parseTables(const std::string& text);
};
