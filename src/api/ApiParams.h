#pragma once
// One request in flight: made at the first send, reused for every re-send, and
// freed with the last copy of the completion that carries it.
#include <memory>
#include <string>

#include "engine/net/HttpReply.h"

struct ApiParams {
  int type = 0;
  int file = 0;
  std::string apiName;
  std::string url;
  std::string tid;
  std::string payload;
  void (*callback)(const std::shared_ptr<ApiParams>&, const engine::HttpReply&) = nullptr;
  int count = 0;  // re-sends so far
};
