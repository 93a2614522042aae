#include <gtest/gtest.h>

#include "ApiRig.h"

namespace {

const std::vector<std::string> FIELDS = {"a"};

// Stores the JSON text as the answer of (1, 1) under "t" and reads it back.
TableRows readBack(const std::string& json, const std::vector<std::string>& fields = FIELDS) {
  LocalTables::setMaster("t", LocalTables::encode(json, {1, 1}));
  return LocalTables::readLocalValues("t", fields, 1, 1);
}

std::string dataText() { return engine::Prefs::shared().getString(LocalTables::DATA_KEY); }

}  // namespace

TEST(LocalTables, ConvertsValuesToTextOrLeavesThemOut) {
  ApiRig rig;
  struct Case {
    const char* json;
    const char* text;  // null: no entry
  } cases[] = {
      {"3", "3"},           {"-5", "-5"},         {"0.5", "0.5"},      {"100.0", "100"},
      {"1e3", "1000"},      {"1234567.0", "1.23457e+06"},            {"9223372036854775808", "9.22337e+18"},
      {"\"txt\"", "txt"},   {"\"\"", ""},         {"true", nullptr},   {"null", nullptr},
      {"{}", nullptr},      {"[1]", nullptr},
  };
  for (const auto& c : cases) {
    auto rows = readBack(std::string(R"({"1":{"a":)") + c.json + R"(,"b":1}})");
    ASSERT_EQ(rows.size(), 1u) << c.json;
    const auto& row = rows["1"];
    if (c.text) {
      ASSERT_EQ(row.count("a"), 1u) << c.json;
      EXPECT_EQ(row.at("a"), c.text) << c.json;
    } else {
      EXPECT_EQ(row.count("a"), 0u) << c.json;
    }
    EXPECT_EQ(row.count("b"), 0u);  // not a listed field
  }
  EXPECT_TRUE(readBack(R"({"1":{"b":1}})")["1"].empty());  // a missing field
}

TEST(LocalTables, RowsInTextOrderLaterDuplicatesWinAndTokensAreNoRows) {
  ApiRig rig;
  auto rows = readBack(R"({"2":{"a":"two"},"token":{"a":"t"},"10":{"a":"ten"},"1":{"a":"one"},)"
                       R"("token_flag":1,"2":{"a":"again"},"x":"not an object"})");
  std::vector<std::string> ids;
  for (const auto& [id, row] : rows) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<std::string>{"1", "10", "2"}));
  EXPECT_EQ(rows["2"]["a"], "again");
}

TEST(LocalTables, UnreadableTablesGiveNoRows) {
  ApiRig rig;
  EXPECT_TRUE(LocalTables::readLocalValues("never", FIELDS, 1, 1).empty());
  EXPECT_TRUE(readBack(R"({"1":{"a":1}})", {}).empty());  // no fields listed
  EXPECT_TRUE(readBack("not json").empty());
  LocalTables::setMaster("t", LocalTables::encode(R"({"1":{"a":1}})", {1, 2}));  // another pair
  EXPECT_TRUE(LocalTables::readLocalValues("t", FIELDS, 1, 1).empty());
  engine::Prefs::shared().setString(LocalTables::DATA_KEY, "{broken");
  EXPECT_TRUE(LocalTables::readLocalValues("t", FIELDS, 1, 1).empty());
  LocalTables::setMaster("u", "x");  // replaces the broken text with an object of the new table
  EXPECT_EQ(dataText(), R"({"u":"x"})");
}

TEST(LocalTables, SetMasterKeepsOneMemberMovedToTheEnd) {
  ApiRig rig;
  LocalTables::setMaster("a", "1");
  LocalTables::setMaster("b", "2");
  LocalTables::setMaster("a", "3");
  EXPECT_EQ(dataText(), R"({"b":"2","a":"3"})");
}

TEST(LocalTables, CopyTableOnlyFromAFilledSource) {
  ApiRig rig;
  LocalTables::setMaster("to", "old");
  LocalTables::copyTable("missing", "to");
  LocalTables::setMaster("empty", "");
  LocalTables::copyTable("empty", "to");
  EXPECT_EQ(LocalTables::storedText("to"), "old");
  LocalTables::setMaster("from", "new");
  LocalTables::copyTable("from", "to");
  EXPECT_EQ(LocalTables::storedText("to"), "new");
}

TEST(LocalTables, EncipheredZeroBytesSurviveTheStore) {
  ApiRig rig;
  // Enciphering leaves byte 0 plain, so a text whose first byte is 0 keeps it.
  std::string bytes("\0{\"1\":{\"a\":\"z\"}}", 16);
  std::string stored = LocalTables::encode(bytes, {1, 1});
  LocalTables::setMaster("t", stored);
  EXPECT_EQ(LocalTables::decodedText("t", {1, 1}), bytes);
}

TEST(LocalTables, UnescapeTouchesOnlyEscapedQuotesAndTheOuterQuotes) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {R"("{\"a\":\"b\"}")", R"({"a":"b"})"}, {R"(a\\n\"b)", R"(a\\n"b)"}, {R"(")", ""},
      {R"(abc)", "abc"},                      {R"(\")", ""},                {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LocalTables::unescape(c.in), c.out) << c.in;
}

TEST(LocalTables, ReadsQuotedEscapedAnswersAndNamesWithQuotesOrBackslashes) {
  ApiRig rig;
  // The quoted, backslash-escaped form reads as the plain object.
  EXPECT_EQ(readBack(R"("{\"1\":{\"a\":\"x\"}}")")["1"]["a"], "x");
  // A name holding a quote, or ending in a backslash, must not cost the table.
  EXPECT_EQ(readBack(R"({"1":{"a":"say \"hi\""}})")["1"]["a"], "say \"hi\"");
  EXPECT_EQ(readBack(R"({"1":{"a":"back\\"},"2":{"a":"b"}})")["1"]["a"], "back\\");
  EXPECT_EQ(readBack(R"("{\"1\":{\"a\":\"q\\\"\"}}")")["1"]["a"], "q\"");
}

TEST(LocalTables, ReadersUseTheirTablesFieldsAndPairs) {
  ApiRig rig;
  LocalTables::setMaster("master_units", ApiRig::answer("getUnitMaster", R"({"7":{"name":"ア","grade":2,"x":1}})"));
  auto units = Api2::readUnitMaster();
  EXPECT_EQ(units["7"], (std::map<std::string, std::string>{{"name", "ア"}, {"grade", "2"}}));
  LocalTables::setMaster("notice_tmp", ApiRig::answer("getNewNotice", R"({"4":{"title":"T"}})"));
  EXPECT_EQ(Api2::readTmpNotice()["4"]["title"], "T");
  EXPECT_TRUE(Api2::readCurrentNotice().empty());
}
