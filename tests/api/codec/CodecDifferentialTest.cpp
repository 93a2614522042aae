// The table-driven Base64 and the word-at-a-time cipher against the byte-at-a-time code
// they replaced, kept here as the reference: the same bytes for random inputs of every
// tail length, on both sides of the 4 KiB point where the offset carries into the file
// number, for pairs across their range and for texts enciphered in pieces.
#include <gtest/gtest.h>

#include <random>

#include "api/codec/Base64.h"
#include "api/codec/Cipher.h"
#include "api/codec/CipherConstants.h"
#include "api/codec/CipherText.h"

namespace reference {

const char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives -1 for a byte outside the alphabet, '=' included, so decode needs no separate test for
// padding.
int sextet(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::string encode(const std::string& text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const auto length = static_cast<unsigned int>(text.size());
  std::string out;
  unsigned int i = 0;
  // Adding to i keeps the unsigned bound right for short texts, where length - 2 would wrap to a
  // huge number.
  for (; i + 2 < length; i += 3) {
    unsigned int v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
    out += ALPHABET[v >> 18 & 63];
    out += ALPHABET[v >> 12 & 63];
    out += ALPHABET[v >> 6 & 63];
    out += ALPHABET[v & 63];
  }
  if (i < length) {
    // One leftover byte gives two characters and "==", two give three and "=". The single byte
    // 0x41 makes v 0x410000, whose top two sextets are both 16, so the text is "QQ==".
    unsigned int v = bytes[i] << 16 | (i + 1 < length ? bytes[i + 1] << 8 : 0);
    out += ALPHABET[v >> 18 & 63];
    out += ALPHABET[v >> 12 & 63];
    out += i + 1 < length ? ALPHABET[v >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

std::string decode(const std::string& text) {
  std::string out;
  unsigned int bits = 0;
  int count = 0;
  for (unsigned char c : text) {
    int v = sextet(c);
    // Decoding ends at the first byte outside the alphabet; valid characters after it are not
    // read.
    if (v < 0) break;
    bits = bits << 6 | static_cast<unsigned int>(v);
    if (++count == 4) {
      out += static_cast<char>(bits >> 16 & 0xFF);
      out += static_cast<char>(bits >> 8 & 0xFF);
      out += static_cast<char>(bits & 0xFF);
      bits = 0;
      count = 0;
    }
  }
  // Two leftover characters hold 12 bits, of which the low 4 are filler; three hold 18, with 2 of
  // filler. "QQ" leaves bits at 1040, and 1040 >> 4 is 65, the byte 0x41. A single leftover
  // character is less than a byte and gives nothing.
  if (count == 2) {
    out += static_cast<char>(bits >> 4 & 0xFF);
  } else if (count == 3) {
    out += static_cast<char>(bits >> 10 & 0xFF);
    out += static_cast<char>(bits >> 2 & 0xFF);
  }
  return out;
}

std::uint32_t getKey(int type, int file, unsigned long offset) {
  // The parts are added, not ORed, which is what lets the carry happen: file 1 at offset 4096
  // gives the same word as file 2 at offset 0. Unsigned arithmetic also makes negative types and
  // files wrap in a defined way.
  std::uint32_t word = (static_cast<std::uint32_t>(type) << 24) + (static_cast<std::uint32_t>(file) << 12) +
                       static_cast<std::uint32_t>(offset);
  return word * cipher_constants::MULTIPLIER;
}

void crypt(std::string& text, int type, int file) {
  std::uint32_t word = getKey(type, file, 0);
  for (std::size_t i = 0; i < text.size() && i < 4; ++i) {
    text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) ^ (word >> (8 * i) & 0xFF));
  }
  // Byte 4 passes through unchanged, and from byte 5 on the lane is taken from i - 1. Byte 5 uses
  // lane 0 of the word for offset 4, byte 8 its lane 3, and byte 9 starts the word for offset 8.
  // Being an XOR, a second run with the same pair restores the text.
  for (std::size_t i = 5; i < text.size(); ++i) {
    std::size_t lane = (i - 1) % 4;
    if (lane == 0) word = getKey(type, file, i - 1);
    text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) ^ (word >> (8 * lane) & 0xFF));
  }
}

}  // namespace reference

