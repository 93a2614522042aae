/*
 * Checks how a version row from the server decides which master tables are requested, and when
 * each new version is recorded. The held row sits in the local table master_current_version, and a
 * field that rose leads to a request for its master. A master's version is recorded once its own
 * table has been stored, and the version call ends after the last awaited master has ended. The
 * tests script the answers with delays counted in steps and advance the rig step by step to look
 * at the states in between.
 */
#include <gtest/gtest.h>

#include "ApiRig.h"
#include "api/MasterVersion.h"

namespace {

// Compared as a whole with both the list of awaited masters and the order of sends, so the order
// here matters as much as the names.
const std::vector<std::string> ALL_IN_NAME_ORDER = {
    "getAiMaster",   "getBattleMaster", "getDuelRankMaster", "getEventMaster", "getHelpMaster",
    "getLotteryMaster", "getNpcUnits",  "getQuestMaster",    "getShopMaster",  "getSkillMaster",
    "getStageMaster", "getUnitMaster",  "getUserRankMaster"};

// Builds row 0 with the same value in each field, apart from those given as raw JSON in overrides.
// For example, value 4 with unit_updated at 5 in overrides gives 5 for that field and 4 for the
// other twelve.
std::string versionRow(int value, const std::string& overrides = "") {
  std::string json = "{\"0\":{" + overrides;
  for (const char* field : {"quest_updated", "stage_updated", "battle_updated", "unit_updated", "duel_rank_updated",
                            "user_rank_updated", "skill_updated", "event_updated", "lottery_updated", "shop_updated",
                            "help_updated", "ai_updated", "npc_unit_updated"}) {
    // A field already given in overrides is left out here, since writing it again would put a
    // duplicate key in the object.
    if (overrides.find(field) != std::string::npos) continue;
    // No comma goes straight after the opening brace. If overrides were given, the text ends in a
    // quote and the comma is added.
    if (json.back() != '{') json += ",";
    json += "\"" + std::string(field) + "\":\"" + std::to_string(value) + "\"";
  }
  return json + "}}";
}

// The API names of the master requests sent, in send order.
std::vector<std::string> mastersRequested(const ApiRig& rig) {
  std::vector<std::string> names;
  for (const auto& r : rig.scripted->sent()) {
    for (const auto& name : ALL_IN_NAME_ORDER) {
      // Matching by URL leaves out the version call, which is not in the list.
      if (r->url() == ApiRig::url(name)) names.push_back(name);
    }
  }
  return names;
}

// Indexing a missing row 0 gives an empty map, so an empty result means that no version is
// recorded.
std::map<std::string, std::string> currentRow() { return Api2::readTable("getCurrentMasterVersion")["0"]; }

}  // namespace

