/*
 * Turns request fields into owned units, tests them against the content tables, then changes gold
 * and rows. The calls that cost gold check target and materials first, go through pay, and touch
 * units only once it has answered 200, so a refusal leaves the units as they were. c.me() is the
 * player record shared by these steps; calls that alter it in memory also write it back with
 * UserStore::save.
 */
#include "server/UnitCalls.h"

#include <algorithm>
#include <cstdlib>

#include "server/Rewards.h"
#include "server/SerialList.h"
#include "server/UnitStore.h"
#include "server/UserStore.h"
#include "server/content/ContentJson.h"
#include "server/content/ContentNames.h"

namespace {

std::string s(long long v) { return std::to_string(v); }

// Gives nullopt both for a field that holds no serial and for a serial this player does not own,
// since the lookup is limited to c.me().id.
std::optional<OwnedUnit> owned(CallContext& c, const std::string& field) {
  auto serial = SerialList::serial(c.field(field));
  if (!serial) return std::nullopt;
  return UnitStore::find(c.db, c.me().id, *serial);
}

long long master(CallContext& c, const OwnedUnit& u, const char* field) { return c.content.unitNumber(u.unitId, field); }

// A max_exp of 0, as the generated grade-1 units have, counts as full because 0 >= 0.
bool gaugeFull(CallContext& c, const OwnedUnit& u) { return u.currentCost >= master(c, u, "max_exp"); }

// Saves the player at once, so callers must finish their other checks before paying. A refused
// payment changes nothing.
ApiAnswer pay(CallContext& c, long long cost) {
  if (c.me().gold < cost) return ApiAnswer::refuse("gold");
  c.me().gold -= cost;
  UserStore::save(c.db, c.me());
  return ApiAnswer::ok();
}

}  // namespace

ApiAnswer UnitCalls::getUserUnits(CallContext& c) {
  ContentTable rows;
  for (const auto& u : UnitStore::list(c.db, c.me().id)) {
    rows[s(u.serial)] = {{"id", s(u.serial)},
                         {"user_id", c.me().idStr},
                         // Decks live only on the device; another value files cards into wrong tabs.
                         {"deck_id", "0"},
                         {"unit_id", s(u.unitId)},
                         {"current_grade", s(u.currentGrade)},
                         {"current_cost", s(u.currentCost)},
                         {"cost_max_flag", gaugeFull(c, u) ? "1" : "0"},
                         {"skill_open_flag", s(u.skillOpenFlag)},
                         {"protect", s(u.protect)}};
  }
  return ApiAnswer::ok(ContentJson::table(rows));
}

ApiAnswer UnitCalls::addUnitCost(CallContext& c) {
  auto target = owned(c, "target_unit_id");
  auto serials = SerialList::serials(c.field("unit_id"));
  if (!target || !serials) return ApiAnswer::refuse("units");
  if (master(c, *target, "grade") < 2 || gaugeFull(c, *target)) return ApiAnswer::refuse("target");
  long long points = 0;
  // This pass only checks and adds up; removal waits for a second loop, so a bad serial late in
  // the list cannot cost the player the earlier units.
  for (long long serial : *serials) {
    auto m = UnitStore::find(c.db, c.me().id, serial);
    if (!m || serial == target->serial || m->protect != 0) return ApiAnswer::refuse("material");
    points += master(c, *m, "exp_price");
  }
  // The client prices a synthesis in single precision; charge exactly what it shows.
  float rate = std::strtof(c.content.text("master_units", s(target->unitId), "syn_gold_price").c_str(), nullptr);
  // The cast drops the fraction: 15 points at a rate of 0.5 give 7.5 and cost 7 gold.
  auto cost = static_cast<long long>(static_cast<float>(points) * rate);
  ApiAnswer paid = pay(c, cost);
  if (paid.status != 200) return paid;
  for (long long serial : *serials) UnitStore::remove(c.db, c.me().id, serial);
  // Points above max_exp are lost though they were paid for: a gauge at 35 of 40 that gets 15
  // points ends at 40.
  target->currentCost = std::min(target->currentCost + points, master(c, *target, "max_exp"));
  UnitStore::update(c.db, c.me().id, *target);
  return paid;
}

