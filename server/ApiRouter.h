#pragma once
// Turns one POST of the client into its answer: decodes and deciphers the body, checks the
// token, runs the call in one transaction with its logged answer, and enciphers the answer
// with the pair of the requested path.
#include <map>
#include <string>

#include "server/ApiAnswer.h"
#include "server/CallContext.h"
#include "server/ServerCore.h"

struct ApiReply {
  int status = 400;
  std::string body;
};

class ApiRouter {
 public:
  enum class Access { Master, Open, Token };
  struct Route {
    ApiAnswer (*handler)(CallContext&) = nullptr;
    Access access = Access::Token;
    bool changesState = false;
  };

  explicit ApiRouter(ServerCore& core);
  // path is "group/action"; body is the raw request body ("data=" + Base64).
  ApiReply handle(const std::string& path, const std::string& body);

 private:
  ApiReply run(const std::string& path, const Route& route, const std::string& payload, RequestFields fields);
  ApiReply encode(const std::string& path, const ApiAnswer& answer) const;
  void logCall(const std::string& path, const CallContext& c, int status) const;

  ServerCore& core_;
  std::map<std::string, Route> routes_;
};
