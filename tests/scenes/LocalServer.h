#pragma once
// The local game server for the scene tests: one per test run on a free
// loopback port, with the client pointed at it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "api/Api2.h"
#include "engine/TempDir.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/Http.h"
#include "server/GameServer.h"
#include "server/ServerCore.h"

inline GameServer& localServer() {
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

// A fresh server and the client talking to it over loopback.
inline void useLocalServer() {
  localServer().core().reset();
  engine::Http::shared().setTransport(std::make_shared<engine::CurlTransport>());
  const std::string base = "http://127.0.0.1:" + std::to_string(localServer().port()) + "/";
  Api2::setServerUrls(base + "api/1.0/", base);
  Api2::init();
}
