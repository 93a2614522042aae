#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "../TempDir.h"
#include "engine/platform/Prefs.h"

// The title's worker reads "data" while the main thread stores late tables:
// every read must answer one whole value, never a torn one.
TEST(PrefsThreads, MultiMegabyteValuesReadWhileWritten) {
  TempDir dir;
  engine::Prefs prefs(dir.path() + "settings.json");
  prefs.setAutoFlushDelay(std::chrono::milliseconds(0));  // the background writer joins in
  const size_t size = 3 * 1024 * 1024;
  prefs.setString("data", std::string(size, 'a'));

  std::atomic<bool> done{false};
  std::atomic<int> torn{0}, reads{0};
  std::thread reader([&] {
    while (!done) {
      const std::string value = prefs.getString("data");
      if (value.size() != size || value.find_first_not_of(value[0]) != std::string::npos) ++torn;
      ++reads;
    }
  });
  for (int round = 0; round < 12; ++round) {
    prefs.setString("data", std::string(size, static_cast<char>('b' + round)));
    prefs.setInt("round", round);
  }
  while (reads < 5) std::this_thread::yield();
  done = true;
  reader.join();
  EXPECT_EQ(torn, 0);
  EXPECT_TRUE(prefs.flush());
  engine::Prefs reread(dir.path() + "settings.json");
  EXPECT_EQ(reread.getString("data"), std::string(size, 'b' + 11));
  EXPECT_EQ(reread.getInt("round"), 11);
}
