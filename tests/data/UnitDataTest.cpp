/*
 * Fills unit tables from each source, namely placeholders, CSV text, a local file and master
 * tables, and checks the converted fields, the rejected rows and the lookups. A CSV row is a run
 * of 37 cells in fixed column order, while a master row is found by column name and takes its
 * skill codes from a second table. Both paths end in unitTable, which a load replaces only when it
 * yields at least one row. Lookups go by unit id and fall back to the first row, or to a fixed
 * default row when the table is empty.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/UnitData.h"
#include "engine/TempDir.h"
#include "engine/base/LogCapture.h"
#include "engine/platform/Files.h"

using Cells = std::vector<std::string>;

namespace {

// 37 cells of one unit in the column order of the unit master.
Cells unitCells(int id, const std::string& name) {
  // Columns 0 to 11, from the id to the skill icon. The counts of the four groups must keep adding
  // up to 37 (12 + 6 + 8 + 11), since a row of another length is refused.
  Cells c = {std::to_string(id), "2", "3", "1", "2", "4", name, "7", "artist", "a <skill> unit", "book text", "5"};
  c.insert(c.end(), 6, "0");
  // Columns 18 to 25 are the eight skill codes, read as hex with or without the 0x prefix.
  c.insert(c.end(), {"0x1F", "ab", "0", "0", "0", "0", "0", "0"});
  // Columns 26 to 36, from rarity to tradeGoldPrice. The 1.5 is the one fractional cell.
  c.insert(c.end(), {"9", "8", "300", "40", "500", "1.5", "600", "12", "700", "0", "800"});
  return c;
}

// Puts a comma after the last cell too, because the loader counts a cell only once its comma has
// been read.
std::string csvRow(const Cells& cells) {
  std::string text;
  for (const auto& c : cells) text += c + ",";
  return text;
}

}  // namespace

TEST(UnitData, InitBuildsPlaceholdersWhenThereIsNoLocalTable) {
  engine::LogCapture log;
  UnitData units;
  units.init();
  // The placeholder ids run from 0 to 135, so here a row's index equals its id.
  ASSERT_EQ(units.unitTable.size(), 136u);
  const auto& row = units.unitTable[135];
  EXPECT_EQ(row.id, 135);
  EXPECT_EQ(row.name, "character135");
  EXPECT_EQ(row.author, "illust135");
  EXPECT_EQ(row.description, "ch_desc135");
  EXPECT_EQ(row.book, "skill135");
  EXPECT_EQ(row.colorId, 1);
  EXPECT_EQ(row.grade, 1);
  EXPECT_EQ(row.attackColorId[2], 1);
  EXPECT_EQ(row.skillIconId, 0);
  EXPECT_EQ(row.skillCode[0], 0u);
  EXPECT_TRUE(log.contains("@152:No File!"));
}

TEST(UnitData, TestDataLoadsTheLocalTableFromTheSearchPaths) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() + "DataTable");
  // The stream is a temporary that closes at the end of the statement, so the whole file is on
  // disk before init looks for it.
  std::ofstream(dir.path() + "DataTable/unittable.csv") << csvRow(unitCells(1, "一")) << "\n"
                                                         << csvRow(unitCells(2, "二"));
  auto& files = engine::Files::shared();
  const auto saved = files.searchPaths();
  files.setSearchPaths({dir.path()});
  UnitData units;
  units.init();
  // The search paths are shared by the whole process. They are put back before the first ASSERT,
  // which would leave the function and skip the restoring.
  files.setSearchPaths(saved);
  ASSERT_EQ(units.unitTable.size(), 2u);
  EXPECT_EQ(units.getName(2), "二");
}

TEST(UnitData, CsvCellsConvertByColumn) {
  UnitData units;
  units.loadCsvText(csvRow(unitCells(42, " spaced name ")));
  ASSERT_EQ(units.unitTable.size(), 1u);
  const auto& r = units.unitTable[0];
  EXPECT_EQ(r.id, 42);
  EXPECT_EQ(r.colorId, 2);
  EXPECT_EQ(r.grade, 3);
  EXPECT_EQ(r.attackColorId[0], 1);
  EXPECT_EQ(r.attackColorId[2], 4);
  EXPECT_EQ(r.name, " spaced name ");  // text cells verbatim
  EXPECT_EQ(r.targetGroupId, 7);
  EXPECT_EQ(r.author, "artist");
  EXPECT_EQ(r.description, "a <skill> unit");
  EXPECT_EQ(r.book, "book text");
  EXPECT_EQ(r.skillIconId, 5);
  EXPECT_EQ(r.skillCode[0], 0x1Fu);
  EXPECT_EQ(r.skillCode[1], 0xABu);
  EXPECT_EQ(r.rarity, 9);
  EXPECT_EQ(r.rarity2, 8);
  EXPECT_EQ(r.goldPrice, 300);
  EXPECT_EQ(r.expPrice, 40);
  EXPECT_EQ(r.maxExp, 500);
  EXPECT_FLOAT_EQ(r.synGoldPrice, 1.5f);
  EXPECT_EQ(r.prgGoldPrice, 600);
  EXPECT_EQ(r.openSkillUnitId, 12);
  EXPECT_EQ(r.openSkillGoldPrice, 700);
  EXPECT_EQ(r.tradeRarity, 0);
  EXPECT_EQ(r.tradeGoldPrice, 800);
}

TEST(UnitData, CellsAreTruncatedToTheFieldWidth) {
  UnitData::UnitStatus2 row;
  UnitData::setData(row, 2, "300");     // uint8
  UnitData::setData(row, 28, "70000");  // uint16
  UnitData::setData(row, 0, "\n 17");   // leading line break and blank skipped
  // Column 36 is the last one, so 37 is the first index past the end and must change nothing.
  UnitData::setData(row, 37, "5");      // no such column
  // 300 leaves 44 in one byte, and 70000 leaves 4464 in two.
  EXPECT_EQ(row.grade, 300 % 256);
  EXPECT_EQ(row.goldPrice, 70000 % 65536);
  EXPECT_EQ(row.id, 17);
}

TEST(UnitData, CsvRowsNeedAll37CellsEachFollowedByAComma) {
  UnitData units;
  const std::string two = csvRow(unitCells(1, "a")) + "\r\n" + csvRow(unitCells(2, "b"));
  // The partial row follows row 2 on the same line, and row 2 still loads. Rows are therefore cut
  // by cell count, not by line breaks; the break before row 2 ends up in its id cell, where number
  // parsing skips it.
  units.loadCsvText(two + "3,1,1,");  // a trailing partial row
  ASSERT_EQ(units.unitTable.size(), 2u);
  EXPECT_EQ(units.unitTable[1].id, 2);

  Cells last = unitCells(3, "c");
  std::string noFinalComma = csvRow(last);
  noFinalComma.pop_back();  // the 37th cell is not followed by a comma
  units.loadCsvText(two + noFinalComma);
  // Still two rows and not four: a load that yields rows replaces the table, it does not append to
  // it.
  EXPECT_EQ(units.unitTable.size(), 2u);
}

TEST(UnitData, ASourceWithoutRowsKeepsTheCurrentTable) {
  UnitData units;
  units.init();
  // Three cells make no full row, so the 136 placeholders from init must survive.
  units.loadCsvText("1,2,3,");
  EXPECT_EQ(units.unitTable.size(), 136u);
  units.setMasterData({}, {});
  EXPECT_EQ(units.unitTable.size(), 136u);
}

TEST(UnitData, AddUnitTableTakesExactly37Cells) {
  UnitData units;
  Cells cells = unitCells(5, "x");
  // One cell short, with 36 cells: the row is refused and nothing is stored.
  units.addUnitTable(Cells(cells.begin(), cells.end() - 1));
  EXPECT_TRUE(units.unitTable.empty());
  units.addUnitTable(cells);
  EXPECT_EQ(units.unitTable.size(), 1u);
}

namespace {

// Cells are found by column name here, so their order is free. There is no trade rarity cell, and
// the built row is expected to hold 0 in that field.
TableRows::mapped_type unitRow(const std::string& name, const std::string& skillId) {
  return {{"name", name}, {"color_id", "3"}, {"grade", "2"}, {"attack_color_id_1", "1"},
          {"attack_color_id_2", "2"}, {"attack_color_id_3", "0"}, {"target_group_id", "4"},
          {"author", "au"}, {"description", "de"}, {"book", "bo"}, {"skill_icon_id", "6"},
          {"skill_id", skillId}, {"rarity", "7"}, {"rarity2", "8"}, {"gold_price", "100"},
          {"exp_price", "20"}, {"max_exp", "300"}, {"syn_gold_price", "2.5"}, {"prg_gold_price", "400"},
          {"open_skill_unit_id", "9"}, {"open_skill_gold_price", "500"}, {"trade_gold_price", "600"},
          {"target_unit_id", "77"}, {"event_id", "1"}, {"trade_unit_id", "2"}};
}

TableRows skillTable() {
  TableRows skills;
  // Gives skill 3 the codes 0x1F, 0x2F and so on up to 0x8F, so that a swapped or shifted slot
  // shows up.
  for (int p = 1; p <= 8; ++p) skills["3"]["p" + std::to_string(p)] = "0x" + std::to_string(p) + "F";
  return skills;
}

}  // namespace

TEST(UnitData, SetMasterDataBuildsRowsInTheTextOrderOfTheIds) {
  UnitData units;
  // As text "10" sorts before "9", so unit 10 comes first. Rows must therefore be searched by id,
  // not taken to be in numeric order.
  const TableRows masters = {{"9", unitRow("nine", "3")}, {"10", unitRow("ten", "0")}};
  units.setMasterData(masters, skillTable());
  ASSERT_EQ(units.unitTable.size(), 2u);
  const auto& ten = units.unitTable[0];
  const auto& nine = units.unitTable[1];
  EXPECT_EQ(ten.id, 10);
  EXPECT_EQ(nine.id, 9);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(ten.skillCode[i], 0u);  // skill id "0": the skill table is not read
    // Slot i holds p(i+1): for i = 0 that is 16 + 15 = 0x1F, for i = 7 it is 128 + 15 = 0x8F.
    EXPECT_EQ(nine.skillCode[i], static_cast<uint64_t>((i + 1) * 16 + 15));
  }
  EXPECT_EQ(nine.name, "nine");
  EXPECT_EQ(nine.colorId, 3);
  EXPECT_EQ(nine.attackColorId[1], 2);
  EXPECT_EQ(nine.targetGroupId, 4);
  EXPECT_EQ(nine.skillIconId, 6);
  EXPECT_EQ(nine.reserved[5], 0);
  EXPECT_EQ(nine.rarity2, 8);
  EXPECT_FLOAT_EQ(nine.synGoldPrice, 2.5f);
  EXPECT_EQ(nine.openSkillGoldPrice, 500);
  EXPECT_EQ(nine.tradeRarity, 0);
  EXPECT_EQ(nine.tradeGoldPrice, 600);
}

TEST(UnitData, SetMasterDataSkipsIncompleteRows) {
  UnitData units;
  // Unit 2 asks for skill 5, which the skill table lacks, and unit 3 loses its name below. Each
  // fault costs only its own row, and the log names the first cell that was not found, even when
  // it belongs to the skill table.
  TableRows masters = {{"1", unitRow("ok", "0")}, {"2", unitRow("no skill row", "5")}, {"3", unitRow("no name", "0")}};
  masters["3"].erase("name");
  engine::LogCapture log;
  units.setMasterData(masters, skillTable());
  ASSERT_EQ(units.unitTable.size(), 1u);
  EXPECT_EQ(units.unitTable[0].name, "ok");
  EXPECT_TRUE(log.contains("master_units: row \"3\" skipped, no cell \"3\" / \"name\""));
  EXPECT_TRUE(log.contains("master_units: row \"2\" skipped, no cell \"5\" / \"p1\""));
}

TEST(UnitData, HexToUlliReadsHexDigitsAndSkipsTheRest) {
  // Removing "0x" as a pair matters: if only the x were skipped, "a0x1" would keep the zero and
  // read as 0xA01.
  const std::vector<std::pair<std::string, uint64_t>> cases = {
      {"1f", 0x1F}, {"0x1F", 0x1F}, {"0X1f", 0x1F}, {"1g-2", 0x12}, {"", 0},
      {"a0x1", 0xA1},                                     // "0x" is removed wherever it stands
      {"11234567890abcdef", 0x1234567890ABCDEFull},        // a 17th digit shifts out the top
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(UnitData::HexToUlli(text), value) << text;
}

TEST(UnitData, LookupsOfAnUnknownIdAnswerTheFirstRow) {
  UnitData units;
  units.init();
  // With the first row gone, index and id differ by one, so id 7 must answer index 6. Index 0 is
  // also the answer for an unknown id and does not prove a match.
  units.unitTable.erase(units.unitTable.begin());  // ids 1..135 now
  EXPECT_EQ(units.SearchNum(7), 6);
  EXPECT_EQ(units.SearchNum(999), 0);
  EXPECT_EQ(units.getName(999), "character1");
  // The stones use indices 0 to 2. Index 3 is past them and answers 0, where a placeholder's stone
  // would be 1.
  EXPECT_EQ(units.getAtkColor(7, 3), 0);

  units.UnitTableClear();
  // Index 0 is returned even though there is no row 0, so a caller must check the size before
  // using it on unitTable.
  EXPECT_EQ(units.SearchNum(7), 0);
  EXPECT_EQ(units.getName(7), "character0");  // the fixed default row
  EXPECT_EQ(units.getDefColor(7), 1);
}
