#include "server/BookCalls.h"

#include "server/QuestCalls.h"
#include "server/SerialList.h"
#include "server/UnitStore.h"
#include "server/content/ContentJson.h"

ApiAnswer BookCalls::getBook(CallContext& c) {
  ContentTable rows;
  for (const auto& [unit, status] : UnitStore::book(c.db, c.me().id)) {
    rows[std::to_string(unit)] = {{"status", std::to_string(status)}};
  }
  return ApiAnswer::ok(ContentJson::table(rows));
}

ApiAnswer BookCalls::openPicture(CallContext& c) {
  if (!QuestCalls::hasOpenSession(c.db, c.me().id)) return ApiAnswer::refuse("no_session");
  // The duel can only retry a failed call, so an unknown or unseen unit is ignored, not refused.
  auto unit = SerialList::serial(c.field("unit_id"));
  if (unit && UnitStore::bookStatus(c.db, c.me().id, *unit) >= 1) UnitStore::raiseBook(c.db, c.me().id, *unit, 2);
  return ApiAnswer::ok();
}
