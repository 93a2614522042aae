#include "api/codec/Cipher.h"

#include <cstring>

#include "api/codec/CipherConstants.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "keystream words are applied as little-endian words");

std::uint32_t Cipher::getKey(int type, int file, unsigned long offset) {
  // "+" rather than "|": past 4 KiB the offset carries into the file-number bits.
  std::uint32_t word = (static_cast<std::uint32_t>(type) << 24) + (static_cast<std::uint32_t>(file) << 12) +
                       static_cast<std::uint32_t>(offset);
  return word * cipher_constants::MULTIPLIER;
}

namespace {

void xorByte(char& byte, std::uint64_t key, std::size_t lane) {
  byte = static_cast<char>(static_cast<unsigned char>(byte) ^ (key >> (8 * lane) & 0xFF));
}

// XORs whole words from word on, each word's bytes least significant first, two words
// per 64-bit load.
void applyWords(char* bytes, std::size_t size, std::uint32_t word, std::uint32_t step) {
  std::uint32_t low = word;
  std::uint32_t high = word + step;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t chunk;
    std::memcpy(&chunk, bytes + i, 8);
    chunk ^= low | std::uint64_t(high) << 32;
    std::memcpy(bytes + i, &chunk, 8);
    low += 2 * step;
    high += 2 * step;
  }
  const std::uint64_t rest = low | std::uint64_t(high) << 32;
  for (std::size_t lane = 0; i < size; ++i, ++lane) xorByte(bytes[i], rest, lane);
}

}  // namespace

void Cipher::crypt(std::string& text, int type, int file) {
  if (!text.empty()) crypt(&text[0], text.size(), {type, file}, 0);
}

void Cipher::crypt(char* bytes, std::size_t size, CipherPair pair, std::size_t offset) {
  // Bytes 0-3 take the word of offset 0, byte 4 stays plain, then bytes 4k+1..4k+4 take
  // the word of offset 4k. getKey is linear in the offset, so word k is the first word
  // plus k times the difference of the first two.
  const std::uint32_t first = getKey(pair.type, pair.file, 0);
  const std::uint32_t step = getKey(pair.type, pair.file, 4) - first;
  std::size_t i = 0;
  for (; i < size && offset + i < 5; ++i) {
    if (offset + i < 4) xorByte(bytes[i], first, offset + i);
  }
  if (i == size) return;
  const std::size_t position = offset + i - 1;  // counted from byte 1, so words start at multiples of 4
  std::uint32_t word = first + step * static_cast<std::uint32_t>(position / 4);
  for (std::size_t lane = position % 4; lane != 0 && i < size; ++i) {
    xorByte(bytes[i], word, lane);
    if (++lane == 4) {
      lane = 0;
      word += step;
    }
  }
  applyWords(bytes + i, size - i, word, step);
}
