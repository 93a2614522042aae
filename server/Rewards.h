#pragma once
// Rewards as the client reads them: rows "0".."n-1" of a kind ("id") and an amount.
#include <string>
#include <utility>
#include <vector>

#include "server/Database.h"
#include "server/GameContent.h"
#include "server/UserRecord.h"

class Rewards {
 public:
  static constexpr long long KIND_UNIT = 1;
  static constexpr long long KIND_COINS = 3;
  static constexpr long long KIND_TICKETS = 4;
  static constexpr long long WALLET_CAP = 9999;

  void add(long long kind, long long amount) { items_.emplace_back(kind, amount); }
  // Grants every item to the user; false when a unit could not be granted (serials ran out).
  bool grantAll(Database& db, UserRecord& user) const;
  std::string json() const;

  static bool isUnitKind(long long kind);
  static bool isCoinKind(long long kind) { return kind == 3 || kind == 12; }
  static bool isTicketKind(long long kind) { return kind == 4 || kind == 13; }
  static void addGold(UserRecord& user, long long amount);

 private:
  std::vector<std::pair<long long, long long>> items_;
};
