/*
 * Checks that log calls format and capture their text, and that the main queue runs posted jobs in
 * order. The queue is one shared instance, so the drain counts hold only if it starts empty.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/base/Log.h"
#include "engine/base/LogCapture.h"
#include "engine/stage/MainQueue.h"

TEST(Log, FormatsAndCaptures) {
  engine::LogCapture capture;
  engine::log("Dialog:CreateDialog");
  engine::log("rnk_input:%u", 7u);
  engine::logTag("main", "%s=%d", "x", 3);
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"Dialog:CreateDialog", "rnk_input:7", "main: x=3"}));
  EXPECT_EQ(engine::strf("%05d.enc", 42), "00042.enc");
}

TEST(MainQueue, RunsInOrderAndDefersWhatIsPostedWhileDraining) {
  auto& q = engine::MainQueue::instance();
  std::vector<int> seen;
  std::thread worker([&] { q.post([&] { seen.push_back(1); }); });
  worker.join();
  q.post([&] {
    seen.push_back(2);
    q.post([&] { seen.push_back(3); });
  });
  // Job 3 is posted while job 2 runs, so it waits for the next drain; a job that posts itself
  // again cannot hold one drain forever.
  EXPECT_EQ(q.drain(), 2u);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  EXPECT_EQ(q.drain(), 1u);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}
