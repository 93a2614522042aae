#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/gfx/DrawList.h"

namespace engine {
namespace {

// Lists of many commands on few z values: the sort keeps tree order among equals, as a stable
// sort of the commands does. The command's x corner carries its tree position.
TEST(DrawList, SortByGlobalZKeepsTreeOrderAmongEqualZ) {
  struct Case {
    int count, levels;
  };
  std::mt19937 random(5);
  for (Case c : {Case{0, 1}, Case{1, 1}, Case{200, 1}, Case{200, 3}, Case{5000, 7}, Case{5000, 5000}}) {
    DrawList list;
    std::vector<DrawCommand> expected;
    for (int i = 0; i < c.count; ++i) {
      DrawCommand command;
      command.globalZ = float(int(random() % uint32_t(c.levels)) - c.levels / 2);
      command.corners[0].x = float(i);
      expected.push_back(command);
      list.add(command);
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const DrawCommand& a, const DrawCommand& b) { return a.globalZ < b.globalZ; });
    list.sortByGlobalZ();
    ASSERT_EQ(list.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(list.commands()[i].corners[0].x, expected[i].corners[0].x) << c.count << " on " << c.levels;
    }
  }
}

}  // namespace
}  // namespace engine
