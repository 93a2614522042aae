#pragma once
// What a call answers before enciphering: the HTTP status and the JSON text.
#include <string>

struct ApiAnswer {
  int status = 200;
  std::string json = "{}";

  static ApiAnswer ok(std::string json = "{}") { return {200, std::move(json)}; }
  // Every refusal is a 400; the code is only for the logs of older clients.
  static ApiAnswer refuse(const std::string& code) { return {400, "{\"error\":\"" + code + "\"}"}; }
};
