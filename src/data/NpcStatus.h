#pragma once
// The weights with which the computer opponent rates its possible actions, one row per opponent.
// The row id is the row's number in the stored table, not a field.
#include <array>
#include <vector>

#include "api/TableRows.h"

class NpcStatus {
 public:
  static constexpr int kValues = 32;

  struct NpcStatus_Data {
    int id = 0;
    std::array<int, kValues> p{};
  };

  void init() {}
  void setMasterData(const TableRows& rows);
  // The kValues values of the first row with that id; empty when there is none.
  std::vector<int> getData(int id) const;

  std::vector<NpcStatus_Data> rows;
};
