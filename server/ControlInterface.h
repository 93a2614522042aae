#pragma once
// The test-control interface (loopback, plain JSON): reset, clock, grants, state, faults.
// Used only by tests; the game never talks to it.
#include <string>

namespace httplib {
class Server;
}
struct ServerCore;

class ControlInterface {
 public:
  explicit ControlInterface(ServerCore& core) : core_(core) {}
  void route(httplib::Server& server);

  // Each answers {"ok":true,...} or {"error":"..."}; exposed for tests without HTTP.
  std::string reset();
  std::string clock(const std::string& body);
  std::string grant(const std::string& body);
  std::string state(const std::string& idStr);
  std::string fault(const std::string& body);
  std::string clearFaults();

 private:
  ServerCore& core_;
};
