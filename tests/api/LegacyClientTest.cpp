// The callback-style client against the scripted transport.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <sstream>

#include "ApiRig.h"
#include "api/Api.h"
#include "api/UnitImages.h"
#include "engine/base/ReleasePool.h"
#include "engine/gfx/Texture.h"
#include "engine/input/Signals.h"
#include "engine/nodes/Sprite.h"

namespace {

const std::vector<std::string> VERSION_FIELDS = {
    "ai_updated",    "battle_updated",   "duel_rank_updated", "event_updated", "help_updated",
    "lottery_updated", "npc_unit_updated", "quest_updated",   "shop_updated",  "skill_updated",
    "stage_updated", "unit_updated",     "user_rank_updated"};

// The pointer-like result of forPath is dereferenced unchecked, so path must be one that CipherKey
// knows.
CipherPair pairOfPath(const std::string& path) { return *CipherKey::forPath(path); }

// The cipher pair depends on the path, so an answer must be encoded for the same path it is
// scripted under. Encoded for another path, it would not decipher in the client.
std::string encoded(const std::string& path, const std::string& json) {
  return LocalTables::encode(json, pairOfPath(path));
}

// A version table row "0" with every field at value, except the given ones.
TableRows versionRows(int value, const std::map<std::string, int>& overrides = {}) {
  // The loop runs over VERSION_FIELDS, not over overrides, so an override whose name is not in
  // that list is dropped without notice. versionRows(1, {{"unit_updated", 2}}) gives one row "0"
  // with unit_updated "2" and the other twelve fields "1".
  TableRows rows;
  for (const auto& f : VERSION_FIELDS) {
    auto it = overrides.find(f);
    rows["0"][f] = std::to_string(it == overrides.end() ? value : it->second);
  }
  return rows;
}

// The Api client is static and keeps its token, queue and transactions between calls, so the
// fixture resets it before and after each test. The recorders append to vectors, and the tests
// compare those vectors whole: an answer delivered twice or out of order then fails a test just as
// a missing one does.
class Legacy : public ::testing::Test {
 protected:
  // The reset comes first, so that nothing it clears can undo the server URLs and the dispatcher
  // set after it.
  void SetUp() override {
    Api::reset();
    Api::setServerUrls(kApiUrl, kImageUrl);
    Api::setEventDispatcher(&signals);
    signals.addSignalListener(Api::API_ERROR, [this](engine::Variant* v) { apiErrors.push_back(v->asString()); });
  }
  // ActionAnswersResendQueueOrFail also calls this by hand between its cases. The listener has to
  // go each time, or the next SetUp would register another one on the same signals and an error
  // could be recorded twice.
  void TearDown() override {
    signals.removeAllSignalListeners(Api::API_ERROR);
    Api::reset();
  }

  static std::string url(const std::string& path) { return kApiUrl + path; }
  // Answers scripted for one URL are used up in the order they were added, one for each send. The
  // last value holds the answer back by steps: the help master scripted with 10 further down is
  // still out after four steps.
  void script(const std::string& path, long status, const std::string& json = "{}") {
    rig.scripted->script(url(path), {status, encoded(path, json), 1});
  }
  // Looks at whatever transport rig.scripted holds now. A test that puts in a new transport
  // therefore starts with an empty list of requests.
  std::vector<std::shared_ptr<const engine::HttpRequest>> sent(const std::string& path) const {
    return rig.sentTo(url(path));
  }
  // The members of one sent request.
  static std::map<std::string, std::string> fieldsOf(const engine::HttpRequest& request, const std::string& path) {
    // Deciphers with the pair of the path, then reads the JSON. The body must be an object and its
    // members strings, because GetObject and GetString assert the type in rapidjson. Numbers in a
    // request would stop the test here.
    std::string text = ApiRig::decodeBody(request.body(), pairOfPath(path));
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    std::map<std::string, std::string> out;
    for (const auto& m : doc.GetObject()) out[m.name.GetString()] = m.value.GetString();
    return out;
  }
  Api::StatusCallback statusRecorder() {
    return [this](long status) { statuses.push_back(status); };
  }
  // Statuses go to the same list as those of statusRecorder, so both kinds of call are checked
  // alike. The rows are overwritten by each answer, and a test that wants to see an answer without
  // rows must clear them first.
  Api::RowsCallback rowsRecorder() {
    return [this](long status, const TableRows& got) {
      statuses.push_back(status);
      rows = got;
    };
  }
  // Call this before getMasterVersion in a test that expects a batch of masters to end. The batch
  // is counted through these three signals.
  void listenForMasters() {
    Api::setGetMasterListener();
    Api::setGetMasterErrorListenr();
    Api::setGetMasterFinishListener();
  }
  // Both version tables are stored with the pair of user/getMasterVersion, whatever the table
  // name. That is why the tests can compare the stored texts of master_version and
  // master_current_version directly.
  static void storeVersion(const char* table, const TableRows& rows) {
    LocalTables::storeRows(table, rows, pairOfPath("user/getMasterVersion"));
  }

  ApiRig rig;
  engine::Signals signals;
  std::vector<std::string> apiErrors;
  std::vector<long> statuses;
  TableRows rows;
};

}  // namespace

