#pragma once
// The columns of one unit-master row that the duel's rules read. The scene side fills these
// from the game data; the core never reads the game data itself.
#include <array>
#include <cstdint>

struct DuelUnitRow {
  int id = 0;
  int colorId = 1;
  int grade = 1;
  std::array<int, 3> attackColorId{1, 1, 1};
  int targetGroupId = 0;
  int skillIconId = 0;
  std::array<uint64_t, 8> skillCode{};
};
