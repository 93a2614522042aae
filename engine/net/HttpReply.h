#pragma once
// What a completion receives.
#include <memory>
#include <string>

namespace engine {

class HttpRequest;

struct HttpReply {
  // The HTTP status as received; -1 when no connection was made (name
  // resolution, refusal, connect time-out); 0 for a failure after connecting
  // (read time-out, reset, a partial answer).
  long status = -1;
  std::string body;  // the bytes as received; may be empty or hold 0x00
  std::shared_ptr<const HttpRequest> request;  // URL, user data, captured time-outs
};

}  // namespace engine
