#pragma once
// The server's clock in whole seconds: the system time plus an offset, or a frozen instant
// that tests set and advance.
#include <atomic>

class GameClock {
 public:
  explicit GameClock(long long offset = 0) : offset_(offset) {}
  long long now() const;
  // Stops the clock at the given second; advance() then moves it.
  void freeze(long long seconds);
  void advance(long long seconds);
  // Back to the system time plus the offset.
  void resume();

 private:
  std::atomic<long long> offset_;
  std::atomic<long long> frozen_{-1};
};
