/*
 * Answers a lottery call by looking up the lottery's kind in the content and handing over to the
 * starter, tutorial or pool draw. Each of them builds its list of units first, then goes through
 * one shared step that checks slots and price, charges and grants. That step changes the player's
 * record in memory, and the draws save it only after success. Starter and tutorial also store
 * their answer on the record, which is how a repeat is recognised.
 */
#include "server/LotteryCalls.h"

#include "server/QuestCalls.h"
#include "server/Rewards.h"
#include "server/SerialList.h"
#include "server/UserStore.h"
#include "server/content/ContentNames.h"
#include "server/content/SplitMix64.h"

namespace {

const char* RULES = content_names::LOTTERY_RULES;

// Returns a refusal, or nullopt when the units are granted. The slot test asks only whether one
// slot is free, not whether the whole draw fits: with 50 slots and 49 units, a draw of five
// passes. The caller must save the user afterwards.
std::optional<ApiAnswer> chargeAndGrant(CallContext& c, const std::string& priceRow, const Rewards& units) {
  UserRecord& u = c.me();
  if (UserStore::ownedUnitCount(c.db, u.id) >= u.unitNumber) return ApiAnswer::refuse("unit_slots");
  long long gold = c.content.number("master_lottery", priceRow, "gold");
  long long crystal = c.content.number("master_lottery", priceRow, "crystal");
  if (u.gold < gold || u.crystal < crystal) return ApiAnswer::refuse("price");
  u.gold -= gold;
  u.crystal -= crystal;
  if (!units.grantAll(c.db, u)) return ApiAnswer::refuse("serials_exhausted");
  return std::nullopt;
}

Rewards fixedUnits(CallContext& c, const std::string& row) {
  Rewards r;
  for (long long id : SerialList::contentIds(c.content.text(RULES, row, "units"))) r.add(Rewards::KIND_UNIT, id);
  return r;
}

// The starter and tutorial lotteries draw once; a repeat (a re-tap, another colour) gets the
// first answer and costs nothing, so the client cannot be stuck on them.
ApiAnswer starter(CallContext& c, const std::string& id) {
  UserRecord& u = c.me();
  // This must come before the has_units test, because after the first draw the player owns units
  // and a repeat would be refused.
  if (!u.starterAnswer.empty()) return ApiAnswer::ok(u.starterAnswer);
  if (UserStore::ownedUnitCount(c.db, u.id) != 0) return ApiAnswer::refuse("has_units");
  Rewards units = fixedUnits(c, id);
  if (auto refused = chargeAndGrant(c, id, units)) return *refused;
  // Kept because the tutorial set and some battle rewards are chosen by it.
  u.starterColor = std::atoll(id.c_str());
  u.starterAnswer = units.json();
  UserStore::save(c.db, u);
  return ApiAnswer::ok(u.starterAnswer);
}

ApiAnswer tutorial(CallContext& c, const std::string& id) {
  UserRecord& u = c.me();
  if (!u.tutorialAnswer.empty()) return ApiAnswer::ok(u.tutorialAnswer);
  if (u.starterAnswer.empty() || QuestCalls::clearCount(c.db, u.id, c.content.battleIds().front()) < 1) {
    return ApiAnswer::refuse("too_early");
  }
  // Whatever colour was tapped, the set follows the starter actually drawn.
  Rewards units = fixedUnits(c, std::to_string(4 + u.starterColor));
  if (auto refused = chargeAndGrant(c, id, units)) return *refused;
  u.tutorialAnswer = units.json();
  UserStore::save(c.db, u);
  return ApiAnswer::ok(u.tutorialAnswer);
}

ApiAnswer pool(CallContext& c, const std::string& id) {
  if (c.content.number("master_lottery", id, "open_flag") != 1) return ApiAnswer::refuse("closed");
  std::vector<long long> pool = SerialList::contentIds(c.content.text(RULES, id, "pool"));
  // Seeded from the server seed and the tid, so the same tid over the same pool draws the same
  // units.
  SplitMix64 rng(SplitMix64::seedFrom(c.seed, c.tid.c_str()));
  Rewards units;
  for (long long n = c.content.number(RULES, id, "draws"); n > 0; --n) {
    // Draws with replacement, so one call can give the same unit twice.
    units.add(Rewards::KIND_UNIT, pool[rng.below(pool.size())]);
  }
  if (auto refused = chargeAndGrant(c, id, units)) return *refused;
  UserStore::save(c.db, c.me());
  return ApiAnswer::ok(units.json());
}

}  // namespace

ApiAnswer LotteryCalls::doLottery(CallContext& c) {
  auto lottery = SerialList::serial(c.field("lottery_id"));
  if (!lottery || !c.content.row("master_lottery", std::to_string(*lottery))) return ApiAnswer::refuse("no_lottery");
  // Rebuilt from the number, so "007" finds row "7".
  std::string id = std::to_string(*lottery);
  std::string kind = c.content.text(RULES, id, "kind");
  if (kind == "starter") return starter(c, id);
  if (kind == "tutorial") return tutorial(c, id);
  if (kind == "pool") return pool(c, id);
  return ApiAnswer::refuse("closed");
}
