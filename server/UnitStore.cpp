/*
 * Keeps two tables per player: user_units with a row for each owned card, and book with the
 * highest status reached for each unit id. Cards are addressed by user id and serial together, so
 * two players can both own serial 10001. grant ties the tables together: it inserts the card,
 * advances the player's serial counter and raises the book entry.
 */
#include "server/UnitStore.h"

#include "server/Statement.h"

void UnitStore::createSchema(Database& db) {
  db.exec(
      "CREATE TABLE IF NOT EXISTS user_units("
      " user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE, serial INTEGER NOT NULL,"
      " unit_id INTEGER NOT NULL, current_grade INTEGER NOT NULL, current_cost INTEGER NOT NULL,"
      " skill_open_flag INTEGER NOT NULL, protect INTEGER NOT NULL, PRIMARY KEY(user_id, serial));"
      "CREATE TABLE IF NOT EXISTS book("
      " user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE, unit_id INTEGER NOT NULL,"
      " status INTEGER NOT NULL, PRIMARY KEY(user_id, unit_id))");
}

namespace {

// Reads by position, so the SELECT lists in list and find must keep this column order.
OwnedUnit fromRow(const Statement& s) {
  return {s.integer(0), s.integer(1), s.integer(2), s.integer(3), s.integer(4), s.integer(5)};
}

}  // namespace

std::vector<OwnedUnit> UnitStore::list(Database& db, long long userId) {
  Statement s = db.prepare(
      "SELECT serial, unit_id, current_grade, current_cost, skill_open_flag, protect FROM user_units"
      " WHERE user_id = ? ORDER BY serial");
  s.bind(userId);
  std::vector<OwnedUnit> out;
  while (s.step()) out.push_back(fromRow(s));
  return out;
}

std::optional<OwnedUnit> UnitStore::find(Database& db, long long userId, long long serial) {
  Statement s = db.prepare(
      "SELECT serial, unit_id, current_grade, current_cost, skill_open_flag, protect FROM user_units"
      " WHERE user_id = ? AND serial = ?");
  s.bind(userId, serial);
  if (!s.step()) return std::nullopt;
  return fromRow(s);
}

// Advances nextSerial only in the caller's record. The caller must save that record, or the next
// grant would reuse the serial and break the primary key.
bool UnitStore::grant(Database& db, UserRecord& user, long long unitId) {
  if (user.nextSerial > LAST_SERIAL) return false;
  Statement s = db.prepare(
      "INSERT INTO user_units(user_id, serial, unit_id, current_grade, current_cost, skill_open_flag, protect)"
      " VALUES(?, ?, ?, 1, 0, 0, 0)");
  s.bind(user.id, user.nextSerial, unitId);
  s.run();
  ++user.nextSerial;
  raiseBook(db, user.id, unitId, 1);
  return true;
}

// Writes the four changeable columns; serial and unit_id stay as granted. A serial the player does
// not own matches no row and changes nothing.
void UnitStore::update(Database& db, long long userId, const OwnedUnit& u) {
  Statement s = db.prepare(
      "UPDATE user_units SET current_grade = ?, current_cost = ?, skill_open_flag = ?, protect = ?"
      " WHERE user_id = ? AND serial = ?");
  s.bind(u.currentGrade, u.currentCost, u.skillOpenFlag, u.protect, userId, u.serial);
  s.run();
}

void UnitStore::remove(Database& db, long long userId, long long serial) {
  Statement s = db.prepare("DELETE FROM user_units WHERE user_id = ? AND serial = ?");
  s.bind(userId, serial);
  s.run();
}

// MAX keeps the higher value on conflict: a stored 2 stays 2 when a second card of that unit is
// granted with status 1.
void UnitStore::raiseBook(Database& db, long long userId, long long unitId, long long status) {
  Statement s = db.prepare(
      "INSERT INTO book(user_id, unit_id, status) VALUES(?, ?, ?)"
      " ON CONFLICT(user_id, unit_id) DO UPDATE SET status = MAX(status, excluded.status)");
  s.bind(userId, unitId, status);
  s.run();
}

// Returns 0 for a unit without a book row, which ranks below the 1 that grant records.
long long UnitStore::bookStatus(Database& db, long long userId, long long unitId) {
  Statement s = db.prepare("SELECT status FROM book WHERE user_id = ? AND unit_id = ?");
  s.bind(userId, unitId);
  return s.step() ? s.integer(0) : 0;
}

std::vector<std::pair<long long, long long>> UnitStore::book(Database& db, long long userId) {
  Statement s = db.prepare("SELECT unit_id, status FROM book WHERE user_id = ? ORDER BY unit_id");
  s.bind(userId);
  std::vector<std::pair<long long, long long>> out;
  while (s.step()) out.emplace_back(s.integer(0), s.integer(1));
  return out;
}
