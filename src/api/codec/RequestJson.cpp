/*
 * Writes a field map as compact JSON and reads such text back. getEncodedJson passes the result of
 * getJson on to CipherText, whereas parseFields expects text that is already plain.
 */
#include "api/codec/RequestJson.h"

#include <rapidjson/document.h>

#include <cstdio>

#include "api/codec/CipherText.h"

void RequestJson::appendString(std::string& out, const std::string& text) {
  out += '"';
  std::size_t plain = 0;  // start of the run of bytes written unchanged
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    // Flushes the run before the escaped byte: for a"b it appends a, then the escape, and the b
    // follows after the loop.
    out.append(text, plain, i - plain);
    plain = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        out += buf;
      }
    }
  }
  out.append(text, plain, std::string::npos);
  out += '"';
}

std::string RequestJson::getJson(const RequestFields& fields) {
  std::string out = "{";
  for (const auto& [name, value] : fields) {
    // Nothing but "{" means no member yet, so no comma; an empty map gives "{}".
    if (out.size() > 1) out += ',';
    appendString(out, name);
    out += ':';
    appendString(out, value);
  }
  out += '}';
  return out;
}

std::string RequestJson::getEncodedJson(int type, int file, const RequestFields& fields) {
  return CipherText::encode(getJson(fields), {type, file});
}

std::optional<RequestFields> RequestJson::parseFields(const std::string& json) {
  rapidjson::Document doc;
  doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
  if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
  RequestFields fields;
  for (const auto& m : doc.GetObject()) {
    if (!m.value.IsString()) return std::nullopt;
    // Explicit lengths keep zero bytes inside a text; a repeated name keeps its last value.
    fields[std::string(m.name.GetString(), m.name.GetStringLength())] =
        std::string(m.value.GetString(), m.value.GetStringLength());
  }
  return fields;
}
