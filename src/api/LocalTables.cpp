#include "api/LocalTables.h"

#include "api/BoundedJson.h"
#include "api/StoredTables.h"
#include "api/TableReader.h"
#include "api/codec/CipherText.h"
#include "api/codec/RequestJson.h"
#include "engine/platform/Prefs.h"

namespace {

// The tables as the settings store holds them. A "data" text read from the file is parsed
// once and handed back to the store in its parsed form, so that later stores and reads
// never parse the whole text again.
std::shared_ptr<const StoredTables> currentTables() {
  auto& prefs = engine::Prefs::shared();
  if (auto held = std::dynamic_pointer_cast<const StoredTables>(prefs.getText(LocalTables::DATA_KEY))) return held;
  const std::string data = prefs.getString(LocalTables::DATA_KEY);
  auto parsed = StoredTables::parse(data);
  if (!parsed) return StoredTables::empty();
  prefs.adoptText(LocalTables::DATA_KEY, data, parsed);
  return parsed;
}

void storeTables(std::shared_ptr<const StoredTables> tables) {
  engine::Prefs::shared().setText(LocalTables::DATA_KEY, std::move(tables));
}

BoundedJson::Outcome parseObject(rapidjson::Document& doc, const std::string& text) {
  auto outcome = BoundedJson::parse(doc, text.data(), text.size());
  if (outcome == BoundedJson::Outcome::Parsed && !doc.IsObject()) return BoundedJson::Outcome::Unreadable;
  return outcome;
}

}  // namespace

void LocalTables::setMaster(const std::string& key, const std::string& stored) {
  storeTables(currentTables()->with(key, stored));
}

bool LocalTables::storeAnswer(const std::string& key, const std::string& stored, CipherPair pair,
                              bool rowsRequired) {
  TableRows rows;
  if (TableReader::read(stored, pair, {}, rows) == BoundedJson::Outcome::TooDeep) return false;
  if (rowsRequired && rows.empty()) return false;
  setMaster(key, stored);
  return true;
}

void LocalTables::copyTable(const std::string& from, const std::string& to) {
  auto tables = currentTables();
  const std::string* text = tables->find(from);
  if (!text || text->empty()) return;
  storeTables(tables->with(to, *text));
}

std::string LocalTables::storedText(const std::string& key) {
  auto tables = currentTables();
  const std::string* text = tables->find(key);
  return text ? *text : std::string();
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
// a JSON string, and only then unescaped the old way. Nesting too deep for any
// answer ends the reading at once.
BoundedJson::Outcome LocalTables::readAnswer(rapidjson::Document& doc, const std::string& text) {
  auto outcome = BoundedJson::parse(doc, text.data(), text.size());
  if (outcome == BoundedJson::Outcome::TooDeep) return outcome;
  if (outcome == BoundedJson::Outcome::Parsed && doc.IsObject()) return outcome;
  if (outcome == BoundedJson::Outcome::Parsed && doc.IsString()) {
    std::string inner(doc.GetString(), doc.GetStringLength());
    outcome = parseObject(doc, inner);
    if (outcome != BoundedJson::Outcome::Unreadable) return outcome;
  }
  return parseObject(doc, unescape(text));
}

bool LocalTables::parseAnswer(rapidjson::Document& doc, const std::string& text) {
  return readAnswer(doc, text) == BoundedJson::Outcome::Parsed;
}

std::string LocalTables::decodedText(const std::string& key, CipherPair pair) {
  auto tables = currentTables();
  const std::string* text = tables->find(key);
  return text ? CipherText::decode(*text, pair) : std::string();
}

TableRows LocalTables::readLocalValues(const std::string& key, const std::vector<std::string>& fields, int type,
                                       int file) {
  TableRows rows;
  if (key.empty() || fields.empty()) return rows;
  auto tables = currentTables();
  if (const std::string* stored = tables->find(key)) TableReader::read(*stored, {type, file}, fields, rows);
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
