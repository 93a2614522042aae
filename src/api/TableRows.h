#pragma once
// One stored server table as the readers hand it out: row id -> field name -> value text.
// Rows are ordered by row id compared as text ("10" comes before "2").
#include <map>
#include <string>

using TableRows = std::map<std::string, std::map<std::string, std::string>>;
