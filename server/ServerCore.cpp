/*
 * Sets up the state the server shares, creating the tables on start and emptying them on reset.
 */
#include "server/ServerCore.h"

#include "server/NoticeCalls.h"
#include "server/QuestCalls.h"
#include "server/RequestLog.h"
#include "server/UnitStore.h"
#include "server/UserStore.h"

ServerCore::ServerCore(const std::string& dbPath, GameContent c, std::uint64_t s, long long clockOffset)
    : db(dbPath), content(std::move(c)), clock(clockOffset), seed(s) {
  UserStore::createSchema(db);
  UnitStore::createSchema(db);
  QuestCalls::createSchema(db);
  NoticeCalls::createSchema(db);
  RequestLog::createSchema(db);
}

// Holds the writer lock to the end, so calls that take it never see emptied tables with the old
// faults or clock. Content and seed stay as they are.
void ServerCore::reset() {
  std::lock_guard<std::mutex> lock(writer);
  db.exec(
      "BEGIN IMMEDIATE; DELETE FROM request_log; DELETE FROM notice_state; DELETE FROM sessions;"
      " DELETE FROM clears; DELETE FROM book; DELETE FROM user_units; DELETE FROM users; COMMIT");
  faults.clear();
  clock.resume();
}
