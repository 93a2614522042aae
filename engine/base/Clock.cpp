/*
 * Answers the current time from one mutex-guarded state shared by the whole process. A fixed time
 * wins over an injected source, and gettimeofday serves when neither is set.
 */
#include "engine/base/Clock.h"

#include <sys/time.h>

#include <mutex>

namespace engine {

namespace {

struct Injected {
  std::mutex mutex;
  std::function<WallTime()> source;
  bool fixed = false;
  WallTime fixedTime;
};

Injected& injected() {
  static Injected state;
  return state;
}

}  // namespace

WallTime Clock::now() {
  auto& in = injected();
  {
    std::lock_guard<std::mutex> lock(in.mutex);
    if (in.fixed) return in.fixedTime;
    // The source runs while the mutex is held, so it must not call back into Clock.
    if (in.source) return in.source();
  }
  timeval tv{};
  gettimeofday(&tv, nullptr);
  return WallTime{tv.tv_sec, tv.tv_usec};
}

void Clock::setFixed(int64_t seconds, int64_t micros) {
  auto& in = injected();
  std::lock_guard<std::mutex> lock(in.mutex);
  in.fixed = true;
  in.fixedTime = WallTime{seconds, micros};
}

void Clock::advance(int64_t seconds) {
  auto& in = injected();
  std::lock_guard<std::mutex> lock(in.mutex);
  // Moves only the stored fixed time; now() shows the change only while fixed is set.
  in.fixedTime.seconds += seconds;
}

void Clock::setSource(std::function<WallTime()> source) {
  auto& in = injected();
  std::lock_guard<std::mutex> lock(in.mutex);
  // The fixed flag must go, or now() would never reach the source; an empty source leads on to the
  // system clock.
  in.fixed = false;
  in.source = std::move(source);
}

void Clock::useSystem() { setSource(nullptr); }

}  // namespace engine
