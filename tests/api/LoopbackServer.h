#pragma once
// One local game server per test program, on a free loopback port, with its
// own database in a temporary folder; tests reset it and its faults.
#include <gtest/gtest.h>

#include <memory>

#include "engine/TempDir.h"
#include "server/GameServer.h"
#include "server/ServerCore.h"

inline GameServer& loopbackServer() {
  static std::unique_ptr<GameServer> instance = [] {
    static TempDir dir;
    ServerOptions options;
    options.port = 0;
    options.db = dir.path() + "server.sqlite";
    options.content = QV_BINARY_DIR "/content";
    options.quiet = true;
    auto s = std::make_unique<GameServer>(options);
    if (!s->start()) ADD_FAILURE() << "server did not start";
    return s;
  }();
  return *instance;
}
