/*
 * Turns the "data" text into a list of members and back. parse fills the list, find searches it in
 * order, with builds a changed copy and text writes the list out as JSON. Sets are handed out as
 * shared pointers to const, so a reader can go on using the one it holds while a newer one is
 * made.
 */
#include "api/StoredTables.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>

#include "api/BoundedJson.h"
#include "api/codec/RequestJson.h"

namespace {

std::string compactJson(const rapidjson::Value& value) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  value.Accept(writer);
  return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace

std::shared_ptr<const StoredTables> StoredTables::parse(const std::string& data) {
  rapidjson::Document doc;
  if (BoundedJson::parse(doc, data.data(), data.size()) != BoundedJson::Outcome::Parsed || !doc.IsObject()) {
    return nullptr;
  }
  auto tables = std::make_shared<StoredTables>();
  for (const auto& member : doc.GetObject()) {
    std::string name(member.name.GetString(), member.name.GetStringLength());
    auto same = [&](const Member& m) { return m.name == name; };
    if (std::any_of(tables->members_.begin(), tables->members_.end(), same)) continue;  // readers take the first
    // The name may be moved only now, since the duplicate check above reads it by reference.
    Member entry{std::move(name), nullptr, member.value.IsString()};
    entry.value = std::make_shared<const std::string>(
        entry.isText ? std::string(member.value.GetString(), member.value.GetStringLength())
                     : compactJson(member.value));
    tables->members_.push_back(std::move(entry));
  }
  return tables;
}

std::shared_ptr<const StoredTables> StoredTables::empty() { return std::make_shared<StoredTables>(); }

const std::string* StoredTables::find(const std::string& key) const {
  for (const auto& member : members_) {
    if (member.name == key) return member.isText ? member.value.get() : nullptr;
  }
  return nullptr;
}

std::shared_ptr<const StoredTables> StoredTables::with(const std::string& key, std::string stored) const {
  auto next = std::make_shared<StoredTables>();
  next->members_.reserve(members_.size() + 1);
  for (const auto& member : members_) {
    // Copies the name and the pointer to the value, not the text behind it.
    if (member.name != key) next->members_.push_back(member);
  }
  next->members_.push_back({key, std::make_shared<const std::string>(std::move(stored)), true});
  return next;
}

std::string StoredTables::text() const {
  // Two for the braces, six per member for four quotes, a colon and a comma: a name of 1 and a
  // text of 2 give 2 + 1 + 2 + 6 = 11. Escapes can need more, and the string then grows.
  std::size_t size = 2;
  for (const auto& member : members_) size += member.name.size() + member.value->size() + 6;
  std::string out;
  out.reserve(size);
  out += '{';
  for (const auto& member : members_) {
    if (out.size() > 1) out += ',';
    RequestJson::appendString(out, member.name);
    out += ':';
    if (member.isText) {
      RequestJson::appendString(out, *member.value);
    } else {
      // Already JSON; quoting it would turn the value into a text at the next parse.
      out += *member.value;
    }
  }
  out += '}';
  return out;
}
