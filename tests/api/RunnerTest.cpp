/*
 * Steps ApiManager through its batches against scripted answers and checks one ordered log of what
 * the progress view showed and which callbacks ran. RunnerRig installs a view factory whose views
 * write to the same log as the callbacks, so a test can compare the interleaving as a single list.
 * A test queues codes on the idle runner, which arms it, then calls frame or runUntilSettled and
 * reads the state, the log and the requests sent. The runner rests in DONE or FAILED after a
 * batch, and a further step takes it from DONE back to IDLE.
 */
#include <gtest/gtest.h>

#include "ApiRig.h"
#include "api/ApiManager.h"
#include "engine/base/Log.h"
#include "engine/base/LogCapture.h"

namespace {

// Records what the runner shows, in order, into a log shared with the test.
class RecordingView : public ApiProgressView {
 public:
  explicit RecordingView(std::vector<std::string>& log) : log_(log) { log_.push_back("open"); }
  void setBarScale(float scale) override { log_.push_back(engine::strf("bar %.2f", scale)); }
  void setPercentText(const std::string& text) override { log_.push_back(text); }
  void setImageText(const std::string& text) override { log_.push_back(text); }
  void close() override { log_.push_back("close"); }

 private:
  std::vector<std::string>& log_;
};

struct RunnerRig : ApiRig {
  RunnerRig() {
    // The lambda holds this rig's address while the factory is shared state, so the destructor has
    // to clear it before the rig is gone.
    ApiProgressView::setFactory([this](engine::Layer*) { return std::make_unique<RecordingView>(log); });
    runner.resetMember();
  }
  ~RunnerRig() { ApiProgressView::setFactory(nullptr); }

  void arm(const std::vector<int>& codes) {
    // This does not empty the queue: codes left over from a failed batch stay ahead of the ones
    // added below.
    runner.resetMember();
    for (int code : codes) runner.addApiProcess(code);
    runner.setDLErrCallback([this] { log.push_back("error"); });
    runner.setDLEndCallback([this] { log.push_back("end"); });
  }
  // One frame of the owner: the runner's step, then the engine's completions.
  void frame() {
    // An idle runner is not stepped, but the engine still advances and the frame still counts.
    if (runner.getNetworkState() != NETWORK_IDLE) runner.DownloadUpdata(nullptr);
    steps(1);
    ++frames;
  }
  // The limit applies to the rig's running total, because frames is not reset between calls. The
  // result is the same whether the batch settled or the limit was hit, so a test checks the state
  // as well.
  int runUntilSettled(int maxFrames = 200) {
    while (frames < maxFrames) {
      frame();
      int state = runner.getNetworkState();
      if (state == NETWORK_DONE || state == NETWORK_FAILED) break;
    }
    return frames;
  }

  std::vector<std::string> log;  // outlives the runner, whose view writes to it
  ApiManager runner;
  int frames = 0;
};

std::vector<std::string> only(const std::vector<std::string>& log, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& line : log) {
    // Searching backwards from position 0 can match only at the start of the line, which makes
    // this a prefix test.
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  }
  return out;
}

}  // namespace

