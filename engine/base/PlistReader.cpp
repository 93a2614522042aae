/*
 * Turns property list XML into a Variant tree. readFile resolves a name and passes the text to
 * parse, which loads the document with pugixml and lets readNode walk the first element under
 * plist recursively. Each failure it detects is logged or simply answered with a null Variant, so
 * callers check for null.
 */
#include "engine/base/PlistReader.h"

#include <cstring>
#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"

namespace engine {

namespace {

// Collects six bits per character and emits a byte whenever eight are ready. "TWE=" gives 19, 22
// and 4: after the second character 12 bits yield 'M', after the third 10 bits yield 'a', and the
// last 2 bits are dropped.
std::string decodeBase64(const char* text) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (const char* p = text; *p; ++p) {
    const char* hit = std::strchr(kAlphabet, *p);
    if (!hit) continue;  // whitespace, padding
    buffer = (buffer << 6) | static_cast<unsigned>(hit - kAlphabet);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // The mask drops bits of bytes already written, which stay in the buffer above the new ones.
      out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  return out;
}

// Far deeper than any property list the game reads; deeper lists would exhaust the stack.
constexpr int kMaxDepth = 64;

// Reads one value; tooDeep is set, and the value left incomplete, past kMaxDepth.
Variant readNode(const pugi::xml_node& node, int depth, bool& tooDeep) {
  // The top value has depth 1, so 64 levels are read and the 65th sets the flag.
  if (depth > kMaxDepth) {
    tooDeep = true;
    return Variant();
  }
  const std::string tag = node.name();
  if (tag == "dict") {
    Variant out{Variant::Map{}};
    auto& map = out.map();
    for (auto child = node.first_child(); child; child = child.next_sibling()) {
      // Anything that is not a key element is passed over, including text, comments and a value
      // without a key.
      if (child.type() != pugi::node_element || std::strcmp(child.name(), "key") != 0) continue;
      auto value = child.next_sibling();
      while (value && value.type() != pugi::node_element) value = value.next_sibling();
      // A key with nothing after it ends the dict; the entries before it are kept.
      if (!value) break;
      // A repeated key overwrites the earlier value.
      map[child.text().get()] = readNode(value, depth + 1, tooDeep);
      // Continues after the value, so that it is not examined again as a possible key.
      child = value;
    }
    return out;
  }
  if (tag == "array") {
    Variant out{Variant::Array{}};
    for (auto child : node.children()) {
      if (child.type() == pugi::node_element) out.array().push_back(readNode(child, depth + 1, tooDeep));
    }
    return out;
  }
  if (tag == "string" || tag == "date") return Variant(std::string(node.text().get()));
  if (tag == "integer") return Variant(static_cast<int64_t>(node.text().as_llong()));
  if (tag == "real") return Variant(node.text().as_double());
  if (tag == "true") return Variant(true);
  if (tag == "false") return Variant(false);
  if (tag == "data") return Variant(decodeBase64(node.text().get()));
  // An unknown tag becomes null but keeps its place in an array or its key in a dict.
  return Variant();
}

}  // namespace

Variant PlistReader::parse(const std::string& xml) {
  pugi::xml_document doc;
  const auto result = doc.load_buffer(xml.data(), xml.size());
  if (!result) {
    log("PlistReader: %s at offset %td", result.description(), result.offset);
    return Variant();
  }
  const auto root = doc.child("plist");
  if (!root) {
    log("PlistReader: no plist element");
    return Variant();
  }
  for (auto child : root.children()) {
    if (child.type() != pugi::node_element) continue;
    bool tooDeep = false;
    Variant value = readNode(child, 1, tooDeep);
    // One flag serves the whole recursion, so a single branch that is too deep discards the entire
    // list rather than answering a partial one.
    if (!tooDeep) return value;
    log("PlistReader: nested deeper than %d", kMaxDepth);
    return Variant();
  }
  return Variant();
}

Variant PlistReader::readFile(const std::string& name) {
  const std::string path = Files::shared().fullPath(name);
  if (path.empty()) {
    log("PlistReader: %s not found", name.c_str());
    return Variant();
  }
  return parse(Files::shared().readText(path));
}

}  // namespace engine
