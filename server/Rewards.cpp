/*
 * Holds a list of rewards that is both applied to a player and written out as the answer, in the
 * same order.
 */
#include "server/Rewards.h"

#include <algorithm>

#include "server/UnitStore.h"

bool Rewards::isUnitKind(long long kind) { return kind == 1 || kind == 10 || (kind >= 14 && kind <= 17); }

void Rewards::addGold(UserRecord& user, long long amount) { user.gold = std::min(WALLET_CAP, user.gold + amount); }

bool Rewards::grantAll(Database& db, UserRecord& user) const {
  for (const auto& [kind, amount] : items_) {
    if (isUnitKind(kind)) {
      // For unit kinds the amount is the unit id, not a quantity. A failure stops here with the
      // earlier items already applied to the record.
      if (!UnitStore::grant(db, user, amount)) return false;
    } else if (isCoinKind(kind)) {
      addGold(user, amount);
    } else if (isTicketKind(kind)) {
      user.ticket = std::min(user.ticketMax, user.ticket + amount);
    }
  }
  return true;
}

std::string Rewards::json() const {
  std::string out = "{";
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (i) out += ',';
    out += "\"" + std::to_string(i) + "\":{\"id\":\"" + std::to_string(items_[i].first) + "\",\"amount\":\"" +
           std::to_string(items_[i].second) + "\"}";
  }
  return out + "}";
}
