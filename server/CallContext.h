#pragma once
// Everything a call handler works with. The handler runs inside the call's transaction.
#include <cstdint>
#include <optional>
#include <string>

#include "api/codec/RequestJson.h"
#include "server/Database.h"
#include "server/GameContent.h"
#include "server/UserRecord.h"

struct CallContext {
  Database& db;
  const GameContent& content;
  long long now = 0;
  std::uint64_t seed = 0;
  std::string path;
  RequestFields fields;
  std::string tid;
  std::optional<UserRecord> user;

  std::string field(const std::string& name) const {
    auto it = fields.find(name);
    return it == fields.end() ? "" : it->second;
  }
  UserRecord& me() { return *user; }
};