// Each request counts its own re-sends and hears one final answer: its queuing
// (with the last status, 0 included), a refusal, no connection, or success.
TEST_F(Legacy, ActionAnswersResendQueueOrFail) {
  // Six is the whole allowance of one request: the first send and five re-sends. After the sixth
  // failure the call goes to the queue and its caller is told.
  const std::vector<long> sixFailures(6, 500);
  struct Case {
    const char* name;
    std::vector<long> answers;
    int earlierFailures;  // of another request, before this one
    std::size_t sends;
    std::vector<long> callbacks;
    bool queued;
    std::vector<std::string> errors;
  } cases[] = {
      {"500 every time", sixFailures, 0, 6, {500}, true, {}},
      {"0 every time", std::vector<long>(6, 0), 0, 6, {0}, true, {}},
      {"another request's failures do not count", sixFailures, 3, 6, {500}, true, {}},
      {"0 is sent again unreported", {0, 200}, 0, 2, {200}, false, {}},
      {"500 then success", {500, 500, 200}, 0, 3, {200}, false, {}},
      {"400 is final", {400}, 0, 1, {400}, false, {R"({"error":"no"})"}},
      {"no connection is final", {-1}, 0, 1, {-1}, false, {"unable to connect to the server"}},
  };
  for (const auto& c : cases) {
    // Each case needs the state of a fresh test. The new transport empties the list of sent
    // requests, and the prefs are cleared before SetUp so that a queue record stored by the
    // previous case is gone when the client is reset.
    TearDown();
    rig.scripted = std::make_shared<engine::ScriptedTransport>();
    engine::Http::shared().setTransport(rig.scripted);
    engine::Prefs::shared().clear();
    statuses.clear();
    apiErrors.clear();
    SetUp();
    // Lets another request fail first and then succeed. With three failures that is four sends,
    // given 3 * 2 + 2 = 8 steps. If the failures were counted for all requests together, sellUnits
    // would have only three of its six sends left.
    for (int i = 0; i < c.earlierFailures; ++i) script("unit/setProtect", 500);
    script("unit/setProtect", 200);
    Api::setProtect("1", nullptr, nullptr);
    rig.steps(c.earlierFailures * 2 + 2);
    // Only the refusal needs a body of its own, because the client posts the deciphered text of a
    // 400 as the error that the case expects.
    for (long status : c.answers) script("unit/sellUnits", status, status == 400 ? R"({"error":"no"})" : "{}");
    Api::sellUnits("7", nullptr, statusRecorder());
    rig.steps(20);
    auto requests = sent("unit/sellUnits");
    ASSERT_EQ(requests.size(), c.sends) << c.name;
    // The tid is random here, so it is taken from the first send and demanded of the others. A
    // re-send with a new tid would be a second sale to the server. Comparing the whole map also
    // catches a field that was added or lost.
    std::string tid = fieldsOf(*requests.front(), "unit/sellUnits")["tid"];
    for (const auto& r : requests) {
      EXPECT_EQ(fieldsOf(*r, "unit/sellUnits"), (std::map<std::string, std::string>{
                                                    {"tid", tid}, {"token", ""}, {"unit_id", "7"}}))
          << c.name;
      EXPECT_EQ(r->connectTimeout(), 5.0) << c.name;
      EXPECT_EQ(r->readTimeout(), 5.0) << c.name;
    }
    EXPECT_EQ(statuses, c.callbacks) << c.name;
    EXPECT_EQ(apiErrors, c.errors) << c.name;
    // A transaction leaves the map at its final answer, and being queued counts as one.
    EXPECT_TRUE(Api::tidMap.empty()) << c.name;
    // The stored record has its keys in sorted order and leaves out the token. A missing entry
    // reads as an empty string, which is what the cases that are not queued expect.
    std::string queued = engine::Prefs::shared().getString("api_queue_0");
    EXPECT_EQ(queued, c.queued ? R"({"apiname":"sellUnits","tid":")" + tid + R"(","unit_id":"7"})" : "") << c.name;
  }
}

// Two sales in flight at once are two transactions, each answered to its own caller.
TEST_F(Legacy, TwoCallsInFlightKeepTheirOwnTidsAndCallbacks) {
  // Each tid joins two ids with an underscore, so the two sales use up all four: "a_b" and "c_d".
  // The re-send must not draw any more.
  engine::UuidSource::inject({"a", "b", "c", "d"});
  // The answers are handed out in the order of the sends: 500 to the first sale, 200 to the
  // second, and the last 200 to the re-send of the first.
  script("unit/sellUnits", 500);
  script("unit/sellUnits", 200);
  script("unit/sellUnits", 200);
  std::vector<long> first, second;
  Api::sellUnits("1", nullptr, [&](long status) { first.push_back(status); });
  Api::sellUnits("2", nullptr, [&](long status) { second.push_back(status); });
  // Nothing has been answered before the first step, so both sales must have an entry. A map that
  // held one entry for each kind of call would show 1.
  EXPECT_EQ(Api::tidMap.size(), 2u);
  rig.steps(6);
  auto requests = sent("unit/sellUnits");
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(fieldsOf(*requests[0], "unit/sellUnits")["tid"], "a_b");
  EXPECT_EQ(fieldsOf(*requests[1], "unit/sellUnits")["tid"], "c_d");
  EXPECT_EQ(fieldsOf(*requests[1], "unit/sellUnits")["unit_id"], "2");
  // The re-send of the first sale is the first sale again.
  EXPECT_EQ(fieldsOf(*requests[2], "unit/sellUnits")["tid"], "a_b");
  EXPECT_EQ(fieldsOf(*requests[2], "unit/sellUnits")["unit_id"], "1");
  EXPECT_EQ(first, std::vector<long>{200});
  EXPECT_EQ(second, std::vector<long>{200});
  EXPECT_TRUE(Api::tidMap.empty());
}

