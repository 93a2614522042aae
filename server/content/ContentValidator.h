#pragma once
// Every rule the content must keep for the client to run on it: formats, row ids,
// references, the quest chain, the rank table and the tutorial fixture. The generator, the
// tests and the server at start all run it; the server refuses content with any violation.
#include <string>
#include <vector>

#include "server/content/ContentTable.h"

class ContentValidator {
 public:
  static std::vector<std::string> validate(const ContentTables& tables);
};
