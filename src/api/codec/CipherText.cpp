#include "api/codec/CipherText.h"

#include <algorithm>
#include <cstring>

#include "api/codec/Base64.h"
#include "api/codec/Cipher.h"

namespace {

// Pieces small enough to stay in the first-level cache between the cipher and the Base64.
// Plain pieces are a multiple of 3 bytes, so that every piece but the last encodes without
// padding; stored pieces a multiple of 4 characters, so that they decode alone.
constexpr std::size_t PIECE = 3 * 1024;
constexpr std::size_t STORED_PIECE = PIECE / 3 * 4;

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
  std::string text;
  text.reserve(base64_decoded_capacity(stored.size()));
  char piece[base64_decoded_capacity(STORED_PIECE)];
  bool stopped = false;
  for (std::size_t at = 0; at < stored.size() && !stopped; at += STORED_PIECE) {
    std::size_t size = base64_decode_into(piece, stored.data() + at, std::min(STORED_PIECE, stored.size() - at), stopped);
    Cipher::crypt(piece, size, pair, text.size());
    text.append(piece, size);
  }
  return text;
}
