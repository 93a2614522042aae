/*
 * Reads chosen fields of a stored answer straight into rows, without building a document. The JSON
 * reader sends its events to a handler, which follows the depth, opens a row at each object
 * directly inside the root object and keeps the texts and numbers of the listed fields. The
 * caller's rows are replaced only when an attempt succeeds. An answer that is no plain object gets
 * further attempts: as the content of a JSON string, then unescaped.
 */
#include "api/TableReader.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <charconv>
#include <limits>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "api/LocalTables.h"
#include "api/codec/CipherText.h"

namespace {

// Depth 0 is outside the answer, 1 inside its object, 2 inside a row; deeper values are
// walked over. Each event answers whether the parse goes on.
class RowsHandler {
 public:
  // The index holds views into the texts of fields, and both references are kept, so fields and
  // rows must outlive the handler. A name listed twice keeps its first position.
  RowsHandler(const std::vector<std::string>& fields, TableRows& rows) : fields_(fields), rows_(rows) {
    for (std::size_t i = 0; i < fields.size(); ++i) index_.emplace(fields[i], i);
    seen_.resize(fields.size());
  }

  bool tooDeep() const { return tooDeep_; }
  bool answeredObject() const { return rootObject_; }
  // The text of an answer that is one JSON string.
  const std::string* rootString() const { return rootIsString_ ? &rootString_ : nullptr; }

  // A row keeps only texts and numbers.
  bool Null() { return true; }
  bool Bool(bool) { return true; }
  bool Int(int i) { return integer(i); }
  bool Uint(unsigned u) { return integer(u); }
  bool Int64(int64_t i) { return integer(i); }
  bool Uint64(uint64_t u) {
    if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return integer(static_cast<int64_t>(u));
    // Above the int64 range the number is written as a double and loses digits:
    // 18446744073709551615 becomes "1.84467e+19".
    return Double(static_cast<double>(u));
  }
  bool Double(double d) {
    if (!wanted()) return true;
    std::ostringstream stream;
    // The stream's default of six significant digits applies: 0.1234567 is kept as "0.123457" and
    // 1000000.0 as "1e+06".
    stream << d;
    return keep(stream.str());
  }
  bool RawNumber(const char*, rapidjson::SizeType, bool) { return true; }
  bool String(const char* str, rapidjson::SizeType length, bool) {
    if (depth_ == 0) {
      rootIsString_ = true;
      rootString_.assign(str, length);
      return true;
    }
    return keep(std::string_view(str, length));
  }
  bool Key(const char* str, rapidjson::SizeType length, bool) {
    std::string_view key(str, length);
    if (depth_ == 1) {
      rowId_.assign(str, length);
      // Only the first member of each of these two names is skipped; a second "token" holding an
      // object would be read as a row.
      skipMember_ = firstOf(key, "token", tokenSeen_) || firstOf(key, "token_flag", tokenFlagSeen_);
    } else if (depth_ == 2) {
      field_ = fieldOf(key);
      if (field_ != NONE && seen_[field_]) field_ = NONE;  // the first member of a name counts
      // Marked at the key, before the value is known: in {"a":null,"a":"5"} the null uses up the
      // name and the row gets no "a".
      if (field_ != NONE) seen_[field_] = true;
    }
    return true;
  }
  bool StartObject() {
    if (!open()) return false;
    if (depth_ == 1) rootObject_ = true;
    // Objects inside a root array are at depth 2 as well, so the root must be known to be an
    // object.
    if (depth_ == 2 && rootObject_ && !skipMember_) startRow();
    return true;
  }
  bool EndObject(rapidjson::SizeType) {
    // Tested before the depth drops, while it is still that of the object being closed.
    if (depth_ == 2 && inRow_) endRow();
    --depth_;
    return true;
  }
  bool StartArray() { return open(); }
  bool EndArray(rapidjson::SizeType) {
    --depth_;
    return true;
  }

 private:
  static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

  static bool firstOf(std::string_view key, std::string_view name, bool& seen) {
    if (key != name || seen) return false;
    seen = true;
    return true;
  }

  // Rows of one table name their fields in the same order, so the field that the same
  // position named in the row before is tried first.
  std::size_t fieldOf(std::string_view key) {
    if (keyInRow_ >= previousRow_.size()) previousRow_.resize(keyInRow_ + 1, NONE);
    std::size_t& guess = previousRow_[keyInRow_++];
    // The guess is checked against the key, so a row in another order costs a lookup but cannot
    // give a wrong field.
    if (guess != NONE && fields_[guess] == key) return guess;
    auto it = index_.find(key);
    guess = it == index_.end() ? NONE : it->second;
    return guess;
  }

