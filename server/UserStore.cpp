/*
 * Maps UserRecord to and from the users table. The lookups share one column list and one row
 * reader, so both must change together with the struct. Calls work on a record in memory, and
 * nothing they change lasts until save writes it back. The stamina functions touch only the record
 * and leave saving to the caller.
 */
#include "server/UserStore.h"

#include <algorithm>

#include "api/codec/Sha256.h"
#include "server/Statement.h"

namespace {

// The order here is the contract with fromRow, which reads by position.
const char* const COLUMNS =
    "id, id_str, name, exp, rank_id, stamina, stamina_max, stamina_stamp, deck_number, gold, crystal, ticket, "
    "ticket_max, duel_rank_id, duel_point, unit_number, unit_max, wins, loses, current_consecutive_wins, "
    "starter_color, starter_answer, tutorial_answer, next_serial, first_protect_done, uuid1, uuid2";

UserRecord fromRow(const Statement& s) {
  UserRecord u;
  int c = 0;
  u.id = s.integer(c++);
  u.idStr = s.text(c++);
  u.name = s.text(c++);
  // Takes the run of integer columns from exp to starter_color in COLUMNS order. A new field must
  // go into the same place in both lists, or the values after it shift by one.
  for (long long* f : {&u.exp, &u.rankId, &u.stamina, &u.staminaMax, &u.staminaStamp, &u.deckNumber, &u.gold,
                       &u.crystal, &u.ticket, &u.ticketMax, &u.duelRankId, &u.duelPoint, &u.unitNumber, &u.unitMax,
                       &u.wins, &u.loses, &u.currentConsecutiveWins, &u.starterColor}) {
    *f = s.integer(c++);
  }
  u.starterAnswer = s.text(c++);
  u.tutorialAnswer = s.text(c++);
  u.nextSerial = s.integer(c++);
  u.firstProtectDone = s.integer(c++) != 0;
  u.uuid1 = s.text(c++);
  u.uuid2 = s.text(c++);
  return u;
}

// where is pasted into the SQL as a column name, so it must be a constant from this code; the
// value itself is bound.
std::optional<UserRecord> selectOne(Database& db, const std::string& where, const std::string& value) {
  std::string sql = std::string("SELECT ") + COLUMNS + " FROM users WHERE " + where + " = ?";
  Statement s = db.prepare(sql.c_str());
  s.bind(value);
  if (!s.step()) return std::nullopt;
  return fromRow(s);
}

}  // namespace

void UserStore::createSchema(Database& db) {
  db.exec(
      "CREATE TABLE IF NOT EXISTS users("
      " id INTEGER PRIMARY KEY, id_str TEXT NOT NULL UNIQUE, token_hash TEXT NOT NULL UNIQUE,"
      " name TEXT NOT NULL UNIQUE, uuid1 TEXT NOT NULL, uuid2 TEXT NOT NULL, carrier_id TEXT NOT NULL,"
      " exp INTEGER NOT NULL, rank_id INTEGER NOT NULL, stamina INTEGER NOT NULL, stamina_max INTEGER NOT NULL,"
      " stamina_stamp INTEGER NOT NULL, deck_number INTEGER NOT NULL, gold INTEGER NOT NULL,"
      " crystal INTEGER NOT NULL, ticket INTEGER NOT NULL, ticket_max INTEGER NOT NULL,"
      " duel_rank_id INTEGER NOT NULL, duel_point INTEGER NOT NULL, unit_number INTEGER NOT NULL,"
      " unit_max INTEGER NOT NULL, wins INTEGER NOT NULL, loses INTEGER NOT NULL,"
      " current_consecutive_wins INTEGER NOT NULL, starter_color INTEGER NOT NULL,"
      " starter_answer TEXT NOT NULL, tutorial_answer TEXT NOT NULL, next_serial INTEGER NOT NULL,"
      " first_protect_done INTEGER NOT NULL)");
}

// Hashes the given token and searches by the hash, as the table holds no plain token.
std::optional<UserRecord> UserStore::byToken(Database& db, const std::string& token) {
  if (token.empty()) return std::nullopt;
  return selectOne(db, "token_hash", Sha256::hex(token));
}

std::optional<UserRecord> UserStore::byIdStr(Database& db, const std::string& idStr) {
  return selectOne(db, "id_str", idStr);
}

std::optional<UserRecord> UserStore::byUuids(Database& db, const std::string& uuid1, const std::string& uuid2) {
  if (uuid1.empty() || uuid2.empty()) return std::nullopt;
  std::string sql = std::string("SELECT ") + COLUMNS + " FROM users WHERE uuid1 = ? AND uuid2 = ?";
  Statement s = db.prepare(sql.c_str());
  s.bind(uuid1, uuid2);
  if (!s.step()) return std::nullopt;
  return fromRow(s);
}

