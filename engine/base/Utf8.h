#pragma once
// UTF-8 to code points, one code point per lead byte. A lead byte below 0x80
// is one byte, below 0xE0 two, below 0xF0 three, else four (cut short at the
// end of the text); a malformed sequence becomes U+FFFD. The game's own tag
// walk counts characters by the same lead-byte rule, so both always agree on
// how many characters a text holds.
#include <string>
#include <vector>

namespace engine {

std::vector<char32_t> decodeUtf8(const std::string& text);
std::string encodeUtf8(char32_t cp);
std::string encodeUtf8(const std::vector<char32_t>& cps);

}  // namespace engine
