/*
 * Rewrites the notice table: each change takes the current notices, alters them in memory and
 * stores the whole set again.
 */
#include "api/NoticeBook.h"

#include "api/Api2.h"
#include "api/ApiCallTable.h"
#include "api/LocalTables.h"
#include "api/codec/Base64.h"
#include "api/codec/Cipher.h"

namespace {

void store(const TableRows& notices) {
  LocalTables::storeRows(NoticeBook::TABLE, notices, ApiCallTable::byName("getNewNotice")->pair);
}

}  // namespace

void NoticeBook::mergeNotices() {
  TableRows notices = Api2::readCurrentNotice();
  // A temporary row replaces the held row of its id as a whole; their fields are not merged.
  for (auto& [id, row] : Api2::readTmpNotice()) notices[id] = row;
  store(notices);
}

void NoticeBook::openNotice(const std::string& body, int type, int file) {
  std::string text = base64_decode(body);
  Cipher::crypt(text, type, file);
  rapidjson::Document doc;
  if (!LocalTables::parseAnswer(doc, text)) return;
  auto it = doc.FindMember("notice_id");
  if (it == doc.MemberEnd() || !it->value.IsString()) return;
  std::string id(it->value.GetString(), it->value.GetStringLength());
  TableRows notices = Api2::readCurrentNotice();
  // An id not held yet gets an empty row here, which is then stored with read_flag alone.
  auto& row = notices[id];
  auto item = row.find("item_id");
  if (item != row.end() && item->second == "0") {
    notices.erase(id);
  } else {
    row["read_flag"] = "1";
  }
  store(notices);
}
