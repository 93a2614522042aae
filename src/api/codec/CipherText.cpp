#include "api/codec/CipherText.h"

#include <algorithm>
#include <cstring>

#include "api/codec/Base64.h"
#include "api/codec/Cipher.h"

namespace {

// A multiple of 3, so that every piece but the last encodes without padding; small enough
// that a piece stays in the first-level cache between the cipher and the Base64.
constexpr std::size_t PIECE = 3 * 1024;

}  // namespace

std::string CipherText::encode(const std::string& plain, CipherPair pair) {
  std::string out(base64_encoded_size(plain.size()), '\0');
  char piece[PIECE];
  for (std::size_t at = 0; at < plain.size(); at += PIECE) {
    std::size_t size = std::min(PIECE, plain.size() - at);
    std::memcpy(piece, plain.data() + at, size);
    Cipher::crypt(piece, size, pair, at);
    base64_encode_into(&out[at / 3 * 4], reinterpret_cast<const unsigned char*>(piece), size);
  }
  return out;
}

std::string CipherText::decode(const std::string& stored, CipherPair pair) {
  std::string text = base64_decode(stored);
  if (!text.empty()) Cipher::crypt(&text[0], text.size(), pair, 0);
  return text;
}
