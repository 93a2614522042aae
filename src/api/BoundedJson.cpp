#include "api/BoundedJson.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace {

// Hands every event on to the document and stops the parse at the first object or array
// that would open one level too many.
class DepthBoundHandler {
 public:
  explicit DepthBoundHandler(rapidjson::Document& doc) : doc_(doc) {}

  bool tooDeep() const { return tooDeep_; }

  bool Null() { return doc_.Null(); }
  bool Bool(bool b) { return doc_.Bool(b); }
  bool Int(int i) { return doc_.Int(i); }
  bool Uint(unsigned u) { return doc_.Uint(u); }
  bool Int64(int64_t i) { return doc_.Int64(i); }
  bool Uint64(uint64_t u) { return doc_.Uint64(u); }
  bool Double(double d) { return doc_.Double(d); }
  bool RawNumber(const char* str, rapidjson::SizeType length, bool copy) { return doc_.RawNumber(str, length, copy); }
  bool String(const char* str, rapidjson::SizeType length, bool copy) { return doc_.String(str, length, copy); }
  bool Key(const char* str, rapidjson::SizeType length, bool copy) { return doc_.Key(str, length, copy); }
  bool StartObject() { return open() && doc_.StartObject(); }
  bool EndObject(rapidjson::SizeType count) { return close() && doc_.EndObject(count); }
  bool StartArray() { return open() && doc_.StartArray(); }
  bool EndArray(rapidjson::SizeType count) { return close() && doc_.EndArray(count); }

 private:
  bool open() {
    tooDeep_ = ++depth_ > BoundedJson::MAX_DEPTH;
    return !tooDeep_;
  }
  bool close() {
    --depth_;
    return true;
  }

  rapidjson::Document& doc_;
  int depth_ = 0;
  bool tooDeep_ = false;
};

}  // namespace

BoundedJson::Outcome BoundedJson::parse(rapidjson::Document& doc, const char* text, std::size_t size) {
  bool parsed = false;
  bool tooDeep = false;
  // The parse runs as the document's generator, so the document builds its values as
  // Document::Parse would.
  auto generator = [&](rapidjson::Document& target) {
    DepthBoundHandler handler(target);
    rapidjson::MemoryStream stream(text, size);
    rapidjson::Reader reader;
    parsed = !reader.Parse(stream, handler).IsError();
    tooDeep = handler.tooDeep();
    return parsed;
  };
  doc.SetNull();
  doc.Populate(generator);
  if (parsed) return Outcome::Parsed;
  return tooDeep ? Outcome::TooDeep : Outcome::Unreadable;
}
