// The client against the local game server over loopback HTTP, with the server's
// fault injection. The client's 10 s time-outs are scaled down so that a peer that
// never answers costs a fraction of a second per send, while six sends still happen.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <mutex>

#include "ApiRig.h"
#include "LoopbackServer.h"
#include "api/ApiManager.h"
#include "api/ApiQueue.h"
#include "api/UnitImages.h"
#include "engine/net/CurlTransport.h"

namespace {

// 10 s -> 1 s: a planted delay of 2 s times out, an ordinary answer never does.
constexpr double FAULT_TIMEOUT_SCALE = 0.1;
constexpr int FAULT_DELAY_SECONDS = 2;

// Counts the sends per URL on their way to libcurl, and times their answers.
class CountingTransport : public engine::HttpTransport {
 public:
  // Counts before handing over to curl_, so a send that is refused or times out is counted like
  // one that is answered. The wrapper around done keeps a pointer to this object, which therefore
  // has to exist when the answer comes in.
  void start(std::shared_ptr<const engine::HttpRequest> request, Done done) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++sends_[request->url()];
    }
    const auto sent = std::chrono::steady_clock::now();
    curl_.start(std::move(request), [this, sent, done = std::move(done)](long status, std::string body) {
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - sent;
      {
        // The lock ends before done is called. The mutex is not recursive, so a done that starts a
        // re-send or reads a count would otherwise block on it.
        std::lock_guard<std::mutex> lock(mutex_);
        slowest_ = std::max(slowest_, took.count());
      }
      done(status, std::move(body));
    });
  }
  void cancelAll() override { curl_.cancelAll(); }
  int sends(const std::string& url) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Indexing adds a zero for a URL not seen yet, so an address that was never requested reads as
    // 0 sends.
    return sends_[url];
  }
  // Wall seconds from the send to the answer, the longest so far.
  double slowestAnswer() {
    std::lock_guard<std::mutex> lock(mutex_);
    return slowest_;
  }

 private:
  engine::CurlTransport curl_;
  std::mutex mutex_;
  std::map<std::string, int> sends_;
  double slowest_ = 0;
};

// A loopback port that nothing listens on, so every connection is refused.
int unusedPort() {
  // The address is bound with port 0, which lets the system choose a free port. getsockname then
  // reads the choice back, and closing the socket leaves the port without a listener.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

GameServer& server() { return loopbackServer(); }

// Gives each test a fresh client and a fresh counting transport against the shared server. The
// tests drive the client by polling the rig's loop until a call or a batch has ended, then compare
// stored results with the number of sends.
class ServerIntegration : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server outlives a single test, so its data and planted faults are cleared before a new
    // client talks to it.
    server().core().reset();
    server().core().faults.clear();
    rig = std::make_unique<ApiRig>(transport);
    // The port is known only at run time. API calls go below api/1.0/, while images are fetched
    // from the bare base address.
    std::string base = "http://127.0.0.1:" + std::to_string(server().port()) + "/";
    Api2::setServerUrls(base + "api/1.0/", base);
    Api2::init();
  }
  void TearDown() override { rig.reset(); }

  // Returns false if the condition has not come true within the given seconds, so callers assert
  // on the result.
  bool runUntil(const std::function<bool()>& done, double seconds = 10) { return rig->loop.runUntil(done, seconds); }
  // Tells only that the call has ended. A rejected or unanswered call ends too, so tests read the
  // error separately.
  bool finished(const std::string& apiName) {
    return runUntil([&] { return Api2::status(apiName) == API_STATUS_FINISHED; });
  }
  std::string urlOf(const std::string& apiName) { return Api2::baseUrl + ApiCallTable::byName(apiName)->path; }
  // The target is a path without the base address, for a call or an image. The count says how many
  // requests are hit, and -1 goes on without end.
  void plant(const std::string& target, Fault::Kind kind, int status, int count,
             int delay = FAULT_DELAY_SECONDS) {
    Fault fault;
    fault.kind = kind;
    fault.status = status;
    fault.remaining = count;
    fault.delaySeconds = delay;
    server().core().faults.plant(target, fault);
  }
  // Returns void because the ASSERT macros need it. They leave only this helper, so after a
  // failure here the calling test still runs on to its own checks. The getUser call stores the
  // player row that the tests read.
  void registerPlayer(const std::string& name) {
    Api2::registerUser(name);
    ASSERT_TRUE(finished("registerUser"));
    ASSERT_EQ(Api2::error("registerUser"), API_ERROR_NONE);
    Api2::getUser();
    ASSERT_TRUE(finished("getUser"));
  }

  // The fixture shares ownership with the rig so that it can read the counts itself. A new fixture
  // object means counts start from zero.
  std::shared_ptr<CountingTransport> transport = std::make_shared<CountingTransport>();
  std::unique_ptr<ApiRig> rig;
};

}  // namespace

