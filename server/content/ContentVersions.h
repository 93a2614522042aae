#pragma once
// Per master table: a SHA-256 of its canonical JSON and a version that grows by one each
// time the hash changes. The committed file is the memory of past versions, so versions
// only ever grow.
#include <map>
#include <string>

#include "server/content/ContentTable.h"

struct TableVersion {
  std::string hash;
  long long version = 0;
  bool operator==(const TableVersion& o) const { return hash == o.hash && version == o.version; }
};

using Versions = std::map<std::string, TableVersion>;

class ContentVersions {
 public:
  static std::string hashOf(const ContentTable& table);
  // The versions of the 13 masters: unchanged where the hash matches, else previous + 1.
  static Versions update(const ContentTables& tables, const Versions& previous);
  // Empty when every master's hash matches and no version shrank; else what is wrong.
  static std::string check(const ContentTables& tables, const Versions& versions);
  static std::string toJson(const Versions& versions);
  static Versions parse(const std::string& text);  // throws std::runtime_error
};
