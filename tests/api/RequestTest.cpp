/*
 * Follows a request from the Api2 call to its stored answer over a scripted transport. A call
 * builds its JSON, enciphers it, records it in the queue and sends it at once; its status stays
 * "sent" until the frame loop delivers an outcome. That outcome sets the error code, may store a
 * table or the token, and decides whether the queue record goes or stays. UUIDs injected before
 * the call make transaction ids predictable, and a tid must be read from Api2::apiStatus before
 * stepping, since a finished call loses its entry.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "api/ApiQueue.h"
#include "ApiRig.h"

namespace {

// Four ids that differ at a glance, so an expected text shows which draw of the UUID source ended
// up in which member.
const std::string U1 = "11111111-1111-4111-8111-111111111111";
const std::string U2 = "22222222-2222-4222-8222-222222222222";
const std::string U3 = "33333333-3333-4333-8333-333333333333";
const std::string U4 = "44444444-4444-4444-8444-444444444444";

std::string queueText() { return engine::Prefs::shared().getString(ApiQueue::QUEUE_KEY); }

// Row "0" of the "user" table is the one whose id_str transaction ids start with.
void storeUser(const std::string& idStr) {
  LocalTables::setMaster("user", ApiRig::answer("getUser", R"({"0":{"id_str":")" + idStr + R"(","name":"x"}})"));
}

// The request text without its "token" member.
std::string withoutToken(std::string json) {
  // The bare form comes last because it is contained in the other two and would leave a stray
  // comma. {"tid":"TID","token":"TOK"} matches the first form and becomes {"tid":"TID"};
  // {"token":"TOK"} matches only the last and becomes {}.
  for (const char* member : {",\"token\":\"TOK\"", "\"token\":\"TOK\",", "\"token\":\"TOK\""}) {
    auto at = json.find(member);
    if (at != std::string::npos) return json.erase(at, std::strlen(member));
  }
  // Reached by calls that send no token, such as checkName.
  return json;
}

}  // namespace

// Members stand in name order whatever the order of the arguments: addUnitCost puts its first
// argument in unit_id and its second in target_unit_id. The master getters send no tid, and
// checkName sends no token even though one is set.
TEST(Request, BodiesCarryTheMembersOfTheirCall) {
  ApiRig rig;
  Api2::setToken("TOK");
  struct Case {
    const char* apiName;
    std::string first, second;
    std::string json;  // with the tid written as TID
  } cases[] = {
      {"startBattle", "12", "", R"({"battle_id":"12","tid":"TID","token":"TOK"})"},
      {"addUnitCost", "3,4", "9", R"({"target_unit_id":"9","tid":"TID","token":"TOK","unit_id":"3,4"})"},
      {"checkName", "名前\"", "", R"({"name":"名前\"","tid":"TID"})"},
      {"getUnitMaster", "", "", R"({"token":"TOK"})"},
      {"getMasterVersion", "", "", R"({"token":"TOK"})"},
      {"setProtect", "5|2,6|0", "", R"({"tid":"TID","token":"TOK","unit_id":"5|2,6|0"})"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // The queue ignores a second record under a known tid, so a repeated id would leave the later
    // calls of this loop unrecorded. The first call gets U1 with "1" appended, then "_" and U2.
    const std::string first = U1 + std::to_string(++n);  // a fresh tid per call
    engine::UuidSource::inject({first, U2});
    Api2::request(c.apiName, c.first, c.second);
    auto sent = rig.sentTo(ApiRig::url(c.apiName));
    ASSERT_EQ(sent.size(), 1u) << c.apiName;
    const std::string& body = sent[0]->body();
    ASSERT_EQ(body.substr(0, 5), "data=") << c.apiName;
    std::string expected = c.json;
    const std::string tid = first + "_" + U2;
    auto at = expected.find("TID");
    // The master getters have no TID to replace, but their tid still exists: it is the key of
    // their queue record.
    if (at != std::string::npos) expected.replace(at, 3, tid);
    EXPECT_EQ(ApiRig::decodeBody(body, ApiRig::pairOf(c.apiName)), expected) << c.apiName;
    // Every request is recorded under its tid, the master getters' too, without the token.
    const std::string queued = ApiRig::answer(c.apiName, withoutToken(expected));
    // The record's data is the request text without its token, enciphered with the same pair as
    // the body, so it differs from the body wherever a token was sent.
    EXPECT_NE(queueText().find("\"" + tid + "\":{\"apiName\":\"" + c.apiName + "\",\"data\":\"" + queued +
                               "\",\"tid\":\"" + tid + "\"}"),
              std::string::npos)
        << c.apiName;
    // No frame has been stepped, so even an immediate outcome could not have been delivered yet.
    EXPECT_EQ(Api2::status(c.apiName), API_STATUS_SENT);
    EXPECT_EQ(Api2::apiStatus[c.apiName], tid);
  }
}

// Four ids are drawn in a fixed order: the first two form the tid, as no user is stored yet, and
// the next two become uuid1 and uuid2. The order of the injected list therefore matters.
TEST(Request, RegistrationSendsFreshUuidsAndStoresTheAnsweredTokenEnciphered) {
  ApiRig rig;
  EXPECT_EQ(Api2::getToken(), "");
  engine::UuidSource::inject({U1, U2, U3, U4});
  rig.script("registerUser", 200, R"({"token":"secret-token"})");
  Api2::registerUser("ミナ");
  auto sent = rig.sentTo(ApiRig::url("registerUser"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(ApiRig::decodeBody(sent[0]->body(), ApiRig::pairOf("registerUser")),
            R"({"carrier_id":"2","name":"ミナ","tid":")" + U1 + "_" + U2 + R"(","uuid1":")" + U3 +
                R"(","uuid2":")" + U4 + R"("})");
  rig.steps(1);
  EXPECT_EQ(Api2::status("registerUser"), API_STATUS_FINISHED);
  EXPECT_EQ(Api2::error("registerUser"), API_ERROR_NONE);
  EXPECT_EQ(Api2::getToken(), "secret-token");
  std::string stored = base64_decode(engine::Prefs::shared().getString("api_token"));
  EXPECT_NE(stored, "secret-token");
  // The cipher undoes itself: running it over the enciphered bytes with the same key restores the
  // text in place.
  Cipher::crypt(stored, CipherKey::forToken());
  EXPECT_EQ(stored, "secret-token");
}

// The second attempt draws only "t3" and "t4" for a new tid, while uuid1 and uuid2 stay U3 and U4
// from the refused first attempt.
TEST(Request, ARegistrationSentAgainCarriesTheDeviceIdsOfTheFirst) {
  ApiRig rig;
  engine::UuidSource::inject({U1, U2, U3, U4, "t3", "t4"});
  rig.script("registerUser", 400, "");
  rig.script("registerUser", 200, R"({"token":"secret-token"})");
  Api2::registerUser("ミナ");
  rig.steps(1);
  Api2::registerUser("ミナ");
  auto sent = rig.sentTo(ApiRig::url("registerUser"));
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(ApiRig::decodeBody(sent[1]->body(), ApiRig::pairOf("registerUser")),
            R"({"carrier_id":"2","name":"ミナ","tid":"t3_t4","uuid1":")" + U3 + R"(","uuid2":")" + U4 + R"("})");
}

// Status 200 is not enough here: a missing token, a token that is not a text, and an unreadable
// answer all end as rejected and leave the token empty.
TEST(Request, RegistrationAnswerWithoutATokenIsAFailure) {
  for (const char* json : {R"({"user":"1"})", R"({"token":7})", "not json"}) {
    ApiRig rig;
    rig.script("registerUser", 200, json);
    Api2::registerUser("a");
    rig.steps(1);
    EXPECT_EQ(Api2::status("registerUser"), API_STATUS_FINISHED) << json;
    EXPECT_EQ(Api2::error("registerUser"), API_ERROR_REJECTED) << json;
    EXPECT_EQ(Api2::getToken(), "") << json;
  }
}

// Without a stored user the id takes two UUIDs; with one it is the user's id_str and a single
// UUID, here U3.
TEST(Request, TransactionIdUsesTheStoredUserOnceThereIsOne) {
  ApiRig rig;
  engine::UuidSource::inject({U1, U2, U3});
  EXPECT_EQ(Api2::getTransactionId(), U1 + "_" + U2);
  storeUser("u-77");
  EXPECT_EQ(Api2::getTransactionId(), "u-77_" + U3);
}

// 200 and 401 are taken as answers and 400 as a refusal, each after one send. The other statuses
// listed, -1, 0, 404 and 500, cause another send, up to six in all. Only a call that runs out of
// sends keeps its record, so that it can be sent later.
TEST(Request, OutcomesByAnswerStatus) {
  struct Case {
    const char* name;
    std::vector<long> statuses;  // one per send
    size_t sends;
    int error;
    bool recordKept;
    bool stored;
  } cases[] = {
      {"200", {200}, 1, API_ERROR_NONE, false, true},
      {"401 like 200", {401}, 1, API_ERROR_NONE, false, true},
      {"400 at once", {400}, 1, API_ERROR_REJECTED, false, false},
      {"never connects", {-1, -1, -1, -1, -1, -1}, 6, API_ERROR_NO_ANSWER, true, false},
      {"500 then 200", {500, 0, 200}, 3, API_ERROR_NONE, false, true},
      {"404 every time", {404, 404, 404, 404, 404, 404}, 6, API_ERROR_NO_ANSWER, true, false},
  };
  for (const auto& c : cases) {
    ApiRig rig;
    for (long status : c.statuses) rig.script("getUser", status, R"({"0":{"name":"A"}})");
    Api2::getUser();
    // Taken before the frames run, because the entry is erased when the call finishes, as the last
    // check of the loop confirms.
    std::string tid = Api2::apiStatus["getUser"];
    // Ten frames are more than six sends need, so a seventh send would show up in the count.
    rig.steps(10);
    auto sent = rig.sentTo(ApiRig::url("getUser"));
    EXPECT_EQ(sent.size(), c.sends) << c.name;
    for (const auto& r : sent) EXPECT_EQ(r->body(), sent[0]->body()) << c.name;  // same body and tid
    EXPECT_EQ(Api2::status("getUser"), API_STATUS_FINISHED) << c.name;
    EXPECT_EQ(Api2::error("getUser"), c.error) << c.name;
    EXPECT_EQ(queueText().find(tid) != std::string::npos, c.recordKept) << c.name;
    EXPECT_EQ(Api2::readUser().count("0"), c.stored ? 1u : 0u) << c.name;
    EXPECT_EQ(Api2::apiStatus.count("getUser"), 0u) << c.name;
  }
}

TEST(Request, EveryPostSetsTheClientTimeOutsOfTenSeconds) {
  ApiRig rig;
  // A different value is set first, so the 10 seconds found on the request can only come from the
  // post itself.
  engine::Http::shared().setConnectTimeout(3);
  Api2::getUser();
  auto sent = rig.sentTo(ApiRig::url("getUser"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_DOUBLE_EQ(sent[0]->connectTimeout(), 10);
  EXPECT_DOUBLE_EQ(sent[0]->readTimeout(), 10);
}

// Status is kept by name, not by request: the first answer marks the name finished while the
// second is still on its way. The later answer then overwrites the table, so "a" becomes "b".
TEST(Request, TwoRequestsOfOneNameShareOneStatus) {
  ApiRig rig;
  rig.script("getHelpMaster", 200, R"({"1":{"title":"a"}})", 1);
  rig.script("getHelpMaster", 200, R"({"1":{"title":"b"}})", 3);
  Api2::getHelpMaster();
  Api2::getHelpMaster();
  rig.steps(1);
  EXPECT_EQ(Api2::status("getHelpMaster"), API_STATUS_FINISHED);
  EXPECT_EQ(Api2::readHelpMaster()["1"]["title"], "a");
  rig.steps(3);
  EXPECT_EQ(Api2::readHelpMaster()["1"]["title"], "b");
}

// Clearing the statuses does not cancel the request; its answer is still stored and sets the
// status again.
TEST(Request, AnswerAfterTheRequesterIsGoneIsStillStored) {
  ApiRig rig;
  rig.script("getBook", 200, R"({"3":{"status":1}})", 2);
  Api2::getBook();
  Api2::clearApiStatus();
  rig.steps(2);
  EXPECT_EQ(Api2::status("getBook"), API_STATUS_FINISHED);
  EXPECT_EQ(Api2::readBook()["3"]["status"], "1");
}

namespace {

// Fails every request inside start(), as a transport must not; the client still
// sees each failure later, from the frame loop, and re-sends from there.
class FailingAtOnceTransport : public engine::HttpTransport {
 public:
  // Calls back before returning, so the client is told of the failure while it is still inside its
  // own send.
  void start(std::shared_ptr<const engine::HttpRequest>, Done done) override {
    ++starts;
    done(-1, "");
  }
  void cancelAll() override {}
  int starts = 0;
};

}  // namespace

// The first send happens inside getUser. Each of the next five frames delivers one failure and
// sends again, so frame 1 ends with 2 starts and frame 5 with 6. The sixth frame delivers the last
// failure and ends the call without another send.
TEST(Request, ASynchronousTransportFailureStillArrivesFromTheFrameLoop) {
  auto transport = std::make_shared<FailingAtOnceTransport>();
  ApiRig rig(transport);
  Api2::getUser();
  EXPECT_EQ(transport->starts, 1);
  EXPECT_EQ(Api2::status("getUser"), API_STATUS_SENT);
  for (int frame = 1; frame <= 5; ++frame) {
    rig.steps(1);
    EXPECT_EQ(transport->starts, frame + 1);
    EXPECT_EQ(Api2::status("getUser"), API_STATUS_SENT);
  }
  rig.steps(1);
  EXPECT_EQ(transport->starts, 6);
  EXPECT_EQ(Api2::status("getUser"), API_STATUS_FINISHED);
  EXPECT_EQ(Api2::error("getUser"), API_ERROR_NO_ANSWER);
}

// The token's value is an array 200,000 levels deep. The answer must be refused for its depth,
// like any unreadable one, rather than exhaust the stack.
TEST(Request, ADeeplyNestedRegistrationAnswerIsAFailedAnswerAndStoresNoToken) {
  ApiRig rig;
  rig.script("registerUser", 200, "{\"token\":" + std::string(200000, '[') + std::string(200000, ']') + "}");
  Api2::registerUser("ミナ");
  rig.steps(1);
  EXPECT_EQ(Api2::status("registerUser"), API_STATUS_FINISHED);
  EXPECT_EQ(Api2::error("registerUser"), API_ERROR_REJECTED);
  EXPECT_EQ(Api2::getToken(), "");
}

// A resend keeps the tid only if the earlier call got no answer and the argument is the same, so
// that the server can recognise the repeat. A refusal with 400 counts as an answer, and another
// battle is another call.
TEST(Request, AResendRepeatsOnlyACallThatGotNoAnswerWithItsArguments) {
  struct Case {
    const char* name;
    long firstAnswer;          // every send of the first request
    std::string resentBattle;  // the resend's argument
    bool sameTid;
  } cases[] = {
      {"no answer: the same call", -1, "12", true},
      {"no answer, another battle: a new call", -1, "13", false},
      {"refused: a new call", 400, "12", false},
      {"answered: a new call", 200, "12", false},
  };
  for (const auto& c : cases) {
    ApiRig rig;
    Api2::setToken("TOK");
    // The fallback serves every send, so -1 uses up all the tries, while 400 and 200 end the call
    // after one.
    rig.scripted->setFallback({c.firstAnswer, ApiRig::answer("startBattle", "{}"), 1});
    Api2::start(API_START_BATTLE, "12", "");
    const std::string firstTid = Api2::apiStatus["startBattle"];
    rig.steps(10);
    ASSERT_EQ(Api2::status("startBattle"), API_STATUS_FINISHED) << c.name;
    // Counted here because the number differs by case; the resend must add exactly one to it.
    const size_t sends = rig.sentTo(ApiRig::url("startBattle")).size();

    rig.scripted->setFallback({200, ApiRig::answer("startBattle", "{}"), 1});
    ASSERT_TRUE(Api2::resend(API_START_BATTLE, c.resentBattle, "")) << c.name;
    EXPECT_EQ(Api2::apiStatus["startBattle"] == firstTid, c.sameTid) << c.name;
    rig.steps(2);
    const auto sent = rig.sentTo(ApiRig::url("startBattle"));
    ASSERT_EQ(sent.size(), sends + 1) << c.name;
    // The body contains the tid, so it is byte for byte the same exactly when the tid is kept.
    EXPECT_EQ(sent.back()->body() == sent.front()->body(), c.sameTid) << c.name;
    EXPECT_EQ(Api2::error("startBattle"), API_ERROR_NONE) << c.name;
    // The record of a call that was never answered stays; the resent one's goes with its answer.
    EXPECT_EQ(queueText().find(firstTid) != std::string::npos, c.firstAnswer == -1 && !c.sameTid) << c.name;
    // Once answered, a resend is a new call.
    ASSERT_TRUE(Api2::resend(API_START_BATTLE, c.resentBattle, ""));
    EXPECT_NE(Api2::apiStatus["startBattle"], firstTid) << c.name;
  }
}
