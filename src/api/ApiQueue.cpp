/*
 * Keeps request records in two places: one JSON object in the preferences and the queue in memory.
 * Saving and eraseUserDefault work on the stored object alone, while eraseApiQueue and
 * getApiStatus see only the queue. loadApiQueue is the link: it copies the stored records into the
 * queue and leaves the object as it was, so removing a loaded request completely takes both kinds
 * of erase.
 */
#include "api/ApiQueue.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>

#include "engine/base/JsonDepth.h"
#include "engine/platform/Prefs.h"

std::vector<TableRows> ApiQueue::queue;
std::vector<std::string> ApiQueue::apiNames;

namespace {

rapidjson::Value text(const std::string& s, rapidjson::Document::AllocatorType& alloc) {
  // Passing the allocator copies the bytes, so the value does not depend on the lifetime of s.
  return rapidjson::Value(s.data(), static_cast<rapidjson::SizeType>(s.size()), alloc);
}

// False when the stored text is empty, nested too deep or is not a JSON object.
bool readQueue(rapidjson::Document& doc) {
  std::string stored = engine::Prefs::shared().getString(ApiQueue::QUEUE_KEY);
  // Checked before parsing, because the parser recurses into nested values and deep text could
  // exhaust the stack.
  if (!engine::JsonDepth::within(stored)) return false;
  doc.Parse(stored.data(), stored.size());
  return !doc.HasParseError() && doc.IsObject();
}

void writeQueue(const rapidjson::Document& doc) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  doc.Accept(writer);
  engine::Prefs::shared().setString(ApiQueue::QUEUE_KEY, std::string(buffer.GetString(), buffer.GetSize()));
}

}  // namespace

void ApiQueue::saveApiQueue(const std::string& tid, const std::map<std::string, std::string>& record) {
  rapidjson::Document doc;
  // Unreadable text is replaced by a fresh object when the record is written.
  if (!readQueue(doc)) doc.SetObject();
  // A tid already stored keeps its first record and its place in the order.
  if (doc.HasMember(tid.c_str())) return;
  auto& alloc = doc.GetAllocator();
  rapidjson::Value value(rapidjson::kObjectType);
  // The names are literals, so StringRef may point at them without a copy; fields missing from the
  // record are left out.
  for (const char* name : {"apiName", "data", "tid"}) {
    auto it = record.find(name);
    if (it != record.end()) value.AddMember(rapidjson::StringRef(name), text(it->second, alloc), alloc);
  }
  // New members go to the end and EraseMember keeps the order, so the front is the oldest: a 33rd
  // record pushes out the first.
  doc.AddMember(text(tid, alloc), value, alloc);
  while (doc.MemberCount() > MAX_RECORDS) doc.EraseMember(doc.MemberBegin());
  writeQueue(doc);
}

void ApiQueue::eraseUserDefault(const std::string& tid) {
  rapidjson::Document doc;
  if (!readQueue(doc)) return;
  // The preferences are rewritten only when a record was really removed.
  if (doc.EraseMember(rapidjson::StringRef(tid.data(), tid.size()))) writeQueue(doc);
}

void ApiQueue::eraseUserDefault() { engine::Prefs::shared().setString(QUEUE_KEY, ""); }

void ApiQueue::eraseApiQueue(const std::string& tid) {
  queue.erase(std::remove_if(queue.begin(), queue.end(), [&](const TableRows& rows) { return rows.count(tid) > 0; }),
              queue.end());
}

void ApiQueue::loadApiQueue() {
  rapidjson::Document doc;
  if (!readQueue(doc)) return;
  std::vector<TableRows> loaded;
  for (const auto& member : doc.GetObject()) {
    // Members that are not objects are skipped, and below, fields that are not strings are
    // dropped, without giving up the rest.
    if (!member.value.IsObject()) continue;
    std::map<std::string, std::string> record;
    for (const auto& field : member.value.GetObject()) {
      if (field.value.IsString()) record[field.name.GetString()] = field.value.GetString();
    }
    // Each element is a map with a single entry, tid to record, which is why the searches use
    // count(tid).
    loaded.push_back({{member.name.GetString(), record}});
  }
  queue.insert(queue.begin(), loaded.begin(), loaded.end());
}

bool ApiQueue::getApiStatus(const std::string& tid) {
  return std::any_of(queue.begin(), queue.end(), [&](const TableRows& rows) { return rows.count(tid) > 0; });
}
