/*
 * Keeps one planted fault per target under a mutex; planting again replaces the old one.
 */
#include "server/FaultInjector.h"

void FaultInjector::plant(const std::string& target, Fault fault) {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_[target] = fault;
}

void FaultInjector::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.clear();
}

std::optional<Fault> FaultInjector::take(const std::string& target) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = faults_.find(target);
  if (it == faults_.end()) return std::nullopt;
  Fault f = it->second;
  // With 2 remaining, the second take erases the entry; -1 never counts down.
  if (it->second.remaining > 0 && --it->second.remaining == 0) faults_.erase(it);
  return f;
}