TEST_F(ServerIntegration, RegistersChecksNamesAndReadsThePlayer) {
  Api2::checkName("ミナ");
  ASSERT_TRUE(finished("checkName"));
  EXPECT_EQ(Api2::error("checkName"), API_ERROR_NONE);
  // An empty name in row 0 means the name is free; a taken one is echoed back, as checked further
  // down.
  EXPECT_EQ(Api2::readCheckName()["0"]["name"], "");

  registerPlayer("ミナ");
  EXPECT_FALSE(Api2::getToken().empty());
  auto user = Api2::readUser();
  ASSERT_EQ(user.count("0"), 1u);
  EXPECT_EQ(user["0"]["name"], "ミナ");
  const std::string idStr = user["0"]["id_str"];
  ASSERT_FALSE(idStr.empty());
  // Transaction ids begin with the player's id and an underscore once the player row is stored.
  EXPECT_EQ(Api2::getTransactionId().rfind(idStr + "_", 0), 0u);

  // A taken name answers 401: stored like a success.
  Api2::checkName("ミナ");
  ASSERT_TRUE(finished("checkName"));
  EXPECT_EQ(Api2::error("checkName"), API_ERROR_NONE);
  EXPECT_EQ(Api2::readCheckName()["0"]["name"], "ミナ");
  // Answered calls leave the saved queue, so after this sequence it is an empty object.
  EXPECT_EQ(engine::Prefs::shared().getString(ApiQueue::QUEUE_KEY), "{}");
}

// Runs the same batch twice. The first pass has to fetch masters and images; the second finds
// equal versions and stored images and must not request them again.
TEST_F(ServerIntegration, TheTitleBatchFetchesMastersAndImagesThenAsksForNothingNew) {
  ApiManager runner;
  int mastersAwaitedAfterTheVersionCall = 0;
  auto title = [&] {
    runner.resetMember();
    for (int code : {API_GET_MASTER_VERSION, API_GET_HELP_MASTER, API_GET_NPC_UNITS, API_GET_CUTIN_IMAGES,
                     API_GET_FULL_SIZE_UNIT_IMAGES}) {
      runner.addApiProcess(code);
    }
    return runUntil([&] {
      // The condition itself steps the runner, so each poll of the loop acts as one frame of its
      // owner.
      runner.DownloadUpdata(nullptr);
      if (runner.done() == 1 && runner.step() == 2) {  // the version call has just ended
        for (const auto& name : Api2::masterApiNames)
          mastersAwaitedAfterTheVersionCall += Api2::status(name) != API_STATUS_FINISHED;
      }
      return runner.getNetworkState() == NETWORK_DONE || runner.getNetworkState() == NETWORK_FAILED;
    });
  };
  // Holding back one master for a second makes an early end visible: if the version call did not
  // wait for it, the count of unfinished masters would be above 0.
  plant(ApiCallTable::byName("getQuestMaster")->path, Fault::Kind::Delay, 0, 1, 1);  // a slow first start
  ASSERT_TRUE(title());
  ASSERT_EQ(runner.getNetworkState(), NETWORK_DONE);
  EXPECT_EQ(Api2::masterApiNames.size(), 13u);
  // The version call ends only once every master it asked for is in.
  EXPECT_EQ(mastersAwaitedAfterTheVersionCall, 0);
  EXPECT_EQ(Api2::readTable("getCurrentMasterVersion")["0"].size(), 13u);
  EXPECT_FALSE(Api2::readQuestMaster().empty());
  EXPECT_FALSE(Api2::readUnitMaster().empty());
  EXPECT_FALSE(Api2::readHelpMaster().empty());
  EXPECT_TRUE(UnitImages::decodeImage("FullSizeUnit", "unit_illust_00135.enc"));
  EXPECT_TRUE(UnitImages::decodeImage("cutin", "unit_cut_00001.enc"));

  int before = transport->sends(urlOf("getUnitMaster"));
  ASSERT_TRUE(title());
  EXPECT_EQ(runner.getNetworkState(), NETWORK_DONE);
  EXPECT_TRUE(Api2::masterApiNames.empty());
  // The count is compared with the one taken before the second pass, so it covers that pass alone.
  // The image count on the next line spans both passes and must still be 1.
  EXPECT_EQ(transport->sends(urlOf("getUnitMaster")), before);
  EXPECT_EQ(transport->sends(Api2::imageBaseUrl + "cutin/unit_cut_00001.enc"), 1);
}

