/*
 * Checks a player name by decoding it one code point at a time, stopping at the first bad one or
 * at the ninth.
 */
#include "server/NameRules.h"

namespace {

// Decodes one code point at i; -1 for malformed UTF-8.
long decode(const std::string& s, std::size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (extra < 0 || i + extra >= s.size()) return -1;
  // Keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three further
  // bytes.
  long cp = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    if ((c >> 6) != 2) return -1;
    cp = cp << 6 | (c & 0x3F);
  }
  // Smallest value per length, so an overlong form such as C0 80 is refused.
  static const long MIN[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < MIN[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

}  // namespace

bool NameRules::valid(const std::string& name) {
  int count = 0;
  for (std::size_t i = 0; i < name.size();) {
    long cp = decode(name, i);
    bool control = cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
    if (cp < 0 || control || ++count > MAX_CODE_POINTS) return false;
  }
  return count >= 1;
}
