#pragma once
// One local game server per test program, on a free loopback port, with its
// own database in a temporary folder; tests reset it and its faults.
#include <gtest/gtest.h>

#include <memory>

#include "engine/TempDir.h"
#include "engine/net/Http.h"
#include "engine/net/ScriptedTransport.h"
#include "server/GameServer.h"
#include "server/ServerCore.h"

// Stops the server at exit, after the shared client has closed its idle
// connections: left open, each would hold a server thread until its keep-alive
// ran out.
class LoopbackServer {
 public:
  explicit LoopbackServer(const std::string& dir) {
    engine::Http::shared();  // made first, the shared client outlives the holder
    ServerOptions options;
    options.port = 0;
    options.db = dir + "server.sqlite";
    options.content = QV_BINARY_DIR "/content";
    options.quiet = true;
    server_ = std::make_unique<GameServer>(options);
    if (!server_->start()) ADD_FAILURE() << "server did not start";
  }
  ~LoopbackServer() {
    engine::Http::shared().setTransport(std::make_shared<engine::ScriptedTransport>());
    server_->stop();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  GameServer& server() { return *server_; }

 private:
  std::unique_ptr<GameServer> server_;
};

inline GameServer& loopbackServer() {
  static TempDir dir;
  static LoopbackServer instance(dir.path());
  return instance.server();
}
