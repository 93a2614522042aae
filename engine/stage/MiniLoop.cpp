/*
 * Drives HTTP and the main queue without a stage, one step at a time.
 */
#include "engine/stage/MiniLoop.h"

#include <chrono>
#include <thread>

#include "engine/stage/MainQueue.h"

namespace engine {

void MiniLoop::step() {
  http_.frame();
  MainQueue::instance().drain();
  ++frames_;
}

bool MiniLoop::runUntil(const std::function<bool()>& done, double maxSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
  // done() is tested before the deadline, so a condition that already holds succeeds even with
  // maxSeconds 0.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace engine