namespace {

// The seed is fixed, so a run can be repeated, but the tests share one state: a test run alone
// draws other bytes than it does after the tests before it.
std::mt19937_64& generator() {
  static std::mt19937_64 random(20261227);
  return random;
}

std::string randomBytes(std::size_t size) {
  std::string out(size, '\0');
  for (auto& c : out) c = static_cast<char>(generator()());
  return out;
}

// Every length up to 80, each side of the carry at 4 KiB and of the next one at 8 KiB, a
// piece boundary of the combined codec, and a few large random lengths.
std::vector<std::size_t> lengths() {
  std::vector<std::size_t> out;
  for (std::size_t n = 0; n <= 80; ++n) out.push_back(n);
  for (std::size_t centre : {3072u, 4096u, 6144u, 8192u}) {
    for (std::size_t n = centre - 12; n <= centre + 12; ++n) out.push_back(n);
  }
  for (int i = 0; i < 12; ++i) out.push_back(10000 + generator()() % 300000);
  return out;
}

// The pair 255, 4095 fills both fields, so at offset 4096 the sum wraps past 32 bits to 0. The
// pair 0, 0 has a key word of 0 at offset 0, and the negative pair checks the wrap of signed
// values.
const std::vector<CipherPair> PAIRS = {{1, 1}, {2, 6}, {3, 9}, {100, 1}, {101, 135}, {255, 4095}, {0, 0}, {-1, -7}};

}  // namespace

TEST(CodecDifferential, CipherGivesTheSameBytes) {
  for (auto pair : PAIRS) {
    for (std::size_t n : lengths()) {
      std::string text = randomBytes(n);
      std::string expected = text;
      reference::crypt(expected, pair.type, pair.file);
      Cipher::crypt(text, pair);
      ASSERT_EQ(text, expected) << pair.type << "/" << pair.file << " length " << n;
    }
  }
}

TEST(CodecDifferential, CipherInPiecesGivesTheSameBytes) {
  for (auto pair : PAIRS) {
    std::string text = randomBytes(9000);
    std::string expected = text;
    reference::crypt(expected, pair.type, pair.file);
    for (std::size_t at = 0; at < text.size();) {
      // Pieces are 0 to 22 bytes long, so they start in any lane and some are empty. The position
      // passed as the last argument of crypt is what lets a piece continue the key stream of the
      // whole text.
      std::size_t size = std::min<std::size_t>(text.size() - at, generator()() % 23);
      Cipher::crypt(&text[at], size, pair, at);
      at += size;
    }
    ASSERT_EQ(text, expected) << pair.type << "/" << pair.file;
  }
}

TEST(CodecDifferential, KeyWordsMatchOnBothSidesOfTheCarry) {
  for (auto pair : PAIRS) {
    for (unsigned long offset : {0ul, 4ul, 4092ul, 4096ul, 4100ul, 8192ul, 1ul << 20, 0xFFFFFFFCul}) {
      EXPECT_EQ(Cipher::getKey(pair.type, pair.file, offset), reference::getKey(pair.type, pair.file, offset));
    }
  }
}

TEST(CodecDifferential, Base64EncodeGivesTheSameText) {
  for (std::size_t n : lengths()) {
    std::string bytes = randomBytes(n);
    ASSERT_EQ(base64_encode(bytes), reference::encode(bytes)) << "length " << n;
  }
}

// Valid text, then text broken at a random place by "=", a space, a line break or another
// byte outside the alphabet, then random bytes of any value.
TEST(CodecDifferential, Base64DecodeGivesTheSameBytes) {
  // The length is given because the text would otherwise end at its embedded zero byte.
  const std::string stops = std::string("= \n\r\t-_.,*\0\x80\xff", 14);
  for (std::size_t n : lengths()) {
    std::string text = reference::encode(randomBytes(n));
    ASSERT_EQ(base64_decode(text), reference::decode(text)) << "length " << n;
    // An empty text has no place to break, and the modulo below would divide by zero.
    if (text.empty()) continue;
    std::string broken = text;
    broken[generator()() % broken.size()] = stops[generator()() % stops.size()];
    ASSERT_EQ(base64_decode(broken), reference::decode(broken)) << "broken, length " << n;
    // Dropping one to eight characters from the end leaves every remainder of four, with and
    // without padding.
    for (std::size_t cut = text.size() >= 8 ? text.size() - 8 : 0; cut < text.size(); ++cut) {
      std::string tail = text.substr(0, cut);
      ASSERT_EQ(base64_decode(tail), reference::decode(tail)) << "cut at " << cut;
    }
    std::string noise = randomBytes(n % 97);
    ASSERT_EQ(base64_decode(noise), reference::decode(noise)) << "noise, length " << n % 97;
  }
}

TEST(CodecDifferential, CipherTextIsTheCipherThenBase64) {
  for (auto pair : PAIRS) {
    for (std::size_t n : lengths()) {
      std::string plain = randomBytes(n);
      std::string enciphered = plain;
      reference::crypt(enciphered, pair.type, pair.file);
      std::string stored = reference::encode(enciphered);
      ASSERT_EQ(CipherText::encode(plain, pair), stored) << pair.type << "/" << pair.file << " length " << n;
      // Decoding starts from the reference's text, not from CipherText's own output, so matching
      // mistakes in encode and decode can't cancel out.
      ASSERT_EQ(CipherText::decode(stored, pair), plain) << pair.type << "/" << pair.file << " length " << n;
    }
  }
}