// Uses up a second copy of the same unit, also full and at the same current grade, to raise the
// target by one. A grade-3 unit at current grade 1 goes to 2 with its gauge back at 0, so it must
// be filled again before the next rise.
ApiAnswer UnitCalls::synthesize(CallContext& c) {
  auto target = owned(c, "target_unit_id");
  auto material = owned(c, "use_unit_id");
  if (!target || !material || target->serial == material->serial) return ApiAnswer::refuse("units");
  if (master(c, *target, "grade") < 2 || target->currentGrade >= master(c, *target, "grade") || !gaugeFull(c, *target)) {
    return ApiAnswer::refuse("target");
  }
  if (material->unitId != target->unitId || !gaugeFull(c, *material) || material->currentGrade != target->currentGrade ||
      material->protect != 0) {
    return ApiAnswer::refuse("material");
  }
  ApiAnswer paid = pay(c, master(c, *target, "prg_gold_price"));
  if (paid.status != 200) return paid;
  UnitStore::remove(c.db, c.me().id, material->serial);
  ++target->currentGrade;
  target->currentCost = 0;
  UnitStore::update(c.db, c.me().id, *target);
  return paid;
}

ApiAnswer UnitCalls::openSkill(CallContext& c) {
  auto target = owned(c, "target_unit_id");
  auto material = owned(c, "use_unit_id");
  if (!target || !material || target->serial == material->serial) return ApiAnswer::refuse("units");
  if (master(c, *target, "skill_icon_id") == 0 || master(c, *target, "open_skill_unit_id") == 0 ||
      target->skillOpenFlag != 0) {
    return ApiAnswer::refuse("target");
  }
  // The material is matched by its group; open_skill_unit_id is only tested for being non-zero.
  // Grades 1, 2 and 3 want groups 63, 64 and 65, which ContentGenerator gives to its three skill
  // materials.
  long long wanted = 62 + master(c, *target, "grade");
  if (material->protect != 0 || master(c, *material, "target_group_id") != wanted) return ApiAnswer::refuse("material");
  ApiAnswer paid = pay(c, master(c, *target, "open_skill_gold_price"));
  if (paid.status != 200) return paid;
  UnitStore::remove(c.db, c.me().id, material->serial);
  target->skillOpenFlag = 1;
  UnitStore::update(c.db, c.me().id, *target);
  return paid;
}

ApiAnswer UnitCalls::sellUnits(CallContext& c) {
  auto serials = SerialList::serials(c.field("unit_id"));
  if (!serials) return ApiAnswer::refuse("units");
  long long gold = 0;
  for (long long serial : *serials) {
    auto u = UnitStore::find(c.db, c.me().id, serial);
    if (!u || u->protect != 0) return ApiAnswer::refuse("unit");
    gold += master(c, *u, "gold_price");
  }
  for (long long serial : *serials) UnitStore::remove(c.db, c.me().id, serial);
  Rewards::addGold(c.me(), gold);
  UserStore::save(c.db, c.me());
  return ApiAnswer::ok();
}

ApiAnswer UnitCalls::setProtect(CallContext& c) {
  auto entries = SerialList::withBits(c.field("unit_id"));
  if (!entries) return ApiAnswer::refuse("units");
  for (const auto& [serial, bits] : *entries) {
    auto u = UnitStore::find(c.db, c.me().id, serial);
    if (!u) return ApiAnswer::refuse("unit");
    // True only when the leader bit is newly set, so sending a leader's present bits again skips
    // the book test.
    bool becomesLeader = (bits & UnitStore::PROTECT_LEADER) && !(u->protect & UnitStore::PROTECT_LEADER);
    // Only a unit whose book page is open may lead, except at registration.
    if (becomesLeader && c.me().firstProtectDone && UnitStore::bookStatus(c.db, c.me().id, u->unitId) < 2) {
      return ApiAnswer::refuse("leader");
    }
    u->protect = bits;
    UnitStore::update(c.db, c.me().id, *u);
  }
  // Counts the stored units, not the entries, because the leader may be a unit the request does
  // not name. Moving the lead therefore takes two entries: one clearing the old bit and one
  // setting the new.
  long long leaders = 0;
  for (const auto& u : UnitStore::list(c.db, c.me().id)) leaders += (u.protect & UnitStore::PROTECT_LEADER) ? 1 : 0;
  if (leaders != 1) return ApiAnswer::refuse("leader_count");
  c.me().firstProtectDone = true;
  UserStore::save(c.db, c.me());
  return ApiAnswer::ok();
}

ApiAnswer UnitCalls::imageVersions(CallContext&) {
  ContentTable rows;
  for (int n = 1; n <= content_names::IMAGE_COUNT; ++n) rows[s(n)] = {{"id", s(n)}, {"updated", "1"}};
  return ApiAnswer::ok(ContentJson::table(rows));
}