// Values compare as atoi reads them: a leading blank or trailing letter is ignored and empty text
// is 0, so -1 is not newer than an empty value. Only a strictly higher value counts as changed. A
// field missing from the held row is changed even at 0, while fields missing from the latest row
// or not known to the client are passed over.
TEST(Versioning, ChangedFieldsByAtoiInNameOrder) {
  using Row = MasterVersion::Row;
  struct Case {
    Row current, latest;
    std::vector<std::string> changed;
  } cases[] = {
      {{{"unit_updated", "7"}}, {{"unit_updated", " 7"}}, {}},
      {{{"unit_updated", "7x"}}, {{"unit_updated", "7"}}, {}},
      {{{"unit_updated", "8"}}, {{"unit_updated", "7"}}, {}},
      {{{"unit_updated", "7"}}, {{"unit_updated", "8"}}, {"unit_updated"}},
      {{{"unit_updated", ""}}, {{"unit_updated", "-1"}}, {}},
      {{{"unit_updated", "-2"}}, {{"unit_updated", "-1"}}, {"unit_updated"}},
      {{}, {{"unit_updated", "0"}, {"skill_updated", "0"}}, {"skill_updated", "unit_updated"}},
      {{{"skill_updated", "1"}}, {}, {}},
      {{}, {{"mystery_updated", "3"}}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(MasterVersion::changedFields(c.current, c.latest), c.changed);
}

TEST(Versioning, FirstStartRequestsEveryMasterAndRecordsEachOnceStored) {
  ApiRig rig;
  rig.script("getMasterVersion", 200, versionRow(5));
  for (const auto& name : ALL_IN_NAME_ORDER) {
    if (name != "getSkillMaster") rig.script(name, 200, R"({"1":{"name":"n"}})", 2);
  }  // the skill master never connects
  Api2::getMasterVersion();
  EXPECT_EQ(Api2::getMasterVersionStatus(), API_STATUS_SENT);
  // The first step delivers the version row, and its handling sends the requests for all thirteen
  // masters.
  rig.steps(1);
  EXPECT_EQ(Api2::masterApiNames, ALL_IN_NAME_ORDER);
  EXPECT_EQ(mastersRequested(rig), ALL_IN_NAME_ORDER);
  EXPECT_EQ(Api2::getMasterVersionStatus(), API_STATUS_SENT);
  EXPECT_TRUE(currentRow().empty());  // nothing recorded while the masters are in flight
  // The scripted masters arrive two steps after they were sent. Twelve of thirteen are then stored
  // and recorded, each on its own, without waiting for the one still missing.
  rig.steps(2);
  EXPECT_EQ(Api2::getMasterVersionStatus(), API_STATUS_SENT);  // the skill master is still awaited
  auto current = currentRow();
  EXPECT_EQ(current.size(), 12u);
  EXPECT_EQ(current.count("skill_updated"), 0u);
  EXPECT_EQ(current["unit_updated"], "5");
  rig.steps(10);  // the skill master's re-sends run out
  EXPECT_EQ(Api2::error("getSkillMaster"), API_ERROR_NO_ANSWER);
  EXPECT_EQ(Api2::getMasterVersionStatus(), API_STATUS_FINISHED);
  // A master that failed passes its error on to the version call, although the other twelve were
  // stored.
  EXPECT_EQ(Api2::getMasterVersionError(), API_ERROR_NO_ANSWER);

  // Next start: the same versions ask only for the master that never arrived.
  Api2::reset();
  // reset followed by init plays the part of a restart: the state in memory is renewed while the
  // stored tables, including the recorded versions, remain.
  Api2::init();
  rig.scripted->script(ApiRig::url("getMasterVersion"), {200, ApiRig::answer("getMasterVersion", versionRow(5)), 1});
  size_t before = rig.scripted->sent().size();
  Api2::getMasterVersion();
  rig.steps(1);
  EXPECT_EQ(Api2::masterApiNames, (std::vector<std::string>{"getSkillMaster"}));
  // Two new sends: the version call and the one master without a recorded version.
  EXPECT_EQ(rig.scripted->sent().size(), before + 2);
}

TEST(Versioning, RaisedFieldsAreRequestedAndOnlyTheLastAnswerEndsTheWait) {
  ApiRig rig;
  // Seeds the held row at 4, so that only the two fields raised in the server's row count as
  // changed.
  LocalTables::setMaster("master_current_version", ApiRig::answer("getMasterVersion", versionRow(4)));
  rig.script("getMasterVersion", 200, versionRow(4, R"("unit_updated":"5","skill_updated":"6")"));
  rig.script("getSkillMaster", 200, R"({"1":{"p1":"a"}})", 1);
  // The delays of 1 and 3 steps keep the unit master in flight after the skill master has been
  // stored, which opens the state checked in the middle of the test.
  rig.script("getUnitMaster", 200, R"({"1":{"name":"u"}})", 3);
  Api2::getMasterVersion();
  rig.steps(1);
  EXPECT_EQ(mastersRequested(rig), (std::vector<std::string>{"getSkillMaster", "getUnitMaster"}));
  rig.steps(1);
  EXPECT_EQ(Api2::status("getSkillMaster"), API_STATUS_FINISHED);
  EXPECT_EQ(Api2::status("getUnitMaster"), API_STATUS_SENT);
  EXPECT_EQ(Api2::getMasterVersionStatus(), API_STATUS_SENT);  // the unit master is still awaited
  EXPECT_EQ(currentRow()["skill_updated"], "6");
  EXPECT_EQ(currentRow()["unit_updated"], "4");
  // With the step already taken, these two make up the unit master's delay of 3.
  rig.steps(2);
  EXPECT_EQ(Api2::getMasterVersionStatus(), API_STATUS_FINISHED);
  EXPECT_EQ(Api2::getMasterVersionError(), API_ERROR_NONE);
  EXPECT_EQ(currentRow()["unit_updated"], "5");
  EXPECT_EQ(Api2::readUnitMaster()["1"]["name"], "u");
}

TEST(Versioning, NoChangeFinishesEveryMasterWithoutRewritingTheCurrentRow) {
  ApiRig rig;
  std::string stored = ApiRig::answer("getMasterVersion", versionRow(4));
  LocalTables::setMaster("master_current_version", stored);
  // The server's row is lower than the held one. An older version triggers nothing, just like an
  // equal one.
  rig.script("getMasterVersion", 200, versionRow(3));
  Api2::getMasterVersion();
  rig.steps(1);
  EXPECT_EQ(Api2::getMasterVersionStatus(), API_STATUS_FINISHED);
  EXPECT_EQ(Api2::getMasterVersionError(), API_ERROR_NONE);
  for (const auto& name : ALL_IN_NAME_ORDER) {
    // Masters that need no request are still marked finished without an error, so whoever waits
    // for their status does not wait for a request that is never sent.
    EXPECT_EQ(Api2::status(name), API_STATUS_FINISHED) << name;
    EXPECT_EQ(Api2::error(name), API_ERROR_NONE) << name;
  }
  EXPECT_TRUE(mastersRequested(rig).empty());
  // Compares the stored text itself: the server's lower row must not have replaced it.
  EXPECT_EQ(LocalTables::storedText("master_current_version"), stored);
}

// A version answer without a usable row 0 is treated like a rejection even when the HTTP status is
// 200, and no master is requested on the strength of it.
TEST(Versioning, FailuresOfTheVersionCallOrOfAFirstMaster) {
  struct Case {
    const char* name;
    long status;
    std::string json;
    int error;
  } cases[] = {
      {"rejected", 400, "{}", API_ERROR_REJECTED},
      {"no row 0", 200, R"({"1":{"unit_updated":"9"}})", API_ERROR_REJECTED},
      {"undecodable", 200, "garbage", API_ERROR_REJECTED},
  };
  for (const auto& c : cases) {
    ApiRig rig;
    rig.script("getMasterVersion", c.status, c.json);
    Api2::getMasterVersion();
    rig.steps(1);
    EXPECT_EQ(Api2::getMasterVersionStatus(), API_STATUS_FINISHED) << c.name;
    EXPECT_EQ(Api2::getMasterVersionError(), c.error) << c.name;
    EXPECT_TRUE(mastersRequested(rig).empty()) << c.name;
  }
  ApiRig rig;
  rig.script("getMasterVersion", 200, versionRow(1));
  // Here the version call succeeds, but each master gets the fallback's 400. The call then ends
  // with the masters' error, and no version is recorded.
  rig.scripted->setFallback({400, "", 1});
  Api2::getMasterVersion();
  rig.steps(2);
  EXPECT_EQ(Api2::getMasterVersionStatus(), API_STATUS_FINISHED);
  EXPECT_EQ(Api2::getMasterVersionError(), API_ERROR_REJECTED);
  EXPECT_TRUE(currentRow().empty());
}

// A master answer needs at least one row that is an object; tokens, plain values and arrays do not
// count. Storing such an answer would replace a usable table with nothing, so it is rejected and
// the held table stays.
TEST(Versioning, AMasterWithoutRowsFailsLeavesTheHeldTableAndIsAskedForAgain) {
  struct Case {
    const char* name;
    std::string json;
  } cases[] = {
      {"an empty object", "{}"},
      {"only a token", R"({"token":"t","token_flag":1})"},
      {"rows that are not objects", R"({"1":"u","2":3})"},
      {"an array", R"([{"name":"u"}])"},
      {"undecodable", "garbage"},
  };
  for (const auto& c : cases) {
    ApiRig rig;
    LocalTables::setMaster("master_current_version", ApiRig::answer("getMasterVersion", versionRow(4)));
    const std::string heldUnits = ApiRig::answer("getUnitMaster", R"({"1":{"name":"held"}})");
    LocalTables::setMaster("master_units", heldUnits);
    rig.script("getMasterVersion", 200, versionRow(4, R"("unit_updated":"5","skill_updated":"5")"));
    rig.script("getSkillMaster", 200, R"({"1":{"p1":"a"}})", 1);
    rig.script("getUnitMaster", 200, c.json, 1);
    Api2::getMasterVersion();
    rig.steps(3);
    EXPECT_EQ(LocalTables::storedText("master_units"), heldUnits) << c.name;
    EXPECT_EQ(Api2::getMasterVersionStatus(), API_STATUS_FINISHED) << c.name;
    EXPECT_EQ(Api2::error("getUnitMaster"), API_ERROR_REJECTED) << c.name;
    EXPECT_EQ(Api2::getMasterVersionError(), API_ERROR_REJECTED) << c.name;
    // The rejected master keeps version 4 while the skill master moves to 5. That difference makes
    // the next start ask for the unit master alone.
    EXPECT_EQ(currentRow()["unit_updated"], "4") << c.name;
    EXPECT_EQ(currentRow()["skill_updated"], "5") << c.name;

    Api2::reset();
    Api2::init();
    rig.script("getMasterVersion", 200, versionRow(4, R"("unit_updated":"5","skill_updated":"5")"));
    Api2::getMasterVersion();
    rig.steps(1);
    EXPECT_EQ(Api2::masterApiNames, (std::vector<std::string>{"getUnitMaster"})) << c.name;
  }
}
