/*
 * Keeps answers in a table keyed by tid: find returns the stored one or nullopt, and store adds a
 * new one.
 */
#include "server/RequestLog.h"

#include "server/Statement.h"

// user_id has no foreign key here, unlike in the session and notice tables, so deleting a user
// does not cascade to this log.
void RequestLog::createSchema(Database& db) {
  db.exec(
      "CREATE TABLE IF NOT EXISTS request_log("
      " tid TEXT PRIMARY KEY, user_id INTEGER NOT NULL, path TEXT NOT NULL, payload_hash TEXT NOT NULL,"
      " status INTEGER NOT NULL, body TEXT NOT NULL, created INTEGER NOT NULL)");
}

std::optional<LoggedAnswer> RequestLog::find(Database& db, const std::string& tid) {
  Statement s = db.prepare("SELECT user_id, path, payload_hash, status, body FROM request_log WHERE tid = ?");
  s.bind(tid);
  if (!s.step()) return std::nullopt;
  return LoggedAnswer{s.integer(0), s.text(1), s.text(2), static_cast<int>(s.integer(3)), s.text(4)};
}

void RequestLog::store(Database& db, const std::string& tid, const LoggedAnswer& a, long long now) {
  // A plain INSERT: a second store for a tid conflicts with the primary key instead of replacing
  // the first answer.
  Statement s = db.prepare(
      "INSERT INTO request_log(tid, user_id, path, payload_hash, status, body, created) VALUES(?, ?, ?, ?, ?, ?, ?)");
  s.bind(tid, a.userId, a.path, a.payloadHash, a.status, a.body, now);
  s.run();
}

long long RequestLog::count(Database& db, long long userId) {
  Statement s = db.prepare("SELECT COUNT(*) FROM request_log WHERE user_id = ?");
  s.bind(userId);
  // COUNT(*) gives a row even when nothing matches.
  s.step();
  return s.integer(0);
}
