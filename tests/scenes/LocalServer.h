#pragma once
// The scene tests talk to the shared loopback game server.
#include <memory>
#include <string>

#include "api/Api2.h"
#include "api/LoopbackServer.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/Http.h"
#include "server/ServerCore.h"

// A fresh server and the client talking to it over loopback.
inline void useLocalServer() {
  loopbackServer().core().reset();
  engine::Http::shared().setTransport(std::make_shared<engine::CurlTransport>());
  const std::string base = "http://127.0.0.1:" + std::to_string(loopbackServer().port()) + "/";
  Api2::setServerUrls(base + "api/1.0/", base);
  Api2::init();
}
