#pragma once
// Collects the log lines written while it lives; tests assert on them.
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const;
  bool contains(const std::string& text) const;  // some line contains text
  size_t count(const std::string& line) const;   // lines equal to line
  void clear();

  static void deliver(const std::string& line);

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace engine