// Whatever ends a request, its caller hears of it once.
TEST_F(Legacy, EveryFinalFailureReachesItsCallerOnce) {
  struct Case {
    const char* name;
    long status;
    std::function<void()> call;
  } cases[] = {
      {"user, broken connection", 0, [this] { Api::getUser(nullptr, rowsRecorder()); }},
      {"user, no connection", -1, [this] { Api::getUser(nullptr, rowsRecorder()); }},
      {"lottery, no connection", -1, [this] { Api::doLottery("1", nullptr, rowsRecorder()); }},
      {"book, broken connection", 0, [this] { Api::getBook(nullptr, statusRecorder()); }},
      {"user data, no connection", -1, [this] { Api::getUserDataSets(nullptr, statusRecorder()); }},
      {"notice, no connection", -1, [this] { Api::getNewNotice("1", nullptr, statusRecorder()); }},
      {"version, broken connection", 0, [this] { Api::getMasterVersion(nullptr, statusRecorder()); }},
      {"images, no connection", -1, [this] { Api::getCutinImages(nullptr, statusRecorder()); }},
      {"image version, no connection", -1,
       [this] { Api::getCutinImageVersion(nullptr, statusRecorder()); }},
  };
  for (const auto& c : cases) {
    rig.scripted = std::make_shared<engine::ScriptedTransport>();
    engine::Http::shared().setTransport(rig.scripted);
    // The fallback answers any URL, however often it is asked. A call that sends again thus meets
    // the same status until it gives up, and the single entry expected below must be that status,
    // unchanged.
    rig.scripted->setFallback({c.status, "", 1});
    statuses.clear();
    c.call();
    rig.steps(10);
    EXPECT_EQ(statuses, std::vector<long>{c.status}) << c.name;
  }
}

// The cases build on each other: the first sets the token to "fresh", and the following three must
// leave it alone. A new token is taken when token_flag is 1 and the token is not empty. An answer
// that cannot be parsed changes nothing and is still survived.
TEST_F(Legacy, TheTokenIsRenewedOnlyByAFlaggedAnswer) {
  struct Case {
    const char* name;
    std::string answer;
    std::string token;
  } cases[] = {
      {"flagged", R"({"token":"fresh","token_flag":1})", "fresh"},
      {"not flagged", R"({"token":"other","token_flag":0})", "fresh"},
      {"flagged, empty", R"({"token":"","token_flag":1})", "fresh"},
      {"not JSON", "{oops", "fresh"},
  };
  for (const auto& c : cases) {
    script("quest/startBattle", 200, c.answer);
    Api::startBattle("3", nullptr, statusRecorder());
    rig.steps(2);
    EXPECT_EQ(Api::getToken(), c.token) << c.name;
  }
}

TEST_F(Legacy, TheQueueIsSentInOrderWithItsTids) {
  // The records carry the bare name of the call, and executeQueue has to find the full path for
  // it: sellUnits goes to unit/sellUnits, but startBattle and clearQuest go to quest/.
  Api::apiQueue = {{{"apiname", "sellUnits"}, {"tid", "t1"}, {"unit_id", "11"}},
                   {{"apiname", "startBattle"}, {"tid", "t2"}, {"battle_id", "3"}},
                   {{"apiname", "clearQuest"}, {"tid", "t3"}, {"quest_id", "4"}}};
  Api::executeQueue();
  // No step has run yet. The queue is emptied and the three requests are sent within executeQueue
  // itself, without one waiting for the answer to another.
  EXPECT_TRUE(Api::apiQueue.empty());
  const auto& requests = rig.scripted->sent();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0]->url(), url("unit/sellUnits"));
  // The tids are those of the records. A new tid would make the server take a repeated action for
  // a new one.
  EXPECT_EQ(fieldsOf(*requests[0], "unit/sellUnits")["tid"], "t1");
  EXPECT_EQ(fieldsOf(*requests[0], "unit/sellUnits")["unit_id"], "11");
  EXPECT_EQ(fieldsOf(*requests[1], "quest/startBattle")["tid"], "t2");
  EXPECT_EQ(fieldsOf(*requests[1], "quest/startBattle")["battle_id"], "3");
  EXPECT_EQ(fieldsOf(*requests[2], "quest/clearQuest")["tid"], "t3");
  EXPECT_EQ(fieldsOf(*requests[2], "quest/clearQuest")["quest_id"], "4");
}