// Hundreds of small answers on a few reused connections: none may wait on the
// one before it (a second is far beyond what any of them needs).
TEST_F(ServerIntegration, NoAnswerOfTheTitleBatchTakesASecond) {
  ApiManager runner;
  runner.resetMember();
  for (int code : {API_GET_MASTER_VERSION, API_GET_HELP_MASTER, API_GET_NPC_UNITS, API_GET_CUTIN_IMAGES,
                   API_GET_FULL_SIZE_UNIT_IMAGES}) {
    runner.addApiProcess(code);
  }
  ASSERT_TRUE(runUntil([&] {
    runner.DownloadUpdata(nullptr);
    // FAILED is not accepted here, so a failed batch runs into the time limit and the assertion
    // reports it. Requests still pending are awaited too, so that the slowest answer covers them.
    return runner.getNetworkState() == NETWORK_DONE && engine::Http::shared().pending() == 0;
  }));
  // Shows that images really were downloaded; without it, a batch that sent almost nothing would
  // pass the time check as well.
  EXPECT_GT(transport->sends(Api2::imageBaseUrl + "cutin/unit_cut_00135.enc"), 0);
  EXPECT_LT(transport->slowestAnswer(), 1.0);
}

// Server errors, time-outs and dropped connections are sent again, while 400 and 401 count as
// answers after one send. Two planted 500s therefore cost 2 + 1 = 3 sends, and a connection that
// is dropped each time stops at 6.
TEST_F(ServerIntegration, FaultsAndTheirSends) {
  struct Case {
    const char* name;
    Fault::Kind kind;
    int status, count;
    int sends, error;
  } cases[] = {
      {"400", Fault::Kind::Status, 400, 1, 1, API_ERROR_REJECTED},
      {"401", Fault::Kind::Status, 401, 1, 1, API_ERROR_NONE},
      {"500 twice", Fault::Kind::Status, 500, 2, 3, API_ERROR_NONE},
      {"a time-out", Fault::Kind::Delay, 0, 1, 2, API_ERROR_NONE},
      {"a dropped connection", Fault::Kind::Drop, 0, 1, 2, API_ERROR_NONE},
      {"dropped every time", Fault::Kind::Drop, 0, -1, 6, API_ERROR_NO_ANSWER},
  };
  for (const auto& c : cases) {
    engine::Http::shared().setTimeoutScale(FAULT_TIMEOUT_SCALE);
    plant("help/getHelps", c.kind, c.status, c.count);
    Api2::getHelpMaster();
    // Read while the call is in flight, when its status entry holds the transaction id. The id is
    // needed below to find the call in the saved queue.
    std::string tid = Api2::apiStatus["getHelpMaster"];
    ASSERT_TRUE(finished("getHelpMaster")) << c.name;
    EXPECT_EQ(transport->sends(urlOf("getHelpMaster")), c.sends) << c.name;
    EXPECT_EQ(Api2::error("getHelpMaster"), c.error) << c.name;
    bool kept = engine::Prefs::shared().getString(ApiQueue::QUEUE_KEY).find(tid) != std::string::npos;
    // A call that never got an answer stays in the saved queue; an answered one is removed, even
    // if it was rejected.
    EXPECT_EQ(kept, c.error == API_ERROR_NO_ANSWER) << c.name;
    // Rebuilds the fixture by hand between cases. The transport is replaced after the old rig has
    // gone and before SetUp passes it to the new one, so the next case counts from zero.
    TearDown();
    transport = std::make_shared<CountingTransport>();
    SetUp();
  }
}

// A refused connection fails at once, so this test reaches the sixth send without shortening the
// time-outs.
TEST_F(ServerIntegration, AServerThatNeverConnectsIsSentSixTimesThenFails) {
  int closedPort = unusedPort();
  Api2::setServerUrls("http://127.0.0.1:" + std::to_string(closedPort) + "/api/1.0/", Api2::imageBaseUrl);
  Api2::init();
  Api2::getUser();
  std::string tid = Api2::apiStatus["getUser"];
  ASSERT_TRUE(finished("getUser"));
  // urlOf reads the base address now in force, so this counts the sends to the closed port.
  EXPECT_EQ(transport->sends(urlOf("getUser")), 6);
  EXPECT_EQ(Api2::error("getUser"), API_ERROR_NO_ANSWER);
  EXPECT_NE(engine::Prefs::shared().getString(ApiQueue::QUEUE_KEY).find(tid), std::string::npos);
}

TEST_F(ServerIntegration, AnImageAnswered404LeavesNoFileAndFailsTheFolder) {
  rig->storeImages("cutin", "unit_cut_", 1, 135);
  // Images 1 to 135 are present except number 3, so the folder has exactly one download to make,
  // and that one gets the planted 404.
  std::remove(UnitImages::localPath("cutin", "unit_cut_00003.enc").c_str());
  plant("cutin/unit_cut_00003.enc", Fault::Kind::Status, 404, 1);
  Api2::getCutinImages();
  ASSERT_TRUE(runUntil([] { return Api2::getCutinImagesStatus() == API_STATUS_FINISHED; }));
  EXPECT_EQ(Api2::getCutinImagesError(), 1);
  // No file may be written for the failed answer, because its presence would make the image look
  // already fetched.
  EXPECT_FALSE(engine::Files::shared().exists(UnitImages::localPath("cutin", "unit_cut_00003.enc")));
}
