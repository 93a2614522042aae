/*
 * Hands functions from any thread to the one that drains; one mutex guards the queue and a
 * condition variable wakes waiters.
 */
#include "engine/stage/MainQueue.h"

namespace engine {

MainQueue& MainQueue::instance() {
  static MainQueue queue;
  return queue;
}

void MainQueue::post(std::function<void()> fn) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(fn));
  }
  posted_.notify_all();
}

size_t MainQueue::drain() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    batch.swap(queue_);
  }
  // The lock is already released, so a function may call post() without deadlock.
  for (auto& fn : batch) fn();
  return batch.size();
}

void MainQueue::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.clear();
}

size_t MainQueue::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

bool MainQueue::waitForPost(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate filters spurious wake-ups and returns at once when work is already queued.
  return posted_.wait_for(lock, limit, [this] { return !queue_.empty(); });
}

}  // namespace engine
