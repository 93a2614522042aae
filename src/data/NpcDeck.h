#pragma once
// The computer opponents' decks, one row per opponent.
// The row id is the row's number in the stored table, not a field.
#include <array>
#include <vector>

#include "api/TableRows.h"

class NpcDeck {
 public:
  static constexpr int kValues = 24;

  struct NpcDeck_Data {
    int id = 0;
    std::array<int, kValues> unitId{};
  };

  void init() {}
  void setMasterData(const TableRows& rows);
  // The kValues values of the first row with that id; empty when there is none.
  std::vector<int> getData(int id) const;

  std::vector<NpcDeck_Data> rows;
};
