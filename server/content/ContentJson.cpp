/*
 * Converts content tables to JSON text and back. Writing walks the nested ordered maps, so equal
 * tables give equal text whatever order they were filled in. Reading parses the text with
 * RapidJSON, then rebuilds the same nesting one table at a time, and stops with std::runtime_error
 * at the first value of the wrong kind.
 */
#include "server/content/ContentJson.h"

#include <rapidjson/document.h>

#include <stdexcept>

#include "api/codec/RequestJson.h"

namespace {

ContentTable tableFrom(const rapidjson::Value& value, const std::string& name) {
  if (!value.IsObject()) throw std::runtime_error("table " + name + " is not an object");
  ContentTable table;
  for (const auto& row : value.GetObject()) {
    // The explicit length keeps an id that contains a NUL character whole; the pointer alone would
    // cut it there.
    std::string id(row.name.GetString(), row.name.GetStringLength());
    if (!row.value.IsObject()) throw std::runtime_error("row " + name + "/" + id + " is not an object");
    // A row id that occurs twice adds to the same row, and the later field wins.
    ContentRow& out = table[id];
    for (const auto& field : row.value.GetObject()) {
      if (!field.value.IsString()) {
        throw std::runtime_error("field " + name + "/" + id + "/" + field.name.GetString() + " is not a string");
      }
      out[std::string(field.name.GetString(), field.name.GetStringLength())] =
          std::string(field.value.GetString(), field.value.GetStringLength());
    }
  }
  return table;
}

rapidjson::Document parse(const std::string& text) {
  rapidjson::Document doc;
  doc.Parse(text.data(), text.size());
  if (doc.HasParseError()) throw std::runtime_error("content is not valid JSON");
  return doc;
}

}  // namespace

std::string ContentJson::table(const ContentTable& table) {
  std::string out = "{";
  for (const auto& [id, row] : table) {
    // A size of 1 means only the opening brace is written, so no comma is due yet.
    if (out.size() > 1) out += ',';
    RequestJson::appendString(out, id);
    out += ':';
    out += RequestJson::getJson(row);
  }
  out += '}';
  return out;
}

std::string ContentJson::tables(const ContentTables& tables) {
  std::string out = "{";
  for (const auto& [name, t] : tables) {
    out += out.size() > 1 ? ",\n" : "\n";
    RequestJson::appendString(out, name);
    out += ':';
    out += table(t);
  }
  out += "\n}\n";
  return out;
}

ContentTables ContentJson::parseTables(const std::string& text) {
  rapidjson::Document doc = parse(text);
  if (!doc.IsObject()) throw std::runtime_error("content is not an object");
  ContentTables tables;
  for (const auto& member : doc.GetObject()) {
    std::string name(member.name.GetString(), member.name.GetStringLength());
    tables[name] = tableFrom(member.value, name);
  }
  return tables;
}
