#pragma once
// One process serving the API (POST /api/1.0/<group>/<action>), the unit images
// (GET /<folder>/<file>) and, when asked for, the test-control interface on its own
// loopback port.
#include <atomic>
#include <memory>
#include <thread>

#include "server/ServerOptions.h"

namespace httplib {
class Server;
}
class ApiRouter;
class ControlInterface;
struct ServerCore;

class GameServer {
 public:
  // Loads and checks the content (ContentError) and opens the database (DatabaseError).
  explicit GameServer(const ServerOptions& options);
  ~GameServer();

  // Binds the ports and serves on background threads; false when a port cannot be bound.
  bool start();
  void stop();
  // Ends the serving threads without waiting for them (safe from a signal handler's view).
  void requestStop();
  void wait();
  int port() const { return port_; }
  int controlPort() const { return controlPort_; }
  ServerCore& core() { return *core_; }

 private:
  void routeApi();

  ServerOptions options_;
  std::unique_ptr<ServerCore> core_;
  std::unique_ptr<ApiRouter> router_;
  std::unique_ptr<ControlInterface> control_;
  std::unique_ptr<httplib::Server> api_;
  std::unique_ptr<httplib::Server> controlServer_;
  std::thread apiThread_, controlThread_;
  std::atomic<bool> stopping_{false};
  int port_ = 0, controlPort_ = -1;
};
