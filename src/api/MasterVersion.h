#pragma once
// The version row of the master tables: which masters a newer row asks for.
#include <map>
#include <string>
#include <vector>

class MasterVersion {
 public:
  using Row = std::map<std::string, std::string>;

  // The fields of latest, in name order, that current lacks or holds with a
  // lower number (both read as atoi reads them).
  static std::vector<std::string> changedFields(const Row& current, const Row& latest);
  // "unit_updated" -> "getUnitMaster"; empty for an unknown field.
  static std::string apiNameOf(const std::string& field);
  // The thirteen master getters, in the order of their codes.
  static const std::vector<std::string>& masterApiNames();
};
