#pragma once
// What moves requests for Http: libcurl in the game, a script in tests.
#include <functional>
#include <memory>
#include <string>

#include "engine/net/HttpRequest.h"

namespace engine {

class HttpTransport {
 public:
  // Called exactly once per started request, from any thread, never inside start().
  using Done = std::function<void(long status, std::string body)>;

  virtual ~HttpTransport() = default;
  virtual void start(std::shared_ptr<const HttpRequest> request, Done done) = 0;
  // Once per frame on the main thread, from Http::frame().
  virtual void frame() {}
  // Drops every started request; their Done is not called once this returns.
  virtual void cancelAll() = 0;
};

}  // namespace engine