TEST_F(Legacy, TheStoredQueueMirrorsTheNewestRecordsAndLoadsOnce) {
  auto& prefs = engine::Prefs::shared();
  // The queue holds 32 records, so of the 40 the oldest eight, t0 to t7, are pushed out. Slot 0
  // then holds t8 and slot 31 holds t39.
  for (int i = 0; i < 40; ++i) Api::setApiQueue({{"tid", "t" + std::to_string(i)}}, "battleContinue", {});
  ASSERT_EQ(Api::apiQueue.size(), Api::MAX_QUEUED);
  EXPECT_EQ(prefs.getString("api_queue_0"), R"({"apiname":"battleContinue","tid":"t8"})");
  EXPECT_EQ(prefs.getString("api_queue_31"), R"({"apiname":"battleContinue","tid":"t39"})");
  // Saving a shorter queue must also blank the slots behind its end. Otherwise slots 1 to 31 would
  // still hold old records, and the next load would bring them back to be sent again.
  Api::apiQueue.resize(1);
  Api::saveApiQueue();
  EXPECT_EQ(prefs.getString("api_queue_1"), "");
  EXPECT_EQ(prefs.getString("api_queue_31"), "");

  prefs.setString("api_queue_1", "");
  prefs.setString("api_queue_2", R"({"apiname":"x","tid":"y"})");  // behind the gap: not read
  // Loading reads from slot 0 up to the first empty one and blanks what it has read, so that a
  // record is not loaded twice. Slot 2 lies behind the gap and stays as it was.
  auto loaded = Api::loadApiQueue();
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0], (Api::Record{{"apiname", "battleContinue"}, {"tid", "t8"}}));
  EXPECT_EQ(prefs.getString("api_queue_0"), "");
  EXPECT_EQ(prefs.getString("api_queue_2"), R"({"apiname":"x","tid":"y"})");
}

// The rows given to the callback, the table read through Api and the one read through Api2 must be
// the same, which ties the storage of the two clients together.
TEST_F(Legacy, TableCallsStoreTheirAnswerAndHandBackRows) {
  const std::string rewards = R"({"0":{"id":"1","amount":"104"},"1":{"id":"3","amount":"50"}})";
  EXPECT_TRUE(Api::readLotteryRewards().empty());
  script("lottery/doLottery", 200, rewards);
  Api::doLottery("1", nullptr, rowsRecorder());
  rig.steps(2);
  EXPECT_EQ(statuses, std::vector<long>{200});
  EXPECT_EQ(rows, Api2::readLotteryRewards());
  EXPECT_EQ(Api::readLotteryRewards(), Api2::readLotteryRewards());
  EXPECT_EQ(rows["0"]["amount"], "104");

  // A later lottery is a new transaction, not a replay of the first.
  Api::doLottery("1", nullptr, rowsRecorder());
  // The request is on its way as soon as doLottery returns, so it can be inspected before any
  // step.
  auto lotteries = sent("lottery/doLottery");
  ASSERT_EQ(lotteries.size(), 2u);
  EXPECT_NE(fieldsOf(*lotteries[0], "lottery/doLottery")["tid"], fieldsOf(*lotteries[1], "lottery/doLottery")["tid"]);
  // Gives the second lottery time to finish before rows is cleared and used by the name checks.
  rig.steps(2);

  // For checkName a 401 is the answer that carries rows: the name is taken. The order of the cases
  // matters, since the 500 gives the caller no rows but leaves the table stored by the 401 before
  // it, where the name can still be read.
  struct Case {
    long status;
    std::string name;
  } names[] = {{200, ""}, {401, "ミナ"}, {500, "ミナ"}};
  for (const auto& c : names) {
    script("user/checkName", c.status, R"({"0":{"name":"ミナ"}})");
    rows.clear();
    Api::checkName("ミナ", nullptr, rowsRecorder());
    rig.steps(2);
    EXPECT_EQ(rows.empty(), c.status != 401) << c.status;
    EXPECT_EQ(Api2::readCheckName()["0"]["name"], c.name) << c.status;
  }
  // A name is checked before there is a registered user, so the request has no token member at
  // all, not even an empty one.
  EXPECT_EQ(fieldsOf(*sent("user/checkName").front(), "user/checkName").count("token"), 0u);
}

// The three reads follow one another, user, units, battle flags, and the caller hears once, at the
// end of the chain or at the first failure.
TEST_F(Legacy, UserDataArrivesAsAChainThatStopsAtTheFirstFailure) {
  script("user/getOne", 200, R"({"0":{"name":"A","id_str":"9"}})");
  script("unit/getUserUnits", 200, R"({"0":{"unit_id":"4"}})");
  script("quest/getBattleClearFlag", 200, R"({"1":{"count":"2"}})");
  Api::getUserDataSets(nullptr, statusRecorder());
  rig.steps(6);
  EXPECT_EQ(statuses, std::vector<long>{200});
  EXPECT_EQ(Api::readUser()["0"]["name"], "A");
  EXPECT_EQ(Api::readUserUnits()["0"]["unit_id"], "4");
  EXPECT_EQ(Api::readBattleClearFlag()["1"]["count"], "2");

  script("user/getOne", 200, "{}");
  script("unit/getUserUnits", 503);
  Api::getUserDataSets(nullptr, statusRecorder());
  rig.steps(6);
  EXPECT_EQ(statuses, (std::vector<long>{200, 503}));
  // The one request counted here comes from the first round. The 503 of the units ended the second
  // round before the battle flags were asked for.
  EXPECT_EQ(sent("quest/getBattleClearFlag").size(), 1u);
}

