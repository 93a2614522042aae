#include "api/codec/Base64.h"

#include <array>
#include <cstdint>
#include <cstring>

// Both directions write into a buffer sized up front and look every character up in a
// table built once, so the loops hold no branches but the end of the text.
namespace {

const char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Two output characters for every 12 input bits, first character in the low byte.
struct PairTable {
  std::array<std::uint16_t, 4096> chars{};
  PairTable() {
    for (unsigned v = 0; v < 4096; ++v) {
      chars[v] = static_cast<std::uint16_t>(static_cast<unsigned char>(ALPHABET[v >> 6]) |
                                            static_cast<unsigned char>(ALPHABET[v & 63]) << 8);
    }
  }
};

// The sextet of every character, already shifted to its place in a group of four; a
// character outside the alphabet sets the INVALID bit.
constexpr std::uint32_t INVALID = 1u << 31;

struct SextetTables {
  std::array<std::array<std::uint32_t, 256>, 4> place{};
  SextetTables() {
    for (auto& table : place) table.fill(INVALID);
    for (unsigned v = 0; v < 64; ++v) {
      auto c = static_cast<unsigned char>(ALPHABET[v]);
      for (int i = 0; i < 4; ++i) place[i][c] = v << (18 - 6 * i);
    }
  }
  std::uint32_t sextet(unsigned char c) const { return place[3][c]; }
};

const PairTable& pairTable() {
  static const PairTable table;
  return table;
}

const SextetTables& sextetTables() {
  static const SextetTables tables;
  return tables;
}

void putPair(char* out, std::uint16_t chars) { std::memcpy(out, &chars, 2); }

}  // namespace

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the lookup tables put characters in little-endian order");

std::size_t base64_encode_into(char* out, const unsigned char* bytes, std::size_t length) {
  const auto& table = pairTable().chars;
  char* o = out;
  std::size_t i = 0;
  for (; i + 3 <= length; i += 3, o += 4) {
    std::uint32_t v = std::uint32_t(bytes[i]) << 16 | std::uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
    putPair(o, table[v >> 12]);
    putPair(o + 2, table[v & 0xFFF]);
  }
  if (i < length) {
    bool two = i + 1 < length;
    std::uint32_t v = std::uint32_t(bytes[i]) << 16 | (two ? std::uint32_t(bytes[i + 1]) << 8 : 0);
    o[0] = ALPHABET[v >> 18 & 63];
    o[1] = ALPHABET[v >> 12 & 63];
    o[2] = two ? ALPHABET[v >> 6 & 63] : '=';
    o[3] = '=';
    o += 4;
  }
  return static_cast<std::size_t>(o - out);
}

std::string base64_encode(const unsigned char* bytes, unsigned int length) {
  std::string out(base64_encoded_size(length), '\0');
  base64_encode_into(&out[0], bytes, length);
  return out;
}

std::string base64_encode(const std::string& bytes) {
  return base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                       static_cast<unsigned int>(bytes.size()));
}

std::size_t base64_decode_into(char* out, const char* text, std::size_t size, bool& stopped) {
  const auto& tables = sextetTables();
  const auto* in = reinterpret_cast<const unsigned char*>(text);
  char* o = out;
  auto group = [&](std::size_t at) {
    return tables.place[0][in[at]] | tables.place[1][in[at + 1]] | tables.place[2][in[at + 2]] |
           tables.place[3][in[at + 3]];
  };
  std::size_t i = 0;
  // Two groups at a time, stored as one 8-byte word of which 6 bytes count.
  for (; i + 8 <= size; i += 8, o += 6) {
    std::uint32_t first = group(i);
    std::uint32_t second = group(i + 4);
    if ((first | second) & INVALID) break;
    std::uint64_t word = __builtin_bswap32(first << 8) | std::uint64_t(__builtin_bswap32(second << 8)) << 24;
    std::memcpy(o, &word, 8);
  }
  for (; i + 4 <= size; i += 4, o += 3) {
    std::uint32_t v = group(i);
    if (v & INVALID) break;
    std::uint32_t word = __builtin_bswap32(v << 8);
    std::memcpy(o, &word, 4);
  }
  // The last group, or the group holding the first "=" or other stop character.
  std::uint32_t bits = 0;
  int count = 0;
  stopped = false;
  for (; i < size; ++i) {
    std::uint32_t v = tables.sextet(in[i]);
    if (v & INVALID) {
      stopped = true;
      break;
    }
    bits = bits << 6 | v;
    ++count;
  }
  if (count == 2) {
    *o++ = static_cast<char>(bits >> 4);
  } else if (count == 3) {
    *o++ = static_cast<char>(bits >> 10);
    *o++ = static_cast<char>(bits >> 2);
  }
  return static_cast<std::size_t>(o - out);
}

std::string base64_decode(const std::string& text) {
  std::string out(base64_decoded_capacity(text.size()), '\0');
  bool stopped = false;
  out.resize(base64_decode_into(&out[0], text.data(), text.size(), stopped));
  return out;
}
