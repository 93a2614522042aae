// The callback-style client against the local game server over loopback HTTP,
// with the server's fault injection.
#include <gtest/gtest.h>

#include "ApiRig.h"
#include "LoopbackServer.h"
#include "api/Api.h"
#include "api/UnitImages.h"
#include "engine/input/Signals.h"
#include "engine/net/CurlTransport.h"

namespace {

// 5 s -> 0.5 s, so that an answer delayed by 1 s times out.
constexpr double TIMEOUT_SCALE = 0.1;

// Here the answers come over a real connection, so the tests wait for a condition instead of
// counting steps.
class LegacyServer : public ::testing::Test {
 protected:
  // The server is shared by the tests of this program. Its players and planted faults are cleared
  // first, so that no test depends on the one before it.
  void SetUp() override {
    loopbackServer().core().reset();
    loopbackServer().core().faults.clear();
    std::string base = "http://127.0.0.1:" + std::to_string(loopbackServer().port()) + "/";
    Api::reset();
    Api::setServerUrls(base + "api/1.0/", base);
    Api::setEventDispatcher(&signals);
    signals.addSignalListener(Api::API_ERROR, [this](engine::Variant* v) { apiErrors.push_back(v->asString()); });
  }
  // The loopback connections close with their transport; kept alive, they
  // would hold up the server's stop at exit.
  void TearDown() override {
    engine::Http::shared().setTransport(rig.scripted);
    loopbackServer().core().faults.clear();
    Api::reset();
  }

  // Returns false when done has not come true within the limit, so callers assert the result.
  bool runUntil(const std::function<bool()>& done) { return rig.loop.runUntil(done, 10); }
  Api::StatusCallback recorder() {
    return [this](long status) { statuses.push_back(status); };
  }
  // Counts the answers since statuses was last cleared, not those still to come. After one answer,
  // the next wait is for answered(2).
  bool answered(std::size_t count) {
    return runUntil([&] { return statuses.size() >= count; });
  }
  // Leaves statuses empty, so a test counts its own answers from 1. The user is read as well
  // because transaction ids begin with the stored id_str. The ASSERT macros need a void function,
  // and a failed one returns from this helper alone.
  void registerPlayer() {
    Api::registerUser("リオ", nullptr, recorder());
    ASSERT_TRUE(answered(1));
    ASSERT_EQ(statuses.back(), 200);
    Api::getUser(nullptr, [this](long status, const TableRows&) { statuses.push_back(status); });
    ASSERT_TRUE(answered(2));
    statuses.clear();
  }
  // A count of -1 keeps the fault until the faults are cleared, while 1 spends it on a single
  // request. The delay matters for Fault::Kind::Delay, which is planted with status 0.
  void plant(const std::string& target, Fault::Kind kind, int status, int count) {
    Fault fault;
    fault.kind = kind;
    fault.status = status;
    fault.remaining = count;
    fault.delaySeconds = 1;
    loopbackServer().core().faults.plant(target, fault);
  }

  ApiRig rig{std::make_shared<engine::CurlTransport>()};
  engine::Signals signals;
  std::vector<std::string> apiErrors;
  std::vector<long> statuses;
};

}  // namespace

TEST_F(LegacyServer, RegistersDrawsAndReadsWhatTheLiveClientReads) {
  registerPlayer();
  EXPECT_FALSE(Api::getToken().empty());
  auto user = Api::readUser();
  EXPECT_EQ(user["0"]["name"], "リオ");
  // An id_str of "9" gives a transaction id that starts with "9_".
  EXPECT_EQ(Api::getTransactionId().rfind(user["0"]["id_str"] + "_", 0), 0u);

  TableRows drawn;
  Api::doLottery("1", nullptr, [&](long status, const TableRows& rows) {
    statuses.push_back(status);
    drawn = rows;
  });
  ASSERT_TRUE(answered(1));
  EXPECT_EQ(statuses, std::vector<long>{200});
  EXPECT_FALSE(drawn.empty());
  EXPECT_EQ(Api::readLotteryRewards(), drawn);
  EXPECT_EQ(Api2::readLotteryRewards(), drawn);

  TableRows taken;
  Api::checkName("リオ", nullptr, [&](long status, const TableRows& rows) {
    statuses.push_back(status);
    taken = rows;
  });
  ASSERT_TRUE(answered(2));
  // The player's own name is taken too, and the 401 brings the row that holds it.
  EXPECT_EQ(statuses.back(), 401);
  EXPECT_EQ(taken["0"]["name"], "リオ");
}