void UserStore::setToken(Database& db, long long userId, const std::string& token) {
  Statement s = db.prepare("UPDATE users SET token_hash = ? WHERE id = ?");
  s.bind(Sha256::hex(token), userId);
  s.run();
}

// Uses SQLite's default binary comparison, so names that differ only in letter case count as
// different, just as under the UNIQUE constraint.
bool UserStore::nameTaken(Database& db, const std::string& name) {
  Statement s = db.prepare("SELECT 1 FROM users WHERE name = ?");
  s.bind(name);
  return s.step();
}

// Works in two steps because id_str derives from the row id, which exists only after the insert.
// The counters from wins to starter_color start at 0 whatever the record holds.
void UserStore::create(Database& db, UserRecord& u, const std::string& token, const std::string& carrierId) {
  // id_str is NOT NULL and UNIQUE, so the row first gets a placeholder built from the token's
  // hash, which is unique as well.
  Statement s = db.prepare(
      "INSERT INTO users(id_str, token_hash, name, uuid1, uuid2, carrier_id, exp, rank_id, stamina, stamina_max,"
      " stamina_stamp, deck_number, gold, crystal, ticket, ticket_max, duel_rank_id, duel_point, unit_number,"
      " unit_max, wins, loses, current_consecutive_wins, starter_color, starter_answer, tutorial_answer,"
      " next_serial, first_protect_done)"
      " VALUES('pending:' || ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, '', '', 10001, 0)");
  s.bind(Sha256::hex(token), Sha256::hex(token), u.name, u.uuid1, u.uuid2, carrierId, u.exp, u.rankId, u.stamina,
         u.staminaMax, u.staminaStamp, u.deckNumber, u.gold, u.crystal, u.ticket, u.ticketMax, u.duelRankId,
         u.duelPoint, u.unitNumber, u.unitMax);
  s.run();
  u.id = db.lastInsertId();
  // User 1 becomes "100000001", so the string has nine digits for ids below 900000000.
  u.idStr = std::to_string(100000000 + u.id);
  u.nextSerial = 10001;
  Statement named = db.prepare("UPDATE users SET id_str = ? WHERE id = ?");
  named.bind(u.idStr, u.id);
  named.run();
}

// Leaves out name, uuids and token_hash: changing those in the record has no effect here.
void UserStore::save(Database& db, const UserRecord& u) {
  Statement s = db.prepare(
      "UPDATE users SET exp = ?, rank_id = ?, stamina = ?, stamina_max = ?, stamina_stamp = ?, deck_number = ?,"
      " gold = ?, crystal = ?, ticket = ?, ticket_max = ?, duel_rank_id = ?, duel_point = ?, unit_number = ?,"
      " unit_max = ?, wins = ?, loses = ?, current_consecutive_wins = ?, starter_color = ?, starter_answer = ?,"
      " tutorial_answer = ?, next_serial = ?, first_protect_done = ? WHERE id = ?");
  s.bind(u.exp, u.rankId, u.stamina, u.staminaMax, u.staminaStamp, u.deckNumber, u.gold, u.crystal, u.ticket,
         u.ticketMax, u.duelRankId, u.duelPoint, u.unitNumber, u.unitMax, u.wins, u.loses, u.currentConsecutiveWins,
         u.starterColor, u.starterAnswer, u.tutorialAnswer, u.nextSerial, u.firstProtectDone ? 1 : 0, u.id);
  s.run();
}

// Adds whole minutes and keeps the remainder. With 10 of 30 stamina, a stamp of 1000 and now at
// 1150, 2 minutes count: stamina becomes 12 and the stamp 1120, so the 30 seconds left over still
// count next time.
void UserStore::regenerate(UserRecord& u, long long now) {
  // At or above the cap nothing is added or cut, but the stamp follows the clock, so time spent
  // full earns no points later.
  if (u.stamina >= u.staminaMax) {
    u.staminaStamp = now;
    return;
  }
  // A clock that is behind the stamp yields 0 minutes instead of a negative gain.
  long long minutes = now > u.staminaStamp ? (now - u.staminaStamp) / 60 : 0;
  u.stamina = std::min(u.staminaMax, u.stamina + minutes);
  u.staminaStamp = u.stamina >= u.staminaMax ? now : u.staminaStamp + 60 * minutes;
}

// Regenerates first: for a full player this sets the stamp to now, so recovery starts at the
// moment of spending. The amount is subtracted without a floor, so the caller must know that it is
// affordable.
void UserStore::spendStamina(UserRecord& u, long long amount, long long now) {
  regenerate(u, now);
  u.stamina -= amount;
}

// COUNT yields one row even for a player without units, so the result of step needs no test.
long long UserStore::ownedUnitCount(Database& db, long long userId) {
  Statement s = db.prepare("SELECT COUNT(*) FROM user_units WHERE user_id = ?");
  s.bind(userId);
  s.step();
  return s.integer(0);
}
