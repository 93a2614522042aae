/*
 * Loads numbered tables of NPC decks and weights and checks how rows and their cells are found
 * again. Rows are read from "1" up to the row count, and a row that lacks a cell is dropped with a
 * log line. The surviving rows keep their own numbers, so getData has to go by id and not by
 * position.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/NpcDeck.h"
#include "data/NpcStatus.h"
#include "engine/base/LogCapture.h"

namespace {

Row numberedFields(const std::string& prefix, int count, int base) {
  Row row = {{"name", "npc"}};
  // Each value is base plus the field number, so it tells which row and field it came from: base
  // 200 gives 201 to 224.
  for (int i = 1; i <= count; ++i) row[prefix + std::to_string(i)] = std::to_string(base + i);
  return row;
}

}  // namespace

TEST(NpcTables, RowsAreNumberedByTheirPositionInTheTable) {
  NpcDeck decks;
  decks.setMasterData(numberedRows({numberedFields("unit_id_", 24, 0), numberedFields("unit_id_", 24, 100),
                                    numberedFields("unit_id_", 24, 200)}));
  ASSERT_EQ(decks.rows.size(), 3u);
  EXPECT_EQ(decks.rows[2].id, 3);
  const auto third = decks.getData(3);
  ASSERT_EQ(third.size(), 24u);
  EXPECT_EQ(third.front(), 201);
  EXPECT_EQ(third.back(), 224);
  EXPECT_TRUE(decks.getData(4).empty());

  NpcStatus weights;
  weights.setMasterData(numberedRows({numberedFields("p", 32, 10)}));
  const auto first = weights.getData(1);
  ASSERT_EQ(first.size(), 32u);
  // Index 16 is the field p17, hence 10 + 17.
  EXPECT_EQ(first[16], 27);
  EXPECT_TRUE(weights.getData(0).empty());
}

TEST(NpcTables, AnIncompleteRowIsSkippedAndTheRestKept) {
  TableRows table = numberedRows({numberedFields("p", 32, 0), numberedFields("p", 32, 0), numberedFields("p", 32, 0)});
  table["2"].erase("p17");
  engine::LogCapture log;
  NpcStatus weights;
  weights.setMasterData(table);
  ASSERT_EQ(weights.rows.size(), 2u);
  // Row 3 now sits at index 1 but keeps id 3, and asking for 2 must not return it.
  EXPECT_EQ(weights.rows[1].id, 3);
  EXPECT_TRUE(weights.getData(2).empty());
  EXPECT_TRUE(log.contains("master_ai: row \"2\" skipped, no cell \"2\" / \"p17\""));
}

TEST(NpcTables, RowNumbersWithAGapReadOnlyUpToTheRowCount) {
  TableRows table = {{"1", numberedFields("unit_id_", 24, 0)}, {"3", numberedFields("unit_id_", 24, 0)}};
  NpcDeck decks;
  decks.setMasterData(table);  // reads "1" and "2": "2" is missing, "3" is never read
  ASSERT_EQ(decks.rows.size(), 1u);
  EXPECT_EQ(decks.rows[0].id, 1);
}