TEST_F(LegacyServer, FailedSendsAreQueuedAndTheQueueSendsThemOnce) {
  registerPlayer();
  // The fault outlasts the re-sends, so the call ends in the queue with a single 500.
  plant("quest/startBattle", Fault::Kind::Status, 500, -1);
  Api::startBattle("1", nullptr, recorder());
  ASSERT_TRUE(answered(1));
  EXPECT_EQ(statuses, std::vector<long>{500});
  ASSERT_EQ(Api::apiQueue.size(), 1u);
  std::string tid = Api::apiQueue[0].at("tid");
  EXPECT_EQ(engine::Prefs::shared().getString("api_queue_0"),
            R"({"apiname":"startBattle","battle_id":"1","tid":")" + tid + R"("})");

  // Must come before executeQueue, or the queued send would fail as well and go back to the queue.
  loopbackServer().core().faults.clear();
  statuses.clear();
  // The caller heard of the failure when the call was queued; the queued send answers nobody.
  Api::executeQueue();
  EXPECT_EQ(Api::tidMap.size(), 1u);
  // No callback tells of the queued send, so its end is seen by its transaction leaving the map.
  ASSERT_TRUE(runUntil([] { return Api::tidMap.empty(); }));
  EXPECT_TRUE(statuses.empty());
  EXPECT_TRUE(Api::apiQueue.empty());
}

TEST_F(LegacyServer, ATimedOutAnswerIsSentAgainAndARefusalPostsTheServersText) {
  registerPlayer();
  // Set after registerPlayer, so that the registration still has the full time-outs.
  engine::Http::shared().setTimeoutScale(TIMEOUT_SCALE);
  // One delayed answer: it comes after 1 s, the client gives up after 0.5 s, and the re-send is
  // answered in time.
  plant("quest/startBattle", Fault::Kind::Delay, 0, 1);
  Api::startBattle("1", nullptr, recorder());
  ASSERT_TRUE(answered(1));
  EXPECT_EQ(statuses, std::vector<long>{200});  // the time-out (0) reached nobody

  Api::startBattle("99", nullptr, recorder());
  ASSERT_TRUE(answered(2));
  EXPECT_EQ(statuses.back(), 400);
  ASSERT_EQ(apiErrors.size(), 1u);
  // The brace shows that the text was deciphered to JSON.
  EXPECT_NE(apiErrors[0].find('{'), std::string::npos);
}

TEST_F(LegacyServer, MastersAndImagesFollowTheServersVersions) {
  Api::setGetMasterListener();
  Api::setGetMasterErrorListenr();
  Api::setGetMasterFinishListener();
  // The client has no current version yet, so masters are fetched and the batch ends with 200. The
  // second check finds both versions equal and ends with 201.
  Api::getMasterVersion(nullptr, recorder());
  ASSERT_TRUE(answered(1));
  EXPECT_EQ(statuses, std::vector<long>{200});
  EXPECT_FALSE(Api::readUnitMaster().empty());
  EXPECT_FALSE(Api::readStageMaster().empty());
  EXPECT_EQ(Api::readCurrentMasterVersion(), Api::readMasterVersion());
  Api::getMasterVersion(nullptr, recorder());
  ASSERT_TRUE(answered(2));
  EXPECT_EQ(statuses.back(), 201);

  statuses.clear();
  registerPlayer();
  Api::getCutinImageVersion(nullptr, recorder());
  ASSERT_TRUE(answered(1));
  EXPECT_EQ(statuses, std::vector<long>{200});
  // Decoding the last image shows that the files arrived whole and match their keys.
  EXPECT_TRUE(UnitImages::decodeImage("cutin", "unit_cut_00135.enc"));
  // Unchanged versions fetch nothing, not even a file that has gone missing.
  std::remove(UnitImages::localPath("cutin", "unit_cut_00001.enc").c_str());
  Api::getCutinImageVersion(nullptr, recorder());
  ASSERT_TRUE(answered(2));
  EXPECT_EQ(statuses.back(), 200);
  // The callback alone would not rule out a download still running, so the pending requests are
  // checked too.
  EXPECT_EQ(engine::Http::shared().pending(), 0u);
  EXPECT_FALSE(engine::Files::shared().exists(UnitImages::localPath("cutin", "unit_cut_00001.enc")));
}