TEST(Runner, OneCallEndsOnTheSeventhFrameThenGoesIdle) {
  RunnerRig rig;
  EXPECT_EQ(rig.runner.getNetworkState(), NETWORK_IDLE);
  rig.script("startBattle", 200);
  rig.runner.resetMember();
  rig.runner.addApiProcess(API_START_BATTLE, "3");
  // The callback runs inside a frame, before the counter is raised. In the seventh frame the
  // counter still reads 6, hence the added 1.
  rig.runner.setDLEndCallback([&] { rig.log.push_back(engine::strf("end at %d", rig.frames + 1)); });
  EXPECT_EQ(rig.runner.getNetworkState(), NETWORK_RUNNING);
  EXPECT_EQ(rig.runUntilSettled(), 7);
  EXPECT_EQ(rig.log, (std::vector<std::string>{"open", "bar 1.00", "100％", "end at 7", "close"}));
  EXPECT_EQ(rig.runner.getNetworkState(), NETWORK_DONE);
  EXPECT_EQ(Api2::startBattleStatus(), API_STATUS_FINISHED);
  EXPECT_EQ(Api2::startBattleError(), API_ERROR_NONE);
  // DONE lasts until the next step, and that step returns the runner to IDLE.
  rig.frame();
  EXPECT_EQ(rig.runner.getNetworkState(), NETWORK_IDLE);
  auto sent = rig.sentTo(ApiRig::url("startBattle"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(ApiRig::decodeBody(sent[0]->body(), ApiRig::pairOf("startBattle")).find(R"("battle_id":"3")"),
            std::string::npos);
}

// Percentages are cut, not rounded: with three calls, two finished give 66.67, shown as 66. With
// five calls each one adds 20.
TEST(Runner, PercentagesAndBarFollowFinishedCalls) {
  struct Case {
    std::vector<int> codes;
    std::vector<std::string> percents;
  } cases[] = {
      {{API_GET_USER, API_GET_USER_UNITS, API_GET_BATTLE_CLEAR_FLAG, API_GET_BOOK, API_GET_NEW_NOTICE},
       {"20％", "40％", "60％", "80％", "100％"}},
      {{API_GET_USER, API_GET_USER_UNITS, API_GET_BOOK}, {"33％", "66％", "100％"}},
  };
  for (const auto& c : cases) {
    RunnerRig rig;
    // One fallback answers whatever the batch sends; the last number is the count of steps before
    // the answer arrives.
    rig.scripted->setFallback({200, ApiRig::answer("getUser", "{}"), 1});
    rig.arm(c.codes);
    rig.runUntilSettled();
    EXPECT_EQ(only(rig.log, "bar").back(), "bar 1.00");
    std::vector<std::string> percents;
    for (const auto& line : rig.log) {
      // Image labels carry the same sign, so this filter relies on the cases holding no image
      // code.
      if (line.find("％") != std::string::npos) percents.push_back(line);
    }
    EXPECT_EQ(percents, c.percents);
    EXPECT_EQ(rig.log.back(), "close");
    // On success the end callback runs before the view closes. A failure has the opposite order,
    // close and then error.
    EXPECT_EQ(rig.log[rig.log.size() - 2], "end");
  }
}

TEST(Runner, AFailureStopsTheBatchClosesFirstAndLeavesTheRestQueued) {
  RunnerRig rig;
  rig.script("getUser", 200);
  rig.script("getUserUnits", 400);
  rig.arm({API_GET_USER, API_GET_USER_UNITS, API_GET_BATTLE_CLEAR_FLAG, API_GET_BOOK, API_GET_NEW_NOTICE});
  rig.runUntilSettled();
  EXPECT_EQ(rig.runner.getNetworkState(), NETWORK_FAILED);
  // One of five calls succeeded, so the bar stops at 1/5 = 0.20. The rejected second call draws
  // nothing further.
  EXPECT_EQ(rig.log, (std::vector<std::string>{"open", "bar 0.20", "20％", "close", "error"}));
  // Both the finished and the rejected call have left the queue: 5 - 2 = 3.
  EXPECT_EQ(rig.runner.queue().size(), 3u);
  // The next batch runs the three left over first and counts them.
  rig.scripted->setFallback({200, ApiRig::answer("getUser", "{}"), 1});
  rig.arm({API_GET_USER, API_GET_BOOK});
  rig.frame();
  // The total is 3 left over plus 2 newly added. It is read after a step, once the new batch has
  // begun.
  EXPECT_EQ(rig.runner.total(), 5);
  rig.frame();
  rig.frame();
  ASSERT_EQ(rig.scripted->sent().size(), 3u);
  // The first two sends belong to the failed batch, so the third shows that the left-over codes
  // come first.
  EXPECT_EQ(rig.scripted->sent().back()->url(), ApiRig::url("getBattleClearFlag"));
}

TEST(Runner, ACallbackMayStartTheNextBatchOnTheSameRunner) {
  RunnerRig rig;
  rig.scripted->setFallback({200, ApiRig::answer("getUser", "{}"), 1});
  int batches = 0;
  // Held in a std::function captured by reference so that it can hand itself to the second batch.
  // The counter stops it there; otherwise each end would arm another batch.
  std::function<void()> rearm = [&] {
    rig.log.push_back("end");
    if (++batches == 2) return;
    rig.runner.resetMember();
    rig.runner.addApiProcess(API_GET_BOOK);
    rig.runner.setDLEndCallback(rearm);
  };
  rig.runner.addApiProcess(API_GET_USER);
  rig.runner.setDLEndCallback(rearm);
  rig.runUntilSettled();  // the first end re-arms at once, so this runs both batches
  EXPECT_EQ(rig.runner.getNetworkState(), NETWORK_DONE);
  EXPECT_EQ(rig.scripted->sent().back()->url(), ApiRig::url("getBook"));
  // The first view still closes after its end callback, although that callback has already armed
  // the next batch. The second view opens only after that close.
  EXPECT_EQ(rig.log, (std::vector<std::string>{"open", "bar 1.00", "100％", "end", "close", "open", "bar 1.00",
                                               "100％", "end", "close"}));
}

TEST(Runner, ArmsOnlyWhenIdle) {
  RunnerRig rig;
  rig.script("getUser", 200);
  rig.arm({API_GET_USER});
  rig.runUntilSettled();
  rig.runner.addApiProcess(API_GET_BOOK);  // DONE: queued, not armed
  // This step takes DONE to IDLE and leaves the queued code untouched, so adding a code outside
  // IDLE does not start a batch by itself.
  rig.frame();
  EXPECT_EQ(rig.runner.getNetworkState(), NETWORK_IDLE);
  EXPECT_EQ(rig.runner.queue().size(), 1u);
}

// An unknown code must end the batch as FAILED and log the code, instead of leaving the runner
// polling for a call that was never made.
TEST(Runner, ACodeWithoutAnOperationFailsTheBatch) {
  RunnerRig rig;
  engine::LogCapture capture;
  rig.arm({32});
  rig.runUntilSettled(20);
  EXPECT_EQ(rig.runner.getNetworkState(), NETWORK_FAILED);
  EXPECT_TRUE(capture.contains("ApiManager: no call for code 32"));
}

TEST(Runner, ImageLabelCountsFetchedOfRequested) {
  RunnerRig rig;
  // Three images missing: the others are present.
  rig.storeImages("cutin", "unit_cut_", 4, 135);
  for (int n = 1; n <= 3; ++n) {
    // The delays of 1, 2 and 3 steps make the images arrive one at a time, so that 1/3, 2/3 and
    // 3/3 each get a label of their own.
    rig.scripted->script(kImageUrl + engine::strf("cutin/unit_cut_%05d.enc", n), {200, "img", n});
  }
  rig.arm({API_GET_CUTIN_IMAGES});
  rig.runUntilSettled();
  EXPECT_EQ(rig.runner.getNetworkState(), NETWORK_DONE);
  auto images = only(rig.log, "画像");
  // The label is written again on polls where nothing has changed, so neighbouring repeats are
  // folded before comparing.
  images.erase(std::unique(images.begin(), images.end()), images.end());
  EXPECT_EQ(images, (std::vector<std::string>{"画像取得中（33％）", "画像取得中（66％）", "画像取得中（100％）"}));

  // This rig points the shared factory at its own log, so the first rig starts no batch from here
  // on.
  RunnerRig none;  // nothing missing: 0 for the one frame it polls
  none.storeImages("FullSizeUnit", "unit_illust_", 1, 135);
  none.arm({API_GET_FULL_SIZE_UNIT_IMAGES});
  none.runUntilSettled();
  EXPECT_EQ(only(none.log, "画像"), (std::vector<std::string>{"画像取得中（0％）"}));
  EXPECT_EQ(none.runner.getNetworkState(), NETWORK_DONE);
  EXPECT_TRUE(none.scripted->sent().empty());
}