  bool open() {
    // Returning false ends the parse, so no later event can clear the flag.
    tooDeep_ = ++depth_ > BoundedJson::MAX_DEPTH;
    return !tooDeep_;
  }
  // A value inside a row that belongs to a listed field.
  bool wanted() const { return depth_ == 2 && inRow_ && field_ != NONE; }
  bool integer(int64_t value) {
    if (!wanted()) return true;
    // The longest int64 text, "-9223372036854775808", has 20 characters, so to_chars cannot run
    // out of room.
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return keep(std::string_view(digits, end - digits));
  }
  // The value's text is made in its place in the row.
  bool keep(std::string_view text) {
    if (wanted()) {
      // emplace_hint would not replace a field already in the row; seen_ lets each one through
      // once. The end is just a hint, quick when fields come in name order and still correct
      // otherwise.
      row_.emplace_hint(row_.end(), std::piecewise_construct, std::forward_as_tuple(fields_[field_]),
                        std::forward_as_tuple(text));
    }
    return true;
  }
  void startRow() {
    inRow_ = true;
    row_.clear();
    std::fill(seen_.begin(), seen_.end(), false);
    field_ = NONE;
    keyInRow_ = 0;
  }
  void endRow() {
    inRow_ = false;
    // A later row with the same id replaces the earlier one. A row without any listed field is
    // stored empty, which lets LocalTables::storeAnswer pass no fields and still learn whether
    // there are rows.
    rows_.insert_or_assign(rows_.end(), rowId_, std::move(row_));
    row_ = {};
  }

  const std::vector<std::string>& fields_;
  TableRows& rows_;
  std::unordered_map<std::string_view, std::size_t> index_;
  std::vector<bool> seen_;
  std::vector<std::size_t> previousRow_;
  std::size_t keyInRow_ = 0;
  std::map<std::string, std::string> row_;
  std::string rowId_;
  std::string rootString_;
  std::size_t field_ = NONE;
  int depth_ = 0;
  bool inRow_ = false;
  bool skipMember_ = false;
  bool tokenSeen_ = false;
  bool tokenFlagSeen_ = false;
  bool rootObject_ = false;
  bool rootIsString_ = false;
  bool tooDeep_ = false;
};

struct Attempt {
  BoundedJson::Outcome outcome;
  std::string rootString;
  bool isString = false;
};

template <unsigned flags, typename Stream>
Attempt readRows(Stream& stream, const std::vector<std::string>& fields, TableRows& rows) {
  // Filled apart from the caller's rows, so that a parse that fails halfway leaves those
  // untouched.
  TableRows read;
  RowsHandler handler(fields, read);
  rapidjson::Reader reader;
  bool parsed = !reader.Parse<flags>(stream, handler).IsError();
  Attempt attempt{BoundedJson::Outcome::Unreadable, {}, false};
  // Tested first, because stopping for depth also makes the reader report an error.
  if (handler.tooDeep()) {
    attempt.outcome = BoundedJson::Outcome::TooDeep;
  } else if (parsed && handler.answeredObject()) {
    attempt.outcome = BoundedJson::Outcome::Parsed;
    rows = std::move(read);
  } else if (parsed && handler.rootString()) {
    attempt.isString = true;
    attempt.rootString = *handler.rootString();
  }
  return attempt;
}

BoundedJson::Outcome readText(const std::string& text, const std::vector<std::string>& fields, TableRows& rows) {
  rapidjson::MemoryStream stream(text.data(), text.size());
  return readRows<rapidjson::kParseDefaultFlags>(stream, fields, rows).outcome;
}

}  // namespace

BoundedJson::Outcome TableReader::read(const std::string& stored, CipherPair pair,
                                       const std::vector<std::string>& fields, TableRows& rows) {
  // Parsed in place, so no text is copied out of the decoded answer; the later attempts,
  // rare, decode it again.
  std::string text = CipherText::decode(stored, pair);
  // The reader writes unescaped strings back into text, which is therefore no longer the answer
  // after this attempt. The terminating null of the std::string ends the stream, also when the
  // text is empty.
  rapidjson::InsituStringStream stream(&text[0]);
  Attempt attempt = readRows<rapidjson::kParseInsituFlag>(stream, fields, rows);
  if (attempt.outcome != BoundedJson::Outcome::Unreadable) return attempt.outcome;
  if (attempt.isString) {
    // rootString is a copy of its own, so it does not depend on the overwritten text.
    auto inner = readText(attempt.rootString, fields, rows);
    if (inner != BoundedJson::Outcome::Unreadable) return inner;
  }
  return readText(LocalTables::unescape(CipherText::decode(stored, pair)), fields, rows);
}
