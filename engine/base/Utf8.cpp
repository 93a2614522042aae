/*
 * Converts between UTF-8 bytes and code points. decodeUtf8 takes a length from each lead byte,
 * lets decodeOne check and assemble that many bytes, and moves on by the same length even when
 * they are malformed.
 */
#include "engine/base/Utf8.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // Stray continuation bytes, 0x80 to 0xBF, also land here; decodeOne turns them into the
  // replacement.
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

char32_t decodeOne(const unsigned char* p, size_t len) {
  if (len == 1) return p[0];
  static const unsigned char leadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
  // The smallest code point that needs each length; C0 80 decodes to 0, below 0x80, and is refused
  // as overlong.
  static const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (p[0] < 0xC0 || p[0] > 0xF4) return kReplacement;
  // E2 82 AC starts as 0x2, grows to 0x82 and ends as 0x20AC.
  char32_t cp = p[0] & leadMask[len];
  for (size_t i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

}  // namespace

std::vector<char32_t> decodeUtf8(const std::string& text) {
  std::vector<char32_t> out;
  // A code point takes at least one byte, so this is always enough.
  out.reserve(text.size());
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  size_t i = 0, n = text.size();
  while (i < n) {
    size_t len = sequenceLength(p[i]);
    if (len > n - i) {
      out.push_back(kReplacement);
      break;
    }
    out.push_back(decodeOne(p + i, len));
    i += len;
  }
  return out;
}

// The value is not checked, so callers pass valid code points.
std::string encodeUtf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += char(cp);
  } else if (cp < 0x800) {
    s += char(0xC0 | (cp >> 6));
    s += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += char(0xE0 | (cp >> 12));
    s += char(0x80 | ((cp >> 6) & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  } else {
    s += char(0xF0 | (cp >> 18));
    s += char(0x80 | ((cp >> 12) & 0x3F));
    s += char(0x80 | ((cp >> 6) & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  }
  return s;
}

std::string encodeUtf8(const std::vector<char32_t>& cps) {
  std::string s;
  for (char32_t cp : cps) s += encodeUtf8(cp);
  return s;
}

}  // namespace engine
