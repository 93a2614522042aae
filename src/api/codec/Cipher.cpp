#include "api/codec/Cipher.h"

#include "api/codec/CipherConstants.h"

std::uint32_t Cipher::getKey(int type, int file, unsigned long offset) {
  // "+" rather than "|": past 4 KiB the offset carries into the file-number bits.
  std::uint32_t word = (static_cast<std::uint32_t>(type) << 24) + (static_cast<std::uint32_t>(file) << 12) +
                       static_cast<std::uint32_t>(offset);
  return word * cipher_constants::MULTIPLIER;
}

void Cipher::crypt(std::string& text, int type, int file) {
  // Bytes 0-3 take the word of offset 0, byte 4 stays plain, then bytes 4k+1..4k+4 take
  // the word of offset 4k.
  std::uint32_t word = getKey(type, file, 0);
  for (std::size_t i = 0; i < text.size() && i < 4; ++i) {
    text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) ^ (word >> (8 * i) & 0xFF));
  }
  for (std::size_t i = 5; i < text.size(); ++i) {
    std::size_t lane = (i - 1) % 4;
    if (lane == 0) word = getKey(type, file, i - 1);
    text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) ^ (word >> (8 * lane) & 0xFF));
  }
}
