/*
 * Checks request fields by length and by a per-byte test, and escapes text for output.
 */
#include "server/FieldRules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

bool printableAscii(unsigned char c) { return c > 0x20 && c < 0x7f; }

bool wordChar(unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; }

// The cast matters because the cctype functions are undefined for negative char values. Empty text
// passes, so callers that need content check for it.
bool allOf(const std::string& text, bool (*test)(unsigned char)) {
  return std::all_of(text.begin(), text.end(), [test](char c) { return test(static_cast<unsigned char>(c)); });
}

}  // namespace

bool FieldRules::validTid(const std::string& tid) {
  // The first underscore must have text on both sides: "a_b" passes, "_b" and "a_" fail.
  const std::size_t cut = tid.find('_');
  return tid.size() <= MAX_TID && cut != std::string::npos && cut > 0 && cut + 1 < tid.size() &&
         allOf(tid, printableAscii);
}

bool FieldRules::validUuid(const std::string& uuid) {
  return !uuid.empty() && uuid.size() <= MAX_UUID && allOf(uuid, wordChar);
}

bool FieldRules::validCarrier(const std::string& carrier) {
  return carrier.size() <= MAX_CARRIER && allOf(carrier, [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::string FieldRules::printable(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (printableAscii(c) || c == ' ') {
      out += static_cast<char>(c);
    } else {
      // Room for backslash, x, two hex digits and the closing null: a newline becomes \x0a.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    }
  }
  return out;
}