TEST_F(Legacy, RegistrationSendsNewUuidsAndKeepsThemForTheResend) {
  // The ids are drawn in this order: two for the registration fields uuid1 and uuid2, then two for
  // the tid. A change in the order of drawing breaks the expected map.
  engine::UuidSource::inject({"u1", "u2", "t1", "t2"});
  script("user/register", 500);
  script("user/register", 200, R"({"token":"issued"})");
  Api::registerUser("ミナ", nullptr, statusRecorder());
  rig.steps(4);
  auto requests = sent("user/register");
  ASSERT_EQ(requests.size(), 2u);
  std::map<std::string, std::string> expected{
      {"carrier_id", "2"}, {"name", "ミナ"}, {"tid", "t1_t2"}, {"uuid1", "u1"}, {"uuid2", "u2"}};
  EXPECT_EQ(fieldsOf(*requests[0], "user/register"), expected);
  EXPECT_EQ(fieldsOf(*requests[1], "user/register"), expected);
  // The 500 was followed by a re-send and so is not reported.
  EXPECT_EQ(statuses, (std::vector<long>{200}));
  EXPECT_EQ(Api::getToken(), "issued");
}

TEST_F(Legacy, AQueuedRegistrationKeepsItsFieldsEncipheredAndIsSentAsItWas) {
  engine::UuidSource::inject({"u1", "u2", "t1", "t2"});
  // Each send fails, so the registration runs through its six sends and ends in the queue, with
  // one 500 to the caller.
  rig.scripted->setFallback({500, "", 1});
  Api::registerUser("ミナ", nullptr, statusRecorder());
  rig.steps(20);
  EXPECT_EQ(statuses, std::vector<long>{500});
  std::string stored = engine::Prefs::shared().getString("api_queue_0");
  ASSERT_FALSE(stored.empty());
  // Neither the values nor the names of the personal fields may be readable in the prefs. The
  // stored text is searched as it is, without deciphering.
  for (const char* clear : {"ミナ", "u1", "u2", "uuid1", "\"name\""}) EXPECT_EQ(stored.find(clear), std::string::npos) << clear;

  // The new transport drops the failing fallback and the six earlier sends, so the one request
  // found below is the queued one.
  rig.scripted = std::make_shared<engine::ScriptedTransport>();
  engine::Http::shared().setTransport(rig.scripted);
  Api::executeQueue();
  auto requests = sent("user/register");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(fieldsOf(*requests[0], "user/register"),
            (std::map<std::string, std::string>{
                {"carrier_id", "2"}, {"name", "ミナ"}, {"tid", "t1_t2"}, {"uuid1", "u1"}, {"uuid2", "u2"}}));
}

// An answer nobody waits for any more, after the user data was erased, sets no token.
TEST_F(Legacy, ARegistrationAnsweredAfterTheDataWasErasedStoresNoToken) {
  script("user/register", 200, R"({"token":"issued"})");
  Api::registerUser("ミナ", nullptr, statusRecorder());
  // Erased while the registration is still in flight. The caller is answered with 200 all the
  // same, but the token of the late answer must not bring the erased user back.
  Api::eraseUserData();
  rig.steps(2);
  EXPECT_EQ(Api::getToken(), "");
  EXPECT_EQ(statuses, std::vector<long>{200});
}

TEST_F(Legacy, ANewNoticeReplacesTheWholeRowOfItsId) {
  // Rows are merged by id, but a row is replaced as a whole. The stored row 5 has an amount and
  // the new one has not, so the amount must be gone afterwards, while row 7, absent from the
  // answer, stays.
  LocalTables::storeRows("notice", {{"5", {{"title", "A"}, {"amount", "1"}}}, {"7", {{"title", "B"}}}},
                         pairOfPath("notice/getNew"));
  script("notice/getNew", 200, R"({"5":{"title":"C"}})");
  Api::getNewNotice("4", nullptr, statusRecorder());
  rig.steps(2);
  EXPECT_EQ(statuses, std::vector<long>{200});
  auto notices = Api::readCurrentNotice();
  EXPECT_EQ(notices["5"], (std::map<std::string, std::string>{{"title", "C"}}));
  EXPECT_EQ(notices["7"]["title"], "B");
  // The temporary table holds the rows of the latest answer alone, here just row 5.
  EXPECT_EQ(Api::readTmpNotice().size(), 1u);
}

