#pragma once
// The client's built-in unit table "DataTable/unittable.csv", written from the same unit and
// skill rows the server sends: 37 cells per unit in the unit-master column order, each cell
// followed by a comma, rows joined by LF, no quoting.
#include <string>
#include <vector>

#include "server/content/ContentTable.h"

class UnitCsv {
 public:
  static std::vector<std::vector<std::string>> rows(const ContentTable& units, const ContentTable& skills);
  static std::string write(const ContentTable& units, const ContentTable& skills);
};
