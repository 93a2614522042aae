#include <gtest/gtest.h>

#include <filesystem>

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

TEST(LocalTables, TheFirstMemberOfANameCountsAndNestedValuesAreWalkedOver) {
  ApiRig rig;
  const std::vector<std::string> fields = {"a", "b"};
  EXPECT_EQ(readBack(R"({"1":{"a":"x","a":"y"}})", fields)["1"]["a"], "x");
  EXPECT_EQ(readBack(R"({"1":{"a":true,"a":"y"}})", fields)["1"].count("a"), 0u);
  auto rows = readBack(R"({"1":{"a":{"b":"inner","c":[{"a":1}]},"b":"outer"},"2":[{"a":"in an array"}]})", fields);
  EXPECT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows["1"], (std::map<std::string, std::string>{{"b", "outer"}}));
  EXPECT_TRUE(readBack(R"([{"a":"x"}])", fields).empty());
  // Only the first "token" is taken out; a second one that holds an object is a row.
  rows = readBack(R"({"token":"t","token":{"a":"z"},"token_flag":1})", fields);
  EXPECT_EQ(rows["token"]["a"], "z");
}

namespace {

std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

}  // namespace

// A stored answer nested 200,000 deep killed the game at every start: it was stored
// before it was read, and read recursively.
TEST(LocalTables, AnAnswerNestedTooDeepIsAFailedAnswerAndNeverStored) {
  ApiRig rig;
  const std::string good = R"({"7":{"name":"ア"}})";
  rig.script("getUnitMaster", 200, good);
  Api2::getUnitMaster();
  rig.steps(1);
  ASSERT_EQ(Api2::readUnitMaster().size(), 1u);
  const std::string stored = LocalTables::storedText("master_units");
  for (const std::string& deep : {nested(200000), "\"" + nested(200000) + "\"", R"({"1":{"name":)" + nested(65) + "}}"}) {
    rig.script("getUnitMaster", 200, deep);
    Api2::getUnitMaster();
    rig.steps(1);
    EXPECT_EQ(Api2::status("getUnitMaster"), API_STATUS_FINISHED);
    EXPECT_EQ(Api2::error("getUnitMaster"), API_ERROR_REJECTED);
    EXPECT_EQ(LocalTables::storedText("master_units"), stored);
  }
  EXPECT_EQ(Api2::readUnitMaster()["7"]["name"], "ア");
  // Nesting that any answer may hold is stored and read.
  rig.script("getUnitMaster", 200, R"({"7":{"name":"イ","x":)" + nested(60) + "}}");
  Api2::getUnitMaster();
  rig.steps(1);
  EXPECT_EQ(Api2::error("getUnitMaster"), API_ERROR_NONE);
  EXPECT_EQ(Api2::readUnitMaster()["7"]["name"], "イ");
}

TEST(LocalTables, TablesAndDataTextsNestedTooDeepReadAsNoRows) {
  ApiRig rig;
  LocalTables::setMaster("t", LocalTables::encode(nested(200000), {1, 1}));
  EXPECT_TRUE(LocalTables::readLocalValues("t", FIELDS, 1, 1).empty());
  rapidjson::Document doc;
  EXPECT_FALSE(LocalTables::parseAnswer(doc, nested(200000)));
  engine::Prefs::shared().setString(LocalTables::DATA_KEY, R"({"t":)" + nested(200000) + "}");
  EXPECT_TRUE(LocalTables::storedText("t").empty());
  LocalTables::setMaster("u", "x");
  EXPECT_EQ(dataText(), R"({"u":"x"})");
}

// The file was written by the build that kept "data" as one text and rewrote it whole at
// every store: a token, an escaped name, a copied version row, a quoted answer, and "user"
// stored twice, so that it stands last.
TEST(LocalTables, ASettingsFileOfTheEarlierStoreStillReads) {
  ApiRig rig;
  const std::string path = rig.dir.path() + "settings.json";
  std::filesystem::copy_file(QV_SOURCE_DIR "/tests/api/fixtures/settings-one-data-text.json", path,
                             std::filesystem::copy_options::overwrite_existing);
  auto expectTables = [] {
    EXPECT_EQ(Api2::getToken(), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(engine::Prefs::shared().getInt("TutorialProgress"), 80);
    auto user = Api2::readUser()["0"];
    EXPECT_EQ(user["name"], "冒険者\"引用\\");
    EXPECT_EQ(user["gold"], "1600");
    std::vector<std::string> ids;
    for (const auto& [id, row] : Api2::readUnitMaster()) ids.push_back(id + ":" + row.at("name") + row.at("grade"));
    EXPECT_EQ(ids, (std::vector<std::string>{"1:剣士1", "10:竜5", "2:魔導士2"}));
    EXPECT_EQ(Api2::readSkillMaster()["1"]["p1"], "12");
    EXPECT_TRUE(Api2::checkUpdatedMaster().empty());  // the copied version row is the current one
  };
  engine::Prefs::shared().setPath(path);
  expectTables();
  LocalTables::setMaster("master_help", ApiRig::answer("getHelpMaster", R"({"1":{"title":"遊び方"}})"));
  ASSERT_TRUE(engine::Prefs::shared().flush());
  engine::Prefs::shared().setPath(path);
  expectTables();
  EXPECT_EQ(Api2::readHelpMaster()["1"]["title"], "遊び方");
  rapidjson::Document data;
  data.Parse(dataText().c_str());
  std::vector<std::string> order;
  for (const auto& member : data.GetObject()) order.push_back(member.name.GetString());
  EXPECT_EQ(order, (std::vector<std::string>{"master_units", "master_version", "master_current_version",
                                             "master_skills", "user", "master_help"}));
}

// The store keeps the tables and writes "data" only when it writes its file; reading the
// file's "data" text does not count as a change.
TEST(LocalTables, TheDataTextIsWrittenOnlyWhenTheStoreIsWritten) {
  ApiRig rig;
  const std::string path = rig.dir.path() + "settings.json";
  LocalTables::setMaster("a", "1");
  LocalTables::setMaster("b", "2\"");
  ASSERT_TRUE(engine::Prefs::shared().flush());
  const std::string written = engine::Files::shared().readBytes(path);
  engine::Prefs::shared().setPath(path);
  EXPECT_EQ(LocalTables::storedText("b"), "2\"");
  EXPECT_NE(engine::Prefs::shared().getText(LocalTables::DATA_KEY), nullptr);
  ASSERT_TRUE(engine::Prefs::shared().flush());
  EXPECT_EQ(engine::Files::shared().readBytes(path), written);
  LocalTables::copyTable("a", "c");
  ASSERT_TRUE(engine::Prefs::shared().flush());
  engine::Prefs::shared().setPath(path);
  EXPECT_EQ(dataText(), R"({"a":"1","b":"2\"","c":"1"})");
}
