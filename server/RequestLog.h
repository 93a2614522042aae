#pragma once
// The first answer of every state-changing request, by tid, written in the same transaction
// as the request's effect, so a repeat is answered byte for byte and changes nothing.
#include <optional>
#include <string>

#include "server/Database.h"

struct LoggedAnswer {
  long long userId = 0;
  std::string path;
  std::string payloadHash;
  int status = 0;
  std::string body;
};

class RequestLog {
 public:
  static void createSchema(Database& db);
  static std::optional<LoggedAnswer> find(Database& db, const std::string& tid);
  static void store(Database& db, const std::string& tid, const LoggedAnswer& answer, long long now);
  static long long count(Database& db, long long userId);
};