TEST_F(Legacy, ANoticeOpeningThatKeepsFailingStopsAfterOneRoundFromTheQueue) {
  rig.scripted->setFallback({500, "", 1});
  Api::openNotice("5");
  // Enough steps for more than two rounds of six, so that a further round from the queue would
  // show up as more than twelve sends.
  rig.steps(40);
  EXPECT_EQ(sent("notice/open").size(), 12u);  // six sends, then six more from the queue
  // The second failure puts the record back once. It waits there without being sent again.
  ASSERT_EQ(Api::apiQueue.size(), 1u);
  EXPECT_EQ(Api::apiQueue[0].at("notice_id"), "5");
  EXPECT_EQ(rig.scripted->inFlight(), 0u);
}

// The cases share the stored tables and must run in this order. Units at 2 and help at 3 against 1
// make two masters to fetch. When one fails, the batch ends with 400 and the current version stays
// at 1, so the next case asks for both again. Once both arrive, the current version is brought up
// to the latest. An answer without a row is a 400 and changes nothing.
TEST_F(Legacy, MasterVersionCheck) {
  listenForMasters();
  storeVersion("master_current_version", versionRows(1));
  struct Case {
    const char* name;
    TableRows latest;
    std::vector<long> unitAndHelp;  // answers to the unit and help masters, if asked
    std::vector<std::string> asked;
    std::vector<long> callbacks;
    bool copied;
  } cases[] = {
      {"nothing new", versionRows(1), {}, {}, {201}, false},
      {"two raised, one fails", versionRows(1, {{"unit_updated", 2}, {"help_updated", 3}}), {200, 500},
       {"unit/getUnits", "help/getHelps"}, {400}, false},
      {"the same two again", versionRows(1, {{"unit_updated", 2}, {"help_updated", 3}}), {200, 200},
       {"unit/getUnits", "help/getHelps"}, {200}, true},
      {"no row", {}, {}, {}, {400}, false},
  };
  for (const auto& c : cases) {
    rig.scripted = std::make_shared<engine::ScriptedTransport>();
    engine::Http::shared().setTransport(rig.scripted);
    statuses.clear();
    std::string currentBefore = LocalTables::storedText("master_current_version");
    script("user/getMasterVersion", 200, LocalTables::rowsJson(c.latest));
    if (!c.unitAndHelp.empty()) {
      script("unit/getUnits", c.unitAndHelp[0], R"({"1":{"name":"U"}})");
      script("help/getHelps", c.unitAndHelp[1], R"({"1":{"title":"H"}})");
    }
    // Counts left by an image batch do not hold up a master batch.
    Api::currentCount = 3;
    Api::updateCount = 9;
    Api::getMasterVersion(nullptr, statusRecorder());
    rig.steps(4);
    std::vector<std::string> asked;
    for (const auto& r : rig.scripted->sent()) {
      if (r->url() != url("user/getMasterVersion")) asked.push_back(r->url().substr(std::string(kApiUrl).size()));
    }
    // The order in which the masters are asked for is left open, so both lists are sorted before
    // they are compared.
    std::sort(asked.begin(), asked.end());
    std::vector<std::string> expected = c.asked;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(asked, expected) << c.name;
    EXPECT_EQ(statuses, c.callbacks) << c.name;
    std::string current = LocalTables::storedText("master_current_version");
    EXPECT_EQ(current, c.copied ? LocalTables::storedText("master_version") : currentBefore) << c.name;
  }
  EXPECT_EQ(Api::readUnitMaster()["1"]["name"], "U");
  EXPECT_EQ(Api::readCurrentMasterVersion()["0"]["help_updated"], "3");
}

TEST_F(Legacy, AMasterBatchCountsOnceEachTableItAskedForWhateverElseArrives) {
  listenForMasters();
  listenForMasters();  // the developer scene entered again
  for (const char* event : {Api::GET_MASTER, Api::GET_MASTER_ERROR, Api::GET_MASTER_FINISH})
    EXPECT_EQ(signals.listenerCount(event), 1u) << event;
  // With images 1 to 135 in place, getCutinImages below has nothing to download and ends at once,
  // in the middle of the master batch.
  rig.storeImages("cutin", "unit_cut_", 1, 135);
  storeVersion("master_current_version", versionRows(1));
  script("user/getMasterVersion", 200, LocalTables::rowsJson(versionRows(1, {{"unit_updated", 2}, {"help_updated", 3}})));
  script("unit/getUnits", 200, R"({"1":{"name":"U"}})");
  // Scripted directly because script() gives each answer the same short delay. This one has to
  // stay out while the other signals are sent.
  rig.scripted->script(url("help/getHelps"), {200, encoded("help/getHelps", R"({"1":{"title":"H"}})"), 10});
  Api::getMasterVersion(nullptr, statusRecorder());
  rig.steps(4);  // the unit master is in, the help master is not
  // Neither a table the batch did not ask for, nor the same table again, nor an
  // image batch in between brings the end nearer.
  Api::dispatchGetMaster("master_shop");
  // The units have already been counted. Counting them twice would reach two of two while the help
  // master is still missing.
  Api::dispatchGetMaster("master_units");
  Api::getCutinImages(nullptr, nullptr);
  EXPECT_TRUE(statuses.empty());
  // The copy to the current version is made at the end of the batch, not table by table.
  EXPECT_NE(LocalTables::storedText("master_current_version"), LocalTables::storedText("master_version"));
  rig.steps(12);
  EXPECT_EQ(statuses, std::vector<long>{200});
  EXPECT_EQ(LocalTables::storedText("master_current_version"), LocalTables::storedText("master_version"));
}

