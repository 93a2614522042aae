/*
 * Answers the account calls: reading the user's row, testing a name, and creating an account or
 * finding it again. The handlers work on the CallContext that ApiRouter fills and return plain
 * JSON, which the router enciphers. They open no transaction themselves, since the router has
 * already begun one and undoes their writes when they answer 400.
 */
#include "server/AccountCalls.h"

#include <cstdio>
#include <random>

#include "server/FieldRules.h"
#include "server/NameRules.h"
#include "server/UserStore.h"
#include "server/content/ContentJson.h"
#include "server/content/ContentNames.h"

namespace {

std::string s(long long v) { return std::to_string(v); }

// Every value goes out as text, numbers included. The token column is left blank, so this row does
// not reveal the token; several other columns are constants not taken from the record.
ContentRow userRow(const UserRecord& u) {
  return {{"uuid1", u.uuid1},
          {"uuid2", u.uuid2},
          {"token", ""},
          {"name", u.name},
          {"id_str", u.idStr},
          {"matching", "0"},
          {"exp", s(u.exp)},
          {"rank_id", s(u.rankId)},
          {"duel_point", s(u.duelPoint)},
          {"duel_rank_id", s(u.duelRankId)},
          {"stamina", s(u.stamina)},
          {"stamina_max", s(u.staminaMax)},
          {"deck_number", s(u.deckNumber)},
          {"deck_max", "4"},
          {"unit_number", s(u.unitNumber)},
          {"unit_max", s(u.unitMax)},
          {"gold", s(u.gold)},
          {"crystal", s(u.crystal)},
          {"ticket", s(u.ticket)},
          {"ticket_max", s(u.ticketMax)},
          {"wins", s(u.wins)},
          {"loses", s(u.loses)},
          {"percent", "0"},
          {"consecutive_wins", "0"},
          {"current_consecutive_wins", s(u.currentConsecutiveWins)},
          {"status", "0"},
          {"duel_loose_flag", "0"},
          {"duel_remedial_count", "0"},
          {"duel_remedial_wins", "0"},
          {"favorite_unit_id", "0"}};
}

std::string nameRow(const std::string& name) { return ContentJson::table({{"0", {{"name", name}}}}); }

}  // namespace

// Joins four 32-bit draws into 32 hex digits. The zero padding keeps the length fixed: a draw of
// 0x1f becomes "0000001f". buf has room for eight digits and the terminator.
std::string AccountCalls::newToken() {
  std::random_device device;
  std::string token;
  char buf[9];
  for (int i = 0; i < 4; ++i) {
    std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(device()));
    token += buf;
  }
  return token;
}

ApiAnswer AccountCalls::getOne(CallContext& c) {
  // Stamina is brought up to c.now and saved before the row is built, so the answer and the
  // database agree. The route is not marked as changing state, so a re-send runs this again.
  UserStore::regenerate(c.me(), c.now);
  UserStore::save(c.db, c.me());
  return ApiAnswer::ok(ContentJson::table({{"0", userRow(c.me())}}));
}

ApiAnswer AccountCalls::checkName(CallContext& c) {
  std::string name = c.field("name");
  if (!NameRules::valid(name)) return ApiAnswer::refuse("invalid_name");
  // The one 401 of the protocol: the client reads it as "name taken".
  if (UserStore::nameTaken(c.db, name)) return {401, nameRow(name)};
  return ApiAnswer::ok(nameRow(""));
}

ApiAnswer AccountCalls::registerUser(CallContext& c) {
  std::string carrier = c.field("carrier_id");
  if (!FieldRules::validUuid(c.field("uuid1")) || !FieldRules::validUuid(c.field("uuid2")) ||
      !FieldRules::validCarrier(carrier)) {
    return ApiAnswer::refuse("device_fields");
  }
  // A repeat from the same device (its answer was lost on the way) is the same user, whose
  // name the first one already took: it gets a fresh token instead of a second account.
  if (auto known = UserStore::byUuids(c.db, c.field("uuid1"), c.field("uuid2"))) {
    std::string token = newToken();
    UserStore::setToken(c.db, known->id, token);
    c.user = *known;
    // The token is hex digits only, so it can be placed in the JSON without escaping.
    return ApiAnswer::ok("{\"token\":\"" + token + "\"}");
  }
  std::string name = c.field("name");
  if (!NameRules::valid(name)) return ApiAnswer::refuse("invalid_name");
  // The router's lock and write transaction span this check and the create below, so no other call
  // can take the name in between.
  if (UserStore::nameTaken(c.db, name)) return ApiAnswer::refuse("name_taken");
  // Starting values come from row "0" of the NEW_USER content table, so changing what a new
  // account gets needs no change here.
  auto num = [&](const char* f) { return c.content.number(content_names::NEW_USER, "0", f); };
  UserRecord u;
  u.name = name;
  u.uuid1 = c.field("uuid1");
  u.uuid2 = c.field("uuid2");
  u.exp = num("exp");
  u.rankId = num("rank_id");
  u.stamina = num("stamina");
  u.staminaMax = num("stamina_max");
  u.staminaStamp = c.now;
  u.deckNumber = num("deck_number");
  u.gold = num("gold");
  u.crystal = num("crystal");
  u.ticket = num("ticket");
  u.ticketMax = num("ticket_max");
  u.duelRankId = num("duel_rank_id");
  u.duelPoint = num("duel_point");
  u.unitNumber = num("unit_number");
  u.unitMax = num("unit_max");
  std::string token = newToken();
  // An empty carrier is stored as "2".
  UserStore::create(c.db, u, token, carrier.empty() ? "2" : carrier);
  c.user = u;
  return ApiAnswer::ok("{\"token\":\"" + token + "\"}");
}

// Refuses without looking at the request, so a client that lost its token gets a new one through
// registerUser with the same two uuids.
ApiAnswer AccountCalls::getCurrentToken(CallContext&) { return ApiAnswer::refuse("no_token_recovery"); }
