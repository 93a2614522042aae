#pragma once
// Owned units and the picture book of each player.
#include <optional>
#include <vector>

#include "server/Database.h"
#include "server/OwnedUnit.h"
#include "server/SerialList.h"
#include "server/UserRecord.h"

class UnitStore {
 public:
  // A larger serial could not be named in a unit call.
  static constexpr long long LAST_SERIAL = SerialList::LARGEST;
  static constexpr long long PROTECT_FAVORITE = 1;
  static constexpr long long PROTECT_LEADER = 2;

  static void createSchema(Database& db);
  static std::vector<OwnedUnit> list(Database& db, long long userId);
  static std::optional<OwnedUnit> find(Database& db, long long userId, long long serial);
  // Grants a new card with the next serial and marks the unit seen; false when the serials ran out.
  static bool grant(Database& db, UserRecord& user, long long unitId);
  static void update(Database& db, long long userId, const OwnedUnit& unit);
  static void remove(Database& db, long long userId, long long serial);
  // Raises the book status of a unit, never lowers it.
  static void raiseBook(Database& db, long long userId, long long unitId, long long status);
  static long long bookStatus(Database& db, long long userId, long long unitId);
  static std::vector<std::pair<long long, long long>> book(Database& db, long long userId);
};
