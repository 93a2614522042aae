/*
 * Keeps a process-wide list of live captures and copies each delivered line into all of them.
 * Construction and destruction add and remove the capture under the registry mutex, while a mutex
 * per capture guards its lines.
 */
#include "engine/base/LogCapture.h"

#include <algorithm>

namespace engine {
namespace {
// Built on first use, so a capture made during static initialisation finds it ready.
std::mutex& registryMutex() {
  static std::mutex m;
  return m;
}
std::vector<LogCapture*>& registry() {
  static std::vector<LogCapture*> r;
  return r;
}
}  // namespace

LogCapture::LogCapture() {
  std::lock_guard<std::mutex> lock(registryMutex());
  registry().push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard<std::mutex> lock(registryMutex());
  auto& r = registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

// Answers a copy, which stays valid while other threads go on logging.
std::vector<std::string> LogCapture::lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}

bool LogCapture::contains(const std::string& text) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

size_t LogCapture::count(const std::string& line) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), line));
}

void LogCapture::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.clear();
}

void LogCapture::deliver(const std::string& line) {
  // Held for the whole loop, so no capture can finish its destructor while a line is being added
  // to it. The order is registry first, then the capture's own mutex; keep it, or two threads
  // could deadlock.
  std::lock_guard<std::mutex> lock(registryMutex());
  for (LogCapture* c : registry()) {
    std::lock_guard<std::mutex> own(c->mutex_);
    c->lines_.push_back(line);
  }
}

}  // namespace engine
