#include "api/LocalTables.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <sstream>

#include "api/codec/CipherText.h"
#include "api/codec/RequestJson.h"
#include "engine/platform/Prefs.h"

namespace {

rapidjson::Document parseData() {
  rapidjson::Document doc;
  std::string text = engine::Prefs::shared().getString(LocalTables::DATA_KEY);
  doc.Parse(text.data(), text.size());
  if (doc.HasParseError() || !doc.IsObject()) doc.SetObject();
  return doc;
}

void writeData(const rapidjson::Document& doc) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  doc.Accept(writer);
  engine::Prefs::shared().setString(LocalTables::DATA_KEY, std::string(buffer.GetString(), buffer.GetSize()));
}

void replaceMember(rapidjson::Document& doc, const std::string& key, const std::string& text) {
  auto& alloc = doc.GetAllocator();
  doc.EraseMember(rapidjson::StringRef(key.data(), key.size()));
  doc.AddMember(rapidjson::Value(key.data(), static_cast<rapidjson::SizeType>(key.size()), alloc),
                rapidjson::Value(text.data(), static_cast<rapidjson::SizeType>(text.size()), alloc), alloc);
}

bool parseObject(rapidjson::Document& doc, const std::string& text) {
  doc.Parse(text.data(), text.size());
  return !doc.HasParseError() && doc.IsObject();
}

bool cellText(const rapidjson::Value& value, std::string& out) {
  if (value.IsString()) {
    out.assign(value.GetString(), value.GetStringLength());
  } else if (value.IsInt64()) {
    out = std::to_string(value.GetInt64());
  } else if (value.IsNumber()) {
    std::ostringstream stream;
    stream << value.GetDouble();
    out = stream.str();
  } else {
    return false;
  }
  return true;
}

}  // namespace

void LocalTables::setMaster(const std::string& key, const std::string& stored) {
  auto doc = parseData();
  replaceMember(doc, key, stored);
  writeData(doc);
}

void LocalTables::copyTable(const std::string& from, const std::string& to) {
  auto doc = parseData();
  auto it = doc.FindMember(from.c_str());
  if (it == doc.MemberEnd() || !it->value.IsString() || it->value.GetStringLength() == 0) return;
  std::string text(it->value.GetString(), it->value.GetStringLength());
  replaceMember(doc, to, text);
  writeData(doc);
}

std::string LocalTables::storedText(const std::string& key) {
  auto doc = parseData();
  auto it = doc.FindMember(rapidjson::StringRef(key.data(), key.size()));
  if (it == doc.MemberEnd() || !it->value.IsString()) return {};
  return std::string(it->value.GetString(), it->value.GetStringLength());
}

std::string LocalTables::unescape(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
      out += '"';
      ++i;
    } else {
      out += text[i];
    }
  }
  if (!out.empty() && out.front() == '"') out.erase(0, 1);
  if (!out.empty() && out.back() == '"') out.pop_back();
  return out;
}

// A player's name may hold a quote or end in a backslash, which the old
// unescape mangles; so the text is taken as it is first, then as the content of
// a JSON string, and only then unescaped the old way.
bool LocalTables::parseAnswer(rapidjson::Document& doc, const std::string& text) {
  if (parseObject(doc, text)) return true;
  if (!doc.HasParseError() && doc.IsString()) {
    std::string inner(doc.GetString(), doc.GetStringLength());
    if (parseObject(doc, inner)) return true;
  }
  return parseObject(doc, unescape(text));
}

std::string LocalTables::decodedText(const std::string& key, CipherPair pair) {
  return CipherText::decode(storedText(key), pair);
}

TableRows LocalTables::readLocalValues(const std::string& key, const std::vector<std::string>& fields, int type,
                                       int file) {
  TableRows rows;
  if (key.empty() || fields.empty()) return rows;
  rapidjson::Document doc;
  if (!parseAnswer(doc, decodedText(key, {type, file}))) return rows;
  doc.EraseMember("token");
  doc.EraseMember("token_flag");
  for (const auto& member : doc.GetObject()) {
    if (!member.value.IsObject()) continue;
    std::map<std::string, std::string> row;
    for (const auto& field : fields) {
      auto it = member.value.FindMember(rapidjson::StringRef(field.data(), field.size()));
      std::string text;
      if (it != member.value.MemberEnd() && cellText(it->value, text)) row[field] = std::move(text);
    }
    rows[std::string(member.name.GetString(), member.name.GetStringLength())] = std::move(row);
  }
  return rows;
}

std::string LocalTables::rowsJson(const TableRows& rows) {
  std::string out = "{";
  for (const auto& [id, fields] : rows) {
    if (out.size() > 1) out += ',';
    RequestJson::appendString(out, id);
    out += ':';
    out += RequestJson::getJson(RequestFields(fields.begin(), fields.end()));
  }
  out += '}';
  return out;
}

std::string LocalTables::encode(const std::string& text, CipherPair pair) { return CipherText::encode(text, pair); }

void LocalTables::storeRows(const std::string& key, const TableRows& rows, CipherPair pair) {
  setMaster(key, encode(rowsJson(rows), pair));
}
