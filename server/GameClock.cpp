/*
 * Reads time from two atomics; a frozen_ of 0 or more wins over the system time.
 */
#include "server/GameClock.h"

#include <ctime>

long long GameClock::now() const {
  long long f = frozen_.load();
  return f >= 0 ? f : static_cast<long long>(std::time(nullptr)) + offset_.load();
}

void GameClock::freeze(long long seconds) { frozen_.store(seconds); }

void GameClock::advance(long long seconds) {
  if (frozen_.load() >= 0) {
    frozen_ += seconds;
  } else {
    offset_ += seconds;
  }
}

// Any negative value means running; offset_ is kept.
void GameClock::resume() { frozen_.store(-1); }
