#pragma once
// A thread-safe FIFO of functions that the frame loop runs on the main thread.
// Any thread may post; only the main thread drains.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

class MainQueue {
 public:
  static MainQueue& instance();

  void post(std::function<void()> fn);
  // Runs what was queued before the call, in order; functions posted while
  // draining wait for the next drain, so a completion that posts again cannot
  // starve the frame.
  size_t drain();
  // Drops everything queued without running it (quit).
  void clear();
  size_t size() const;
  // Blocks until something is queued or the time has passed; true when something is.
  bool waitForPost(std::chrono::milliseconds limit);

 private:
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> queue_;
};

}  // namespace engine
