#pragma once
// Wall-clock time for game rules (stamina and time stamps use whole seconds).
// Tests inject a time; frames use their own monotonic clock, not this one.
#include <cstdint>
#include <functional>

namespace engine {

struct WallTime {
  int64_t seconds = 0;
  int64_t micros = 0;  // 0..999999
};

class Clock {
 public:
  static WallTime now();
  static int64_t nowSeconds() { return now().seconds; }

  // Tests: a fixed time, a source of their own, or back to the system clock.
  static void setFixed(int64_t seconds, int64_t micros = 0);
  static void advance(int64_t seconds);  // moves a fixed time on
  static void setSource(std::function<WallTime()> source);
  static void useSystem();
};

}  // namespace engine
