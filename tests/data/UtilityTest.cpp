/*
 * Checks the helpers that cut and join comma lists, read cells out of master tables, clamp and
 * space numbers, count characters and sum up the player's units. Most are plain functions tested
 * on literal values. The file reader ends in the same splitting as CsvToString, and the last test
 * goes through the shared unit table and game status, which it saves first and restores at the
 * end.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "data/GameStatus.h"
#include "data/UnitData.h"
#include "data/Utility.h"
#include "engine/TempDir.h"
#include "engine/base/LogCapture.h"

using Texts = std::vector<std::string>;

TEST(Utility, CsvToStringSplitsAtCommasAndDropsTheTail) {
  // A piece is complete only at its comma, so "5,0,7" loses the 7 and an empty text gives no piece
  // at all.
  const std::vector<std::pair<std::string, Texts>> cases = {
      {"5,0,7,", {"5", "0", "7"}},
      {"5,0,7", {"5", "0"}},
      {"", {}},
      {",,", {"", ""}},
      {"a,\nb,", {"a", "b"}},          // the line feed after a comma does not reach the next piece
      {"a,\n\nb,", {"a", "\nb"}},      // only one line feed is dropped
      {"a,\r\nb,", {"a", "\r\nb"}},    // a carriage return is kept
  };
  for (const auto& [text, pieces] : cases) EXPECT_EQ(Utility::CsvToString(text), pieces) << text;
}

TEST(Utility, StringToCsvRoundTrips) {
  EXPECT_EQ(Utility::StringToCsv({}), "");
  const Texts serials = {"12", "0", "7"};
  EXPECT_EQ(Utility::StringToCsv(serials), "12,0,7,");
  EXPECT_EQ(Utility::CsvToString(Utility::StringToCsv(serials)), serials);
}

TEST(Utility, ReadCsvFileReadsTheWholeFileOrLogsItsAbsence) {
  TempDir dir;
  const std::string path = dir.path() + "list.csv";
  // The line feed after "4," is dropped, so the piece on the second line reads as "5".
  std::ofstream(path) << "3,4,\n5,";
  EXPECT_EQ(Utility::readCSVFile(path), (Texts{"3", "4", "5"}));

  engine::LogCapture log;
  EXPECT_TRUE(Utility::readCSVFile(dir.path() + "none.csv").empty());
  EXPECT_EQ(log.lines(), (Texts{"@152:" + dir.path() + "none.csv", "@152:No File!"}));
}

TEST(Utility, CellLookupsFailWithTheStandardOutOfRangeError) {
  // " 12x" shows that a number may follow blanks and ends at the first other character, and text
  // without digits reads as 0. The big value is the largest that 64 unsigned bits can hold.
  const TableRows table = {{"1", {{"n", " 12x"}, {"t", "abc"}, {"big", "18446744073709551615"}}}};
  EXPECT_EQ(Utility::getMasterItemStr(table, "1", "t"), "abc");
  EXPECT_EQ(Utility::getMasterItemInt(table, "1", "n"), 12);
  EXPECT_EQ(Utility::getMasterItemInt(table, "1", "t"), 0);
  EXPECT_EQ(Utility::getMasterItemUll(table, "1", "big"), 18446744073709551615ull);
  // First a missing row, then a missing column in a row that exists.
  for (const auto& [row, column] : std::vector<std::pair<std::string, std::string>>{{"2", "n"}, {"1", "x"}}) {
    try {
      Utility::getMasterItemStr(table, row, column);
      ADD_FAILURE() << row << "/" << column << " did not fail";
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ(e.what(), "map::at");
    }
    EXPECT_THROW(Utility::getMasterItemInt(table, row, column), std::out_of_range);
  }
}

TEST(Utility, RangeNumClampsToMaxThenMin) {
  EXPECT_EQ(Utility::rangeNum(0, 180, 200), 180);
  EXPECT_EQ(Utility::rangeNum(0, 180, -5), 0);
  EXPECT_EQ(Utility::rangeNum(0, 180, 90), 90);
  // With the limits crossed, 4 is first cut to the maximum 3 and then raised to the minimum 5.
  EXPECT_EQ(Utility::rangeNum(5, 3, 4), 5);  // min wins
}

TEST(Utility, CalSpaceIntervalSpacesEvenlyWithATruncatedGap) {
  // The gap is the free width shared among count + 1 spaces: (640 - 480) / 4 = 40, and each step
  // is 160 + 40.
  EXPECT_EQ(Utility::calSpaceInterval(640, 160, 3), (std::vector<int>{40, 240, 440}));
  // 256 / 3 is cut to 85, so the second item starts at 85 + 160 + 85 = 330 and the remainder is
  // left at the right edge.
  EXPECT_EQ(Utility::calSpaceInterval(576, 160, 2), (std::vector<int>{85, 330}));
  EXPECT_TRUE(Utility::calSpaceInterval(640, 160, 0).empty());
}

TEST(Utility, Utf8LengthCountsCharactersWithoutLineFeeds) {
  // One literal is split after \xF8 because a, b, c and d are hex digits and would otherwise be
  // read as part of the escape.
  const std::vector<std::pair<std::string, int>> cases = {
      {"", 0},
      {"あいう", 3},
      {"ab\ncd", 4},
      {"é", 1},
      {"\x80", 1},          // a stray continuation byte
      {"\xC0\x80", 2},      // 0xC0 is no lead byte
      {"\xF8" "abcd", 1},   // 0xF8..0xFF lead five bytes
      {"a\xF8", 2},         // a lead byte past the end still counts
  };
  for (const auto& [text, count] : cases) EXPECT_EQ(Utility::UTF8Length(text), count) << text;
  EXPECT_EQ(Utility::UTF8Length("名前\n"), 2);
}

TEST(Utility, PlayerUnitInfoStringCountsOwnedUnitsByColour) {
  auto& units = UnitData::getInstance();
  auto& status = GameStatus::getInstance();
  // Copies, not references: both objects are shared with the other tests and are changed below.
  const auto savedTable = units.unitTable;
  const auto savedCards = status.playerCards;
  const int savedSlots = status.playerStatus.unitNumber;
  units.unitTable.clear();
  for (int colour : {1, 2, 4, 0}) {
    // Ids are the current size plus one, so units 1 to 4 get the colours 1, 2, 4 and 0.
    auto row = UnitData::placeholderRow(static_cast<int>(units.unitTable.size()) + 1);
    row.colorId = static_cast<uint8_t>(colour);
    units.unitTable.push_back(row);
  }
  status.playerCards.clear();
  for (int unitId : {1, 1, 2, 3, 4}) status.addPlayerUnit(unitId);
  status.playerStatus.unitNumber = 30;

  // Unit 1 is owned twice, which gives colour 1 a count of 2. Nobody has colour 3, and unit 4 with
  // colour 0 appears only in the total of 5. An EXPECT lets the restoring below run even if this
  // fails.
  EXPECT_EQ(Utility::getPlayerUnitInfoString(), "#{i17}2:#{i18}1:#{i19}0:#{i20}1  all 5/30");

  units.unitTable = savedTable;
  status.playerCards = savedCards;
  status.playerStatus.unitNumber = savedSlots;
}
