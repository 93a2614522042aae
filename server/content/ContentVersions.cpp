/*
 * Ties each master table's version number to a hash of its content. update() derives a new record
 * from the tables and the previous record, check() compares tables with a record, and toJson() and
 * parse() carry a record to and from text. No state is kept between calls, so the caller loads and
 * stores the record.
 */
#include "server/content/ContentVersions.h"

#include <rapidjson/document.h>

#include <stdexcept>

#include "api/codec/RequestJson.h"
#include "api/codec/Sha256.h"
#include "server/content/ContentJson.h"
#include "server/content/ContentNames.h"

std::string ContentVersions::hashOf(const ContentTable& table) { return Sha256::hex(ContentJson::table(table)); }

Versions ContentVersions::update(const ContentTables& tables, const Versions& previous) {
  Versions out;
  for (const auto& m : content_names::masters()) {
    auto it = tables.find(m.table);
    // A master absent from the tables is hashed as an empty table and still gets an entry; check()
    // reports such a table instead.
    std::string hash = hashOf(it == tables.end() ? ContentTable{} : it->second);
    auto prev = previous.find(m.table);
    // With a previous version of 4, an equal hash keeps 4 and a different one gives 5; a table
    // without a previous entry starts at 1.
    long long version = prev == previous.end() ? 1 : prev->second.version + (prev->second.hash == hash ? 0 : 1);
    out[m.table] = {hash, version};
  }
  return out;
}

std::string ContentVersions::check(const ContentTables& tables, const Versions& versions) {
  for (const auto& m : content_names::masters()) {
    auto v = versions.find(m.table);
    if (v == versions.end() || v->second.version < 1) return std::string("no version for ") + m.table;
    auto t = tables.find(m.table);
    if (t == tables.end()) return std::string("no table ") + m.table;
    if (hashOf(t->second) != v->second.hash) return std::string(m.table) + " changed without a new version";
  }
  return "";
}

std::string ContentVersions::toJson(const Versions& versions) {
  std::string out = "{";
  for (const auto& [name, v] : versions) {
    // Only the opening brace is there before the first entry, so a size of 1 means no comma yet.
    out += out.size() > 1 ? ",\n  " : "\n  ";
    RequestJson::appendString(out, name);
    out += ": {\"hash\": \"" + v.hash + "\", \"version\": " + std::to_string(v.version) + "}";
  }
  out += "\n}\n";
  return out;
}

Versions ContentVersions::parse(const std::string& text) {
  rapidjson::Document doc;
  doc.Parse(text.data(), text.size());
  if (doc.HasParseError() || !doc.IsObject()) throw std::runtime_error("versions are not a JSON object");
  Versions out;
  for (const auto& m : doc.GetObject()) {
    const auto& v = m.value;
    if (!v.IsObject() || !v.HasMember("hash") || !v["hash"].IsString() || !v.HasMember("version") ||
        !v["version"].IsInt64()) {
      throw std::runtime_error(std::string("malformed version of ") + m.name.GetString());
    }
    out[m.name.GetString()] = {v["hash"].GetString(), v["version"].GetInt64()};
  }
  return out;
}
