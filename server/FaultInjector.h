#pragma once
// Faults the test-control interface plants on a call path ("quest/startBattle") or an image
// ("cutin/unit_cut_00001.enc"): a status, a slow answer, a dropped connection or a 404.
#include <map>
#include <mutex>
#include <optional>
#include <string>

struct Fault {
  enum class Kind { Status, Delay, Drop };
  Kind kind = Kind::Status;
  int status = 500;        // Status: 400, 401, 404 or 500
  int delaySeconds = 11;   // Delay: past the client's 10 s time-out
  int remaining = -1;      // answers still to spoil; -1 for every one
};

class FaultInjector {
 public:
  void plant(const std::string& target, Fault fault);
  void clear();
  // The fault for this answer, counting it down.
  std::optional<Fault> take(const std::string& target);

 private:
  std::mutex mutex_;
  std::map<std::string, Fault> faults_;
};
