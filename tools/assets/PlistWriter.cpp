/*
 * Turns a Variant into property list text by recursion: write adds the XML header and the plist
 * element, and value appends each node to one shared string, calling itself for the contents of
 * arrays and maps.
 */
#include "tools/assets/PlistWriter.h"

#include <cstdio>

namespace {

// One pass over the input, so the ampersand of an inserted entity is not escaped again: a<b
// becomes a&lt;b.
std::string escaped(const std::string& s) {
  std::string out;
  for (char ch : s) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += ch;
    }
  }
  return out;
}

// Six significant digits, so 0.1 stays 0.1 and 1234567 becomes 1.23457e+06.
std::string real(double d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", d);
  return buf;
}

void value(std::string& out, const engine::Variant& v, int depth) {
  std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
  using T = engine::Variant::Type;
  switch (v.type()) {
    // Null becomes an empty string element, the same text as an empty String.
    case T::Null: out += pad + "<string></string>\n"; break;
    case T::Bool: out += pad + (v.asBool() ? "<true/>\n" : "<false/>\n"); break;
    case T::Int: out += pad + "<integer>" + std::to_string(v.asInt64()) + "</integer>\n"; break;
    case T::Double: out += pad + "<real>" + real(v.asDouble()) + "</real>\n"; break;
    case T::String: out += pad + "<string>" + escaped(v.asString()) + "</string>\n"; break;
    case T::Array:
      out += pad + "<array>\n";
      for (const auto& e : v.asArray()) value(out, e, depth + 1);
      out += pad + "</array>\n";
      break;
    case T::Map:
      out += pad + "<dict>\n";
      for (const auto& [k, e] : v.asMap()) {
        out += pad + "  <key>" + escaped(k) + "</key>\n";
        value(out, e, depth + 1);
      }
      out += pad + "</dict>\n";
      break;
  }
}

}  // namespace

std::string PlistWriter::write(const engine::Variant& root) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<plist version=\"1.0\">\n";
  value(out, root, 0);
  out += "</plist>\n";
  return out;
}