TEST_F(Legacy, AFieldMissingFromTheCurrentVersionCountsAsRaised) {
  TableRows current = versionRows(1);
  current["0"].erase("shop_updated");
  // A field that the latest version does not have is ignored, however high its value.
  current["0"]["extra_updated"] = "9";
  storeVersion("master_current_version", current);
  storeVersion("master_version", versionRows(1));
  EXPECT_EQ(Api::checkUpdatedMaster(), std::vector<std::string>{"shop_updated"});
}

TEST_F(Legacy, FailuresPostTheDecipheredAnswer) {
  // The two requests are out at the same time with different paths, so each answer has to be
  // deciphered with the pair of its own path.
  script("quest/getQuestClearFlag", 400, R"({"message":"bad token"})");
  script("quest/getStageClearFlag", 200, R"({"1":{"count":"3"}})");
  Api::getQuestClearFlag();
  Api::getStageClearFlag();
  rig.steps(2);
  EXPECT_EQ(apiErrors, std::vector<std::string>{R"({"message":"bad token"})"});
  EXPECT_EQ(Api::readStageClearFlag()["1"]["count"], "3");
  EXPECT_TRUE(Api::readQuestClearFlag().empty());
}

TEST_F(Legacy, ImageDownloadsCallBackOnceTheLastFileIsWritten) {
  rig.storeImages("cutin", "unit_cut_", 1, 135);
  Api::getCutinImages(nullptr, statusRecorder());
  // All files exist, so the batch ends inside the call, with 201 for nothing to do.
  EXPECT_TRUE(rig.scripted->sent().empty());
  EXPECT_EQ(statuses, std::vector<long>{201});

  // Stored from 3 on, so exactly images 1 and 2 are missing and two requests go out. Their answers
  // lead to a single 200.
  rig.storeImages("FullSizeUnit", "unit_illust_", 3, 135);
  rig.scripted->setFallback({200, "enc", 1});
  Api::getFullSizeUnitImages(nullptr, statusRecorder());
  ASSERT_EQ(rig.scripted->sent().size(), 2u);
  rig.steps(2);
  EXPECT_EQ(statuses, (std::vector<long>{201, 200}));
  // The file holds the bytes as they were received. Deciphering is left to the reading of the
  // image.
  EXPECT_EQ(engine::Files::shared().readBytes(UnitImages::localPath("FullSizeUnit", "unit_illust_00002.enc")), "enc");

  // An image refused, or answered empty, never completes the batch.
  for (long status : {404L, 200L}) {
    // Removes one file so that each round has exactly one image to fetch.
    std::remove(UnitImages::localPath("cutin", "unit_cut_00007.enc").c_str());
    rig.scripted->script(kImageUrl + std::string("cutin/unit_cut_00007.enc"), {status, "", 1});
    statuses.clear();
    Api::getCutinImages(nullptr, statusRecorder());
    rig.steps(2);
    // A refusal is passed on with its own status. An empty body under a 200 is turned into 500,
    // because there is nothing to write.
    EXPECT_EQ(statuses, std::vector<long>{status == 200 ? 500 : status});
    EXPECT_FALSE(engine::Files::shared().exists(UnitImages::localPath("cutin", "unit_cut_00007.enc")));
  }
}

TEST_F(Legacy, TheImageVersionCheckFetchesTheChangedImagesAgain) {
  const std::string path = "unit/getCutinImageVersion";
  // The files exist from the start, so what is fetched below is decided by the version lists and
  // not by missing files.
  rig.storeImages("cutin", "unit_cut_", 1, 135, "old");
  rig.scripted->setFallback({200, "new", 1});
  const std::string first = R"({"1":{"id":"1","updated":"1"},"2":{"id":"2","updated":"1"}})";
  const std::string second = R"({"1":{"id":"1","updated":"1"},"2":{"id":"2","updated":"2"},"3":{"id":"3"}})";
  // The second answer equals the first and fetches nothing. In the third, id 2 has gone from 1 to
  // 2 and id 3 is new, so two more images follow, four in all.
  for (const auto& answer : {first, first, second}) script(path, 200, answer);
  for (int i = 0; i < 3; ++i) {
    Api::getCutinImageVersion(nullptr, statusRecorder());
    rig.steps(3);
  }
  // The first check knows no earlier list, so both images are fetched.
  const std::string folderUrl = kImageUrl + std::string("cutin/");
  std::vector<std::string> images;
  for (const auto& r : rig.scripted->sent()) {
    if (r->url().rfind(folderUrl, 0) == 0) images.push_back(r->url().substr(folderUrl.size()));
  }
  EXPECT_EQ(images, (std::vector<std::string>{"unit_cut_00001.enc", "unit_cut_00002.enc", "unit_cut_00002.enc",
                                              "unit_cut_00003.enc"}));
  // An unchanged list also ends with 200 here, unlike getCutinImages, which reports 201.
  EXPECT_EQ(statuses, (std::vector<long>{200, 200, 200}));
  EXPECT_EQ(engine::Files::shared().readBytes(UnitImages::localPath("cutin", "unit_cut_00003.enc")), "new");
}

