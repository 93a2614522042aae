/*
 * Lists the content's notices for a player and handles opening them. The notices come from the
 * content, and the database holds only each player's read and deleted flags. Listing joins the two
 * and leaves out deleted notices, while opening changes the flags and may grant a gift.
 */
#include "server/NoticeCalls.h"

#include <cstdlib>

#include "server/Rewards.h"
#include "server/SerialList.h"
#include "server/Statement.h"
#include "server/UserStore.h"
#include "server/content/ContentJson.h"
#include "server/content/ContentNames.h"

namespace {

struct NoticeState {
  bool read = false;
  bool deleted = false;
};

// A notice the player has not touched has no row and counts as unread and not deleted.
NoticeState stateOf(Database& db, long long userId, long long noticeId) {
  Statement s = db.prepare("SELECT read_flag, deleted FROM notice_state WHERE user_id = ? AND notice_id = ?");
  s.bind(userId, noticeId);
  if (!s.step()) return {};
  return {s.integer(0) != 0, s.integer(1) != 0};
}

void setState(Database& db, long long userId, long long noticeId, NoticeState st) {
  Statement s = db.prepare("INSERT OR REPLACE INTO notice_state(user_id, notice_id, read_flag, deleted) VALUES(?, ?, ?, ?)");
  s.bind(userId, noticeId, st.read ? 1 : 0, st.deleted ? 1 : 0);
  s.run();
}

// Keeps notices with an id of at least from, read ones included. Each row is copied before
// read_flag is set, so the shared content stays unchanged.
ContentTable visible(CallContext& c, long long from) {
  ContentTable rows;
  for (const auto& [id, row] : c.content.table(content_names::NOTICES)) {
    long long n = std::atoll(id.c_str());
    NoticeState st = stateOf(c.db, c.me().id, n);
    if (n < from || st.deleted) continue;
    ContentRow out = row;
    out["read_flag"] = st.read ? "1" : "0";
    rows[id] = out;
  }
  return rows;
}

}  // namespace

void NoticeCalls::createSchema(Database& db) {
  db.exec(
      "CREATE TABLE IF NOT EXISTS notice_state("
      " user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE, notice_id INTEGER NOT NULL,"
      " read_flag INTEGER NOT NULL, deleted INTEGER NOT NULL, PRIMARY KEY(user_id, notice_id))");
}

ApiAnswer NoticeCalls::getCount(CallContext& c) {
  return ApiAnswer::ok(ContentJson::table({{"0", {{"count", std::to_string(visible(c, 0).size())}}}}));
}

ApiAnswer NoticeCalls::getNew(CallContext& c) {
  // A missing or malformed id starts the list at 0 instead of refusing the call.
  auto from = SerialList::serial(c.field("notice_id"));
  return ApiAnswer::ok(ContentJson::table(visible(c, from ? *from : 0)));
}

ApiAnswer NoticeCalls::open(CallContext& c) {
  auto id = SerialList::serial(c.field("notice_id"));
  const ContentRow* notice = id ? c.content.row(content_names::NOTICES, std::to_string(*id)) : nullptr;
  if (!notice) return ApiAnswer::refuse("no_notice");
  NoticeState st = stateOf(c.db, c.me().id, *id);
  if (st.deleted) return ApiAnswer::refuse("no_notice");
  long long item = std::atoll(notice->at("item_id").c_str());
  // A notice without an item is deleted by its first opening, so a second gets no_notice. One with
  // an item stays listed, and opening it again gives the same answer without a second gift.
  if (item == 0) {
    st.deleted = true;
  } else if (!st.read) {
    st.read = true;
    Rewards gift;
    gift.add(item, std::atoll(notice->at("amount").c_str()));
    // Returns before setState, so a gift that could not be granted does not store the notice as
    // read.
    if (!gift.grantAll(c.db, c.me())) return ApiAnswer::refuse("serials_exhausted");
    UserStore::save(c.db, c.me());
  }
  setState(c.db, c.me().id, *id, st);
  return ApiAnswer::ok("{\"notice_id\":\"" + std::to_string(*id) + "\"}");
}
