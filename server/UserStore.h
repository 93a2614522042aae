#pragma once
// Reads and writes the users table. Tokens are kept only as their SHA-256.
#include <optional>
#include <string>

#include "server/Database.h"
#include "server/UserRecord.h"

class UserStore {
 public:
  static void createSchema(Database& db);
  static std::optional<UserRecord> byToken(Database& db, const std::string& token);
  static std::optional<UserRecord> byIdStr(Database& db, const std::string& idStr);
  // The user registered from this pair of device ids; none for an empty id.
  static std::optional<UserRecord> byUuids(Database& db, const std::string& uuid1, const std::string& uuid2);
  static bool nameTaken(Database& db, const std::string& name);
  // The user's new token; the one before it stops working.
  static void setToken(Database& db, long long userId, const std::string& token);
  // Inserts the user and gives it its id and id_str.
  static void create(Database& db, UserRecord& user, const std::string& token, const std::string& carrierId);
  static void save(Database& db, const UserRecord& user);
  // Stamina regained since the stamp: a point per whole minute, up to the cap.
  static void regenerate(UserRecord& user, long long now);
  static void spendStamina(UserRecord& user, long long amount, long long now);
  static long long ownedUnitCount(Database& db, long long userId);
};