// The version list is recorded only once every file it named was written.
TEST_F(Legacy, AnImageThatFailedIsAskedForAgainByTheNextCheck) {
  const std::string path = "unit/getCutinImageVersion";
  const std::string versions = R"({"1":{"id":"1","updated":"1"},"2":{"id":"2","updated":"1"},"3":{"id":"3","updated":"1"},)"
                               R"("4":{"id":"4","updated":"1"}})";
  const std::string folderUrl = kImageUrl + std::string("cutin/");
  script(path, 200, versions);
  // This answer serves one request. When image 4 is asked for again, the fallback delivers it.
  rig.scripted->script(folderUrl + "unit_cut_00004.enc", {503, "", 1});
  rig.scripted->setFallback({200, "new", 1});
  Api::getCutinImageVersion(nullptr, statusRecorder());
  rig.steps(4);
  EXPECT_EQ(statuses, std::vector<long>{503});
  // Three of the four images were written, yet the list is not recorded. If it were, the next
  // check would find nothing changed and image 4 would stay missing.
  EXPECT_TRUE(Api::readLocalValues("master_current_cutin", {"id"}, pairOfPath(path).type, pairOfPath(path).file).empty());

  script(path, 200, versions);
  Api::getCutinImageVersion(nullptr, statusRecorder());
  rig.steps(4);
  std::vector<std::string> images;
  for (const auto& r : rig.scripted->sent()) {
    if (r->url().rfind(folderUrl, 0) == 0) images.push_back(r->url().substr(folderUrl.size()));
  }
  // All four of the list, more than the first three, and no image 0.
  EXPECT_EQ(images.size(), 8u);
  EXPECT_EQ(std::count(images.begin(), images.end(), "unit_cut_00004.enc"), 2);
  EXPECT_EQ(statuses, (std::vector<long>{503, 200}));
  EXPECT_EQ(LocalTables::storedText("master_current_cutin"), LocalTables::storedText("master_cutin"));
}

TEST_F(Legacy, ReadImageMakesAFreshTextureEveryTime) {
  auto png = engine::Bitmap(3, 2, {10, 20, 30, 255}).toPng();
  std::string file(png.begin(), png.end());
  // crypt changes the string in place. The key belongs to folder and image number, so the file is
  // stored under number 12 and no other.
  Cipher::crypt(file, *CipherKey::forImage("FullSizeUnit", 12));
  rig.storeImages("FullSizeUnit", "unit_illust_", 12, 12, file);
  rig.storeImages("other", "unit_illust_", 12, 12, file);

  engine::RcPtr<engine::Sprite> first = Api::readImage("FullSizeUnit", "unit_illust_00012.enc");
  engine::RcPtr<engine::Sprite> second = Api::readImage("FullSizeUnit", "unit_illust_00012.enc");
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->texture(), second->texture());
  EXPECT_EQ(first->texture()->bitmap().pixel(2, 1).g, 20);
  // The same bytes under a folder name that has no image key give null, as does a number without a
  // file.
  EXPECT_FALSE(Api::readImage("other", "unit_illust_00012.enc"));
  EXPECT_FALSE(Api::readImage("FullSizeUnit", "unit_illust_00013.enc"));
  engine::ReleasePool::instance().drain();
}

TEST_F(Legacy, ADeeplyNestedRegistrationAnswerStoresNoTokenAndDoesNotCrash) {
  // The token is an array nested 200000 deep. A parser that calls itself for each bracket would
  // run out of stack here. The status still reaches the caller as 200.
  script("user/register", 200, "{\"token\":" + std::string(200000, '[') + std::string(200000, ']') + "}");
  Api::registerUser("ミナ", nullptr, statusRecorder());
  rig.steps(2);
  EXPECT_EQ(statuses, (std::vector<long>{200}));
  EXPECT_EQ(Api::getToken(), "");
}

TEST_F(Legacy, ADeeplyNestedQueueRecordEndsTheLoad) {
  auto& prefs = engine::Prefs::shared();
  prefs.setString("api_queue_0", R"({"apiname":"battleContinue","tid":"a_b"})");
  // The load ends at this slot as it would at an empty one and keeps the records before it.
  prefs.setString("api_queue_1", "{\"tid\":" + std::string(200000, '[') + std::string(200000, ']') + "}");
  auto loaded = Api::loadApiQueue();
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0], (Api::Record{{"apiname", "battleContinue"}, {"tid", "a_b"}}));
}

TEST(LegacyFiles, TheFileSizeLeavesTheReadPositionWhereItWas) {
  std::istringstream stream("twelve bytes");
  // Starts away from 0, so that a size function that merely rewinds to the beginning would be
  // noticed.
  stream.seekg(3);
  EXPECT_EQ(Api::getFileSize(stream), 12);
  EXPECT_EQ(Api2::getFileSize(stream), 12);
  EXPECT_EQ(stream.tellg(), 3);
}
