#pragma once
// A headless frame loop of the services alone, before any scene exists:
// each step is the HTTP frame hook followed by the drain of MainQueue.
#include <cstdint>
#include <functional>

#include "engine/net/Http.h"

namespace engine {

class MiniLoop {
 public:
  explicit MiniLoop(Http& http = Http::shared()) : http_(http) {}

  void step();
  void steps(int count) {
    for (int i = 0; i < count; ++i) step();
  }
  // Steps until done() holds or maxSeconds of wall time have passed, pausing a
  // millisecond between frames while real transfers run. False on time-out.
  bool runUntil(const std::function<bool()>& done, double maxSeconds = 5.0);
  int64_t frames() const { return frames_; }

 private:
  Http& http_;
  int64_t frames_ = 0;
};

}  // namespace engine
