/*
 * Pins the request encoding and the helpers under it to fixed results: sorted JSON, a cipher keyed
 * by a type and file number, Base64, and SHA-256 as a digest for long outputs. CipherKey turns a
 * call path or an image folder into the number pair, Cipher applies the keystream, and RequestJson
 * joins the steps. The last test sends the payload of each listed call back through decoding,
 * which ties the parts together.
 */
#include <gtest/gtest.h>

#include <set>

#include "api/codec/Base64.h"
#include "api/codec/Cipher.h"
#include "api/codec/CipherConstants.h"
#include "api/codec/CipherKey.h"
#include "api/codec/RequestJson.h"
#include "api/codec/Sha256.h"

namespace {

// Encrypting zero bytes exposes the keystream itself, because combining a zero with a key byte by
// exclusive or leaves the key byte.
std::string keystream(int type, int file, std::size_t n) {
  std::string zeros(n, '\0');
  Cipher::crypt(zeros, type, file);
  return zeros;
}

std::string hexOf(const std::string& bytes) {
  std::string out;
  // Two digits, a blank and the terminating zero fill the four bytes exactly.
  char buf[4];
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02x ", c);
    out += buf;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

}  // namespace

TEST(Cipher, KeyWordsAndKeystreamOfStartBattle) {
  auto pair = *CipherKey::forPath("quest/startBattle");
  EXPECT_EQ(pair, (CipherPair{2, 6}));
  EXPECT_EQ(Cipher::getKey(2, 6, 0), 0x2FA26000u);
  EXPECT_EQ(Cipher::getKey(2, 6, 4), 0xA88046C4u);
  EXPECT_EQ(Cipher::getKey(2, 6, 8), 0x215E2D88u);
  // Key words are laid out low byte first, so 0x2FA26000 becomes 00 60 a2 2f. The fifth byte is
  // 00, meaning that text byte passes unchanged, and the word of offset 4 starts after it as c4 46
  // 80 a8.
  EXPECT_EQ(hexOf(keystream(2, 6, 13)), "00 60 a2 2f 00 c4 46 80 a8 88 2d 5e 21");
}

TEST(Cipher, RequestVectors) {
  RequestFields fields = {{"token", ""}, {"tid", "a_b"}, {"battle_id", "1"}};
  EXPECT_EQ(RequestJson::getJson(fields), R"({"battle_id":"1","tid":"a_b","token":""})");
  EXPECT_EQ(RequestJson::getEncodedJson(2, 6, fields), "e0LATnSwKuX34Ul8G24lHrYyj3B39tvV6seq9yh+29wWRfizzMZeEg==");
  auto reg = *CipherKey::forPath("user/register");
  EXPECT_EQ(RequestJson::getEncodedJson(reg.type, reg.file, {{"token", "T"}}), "e2IY4GuhSGgyqlkK/A==");
}

TEST(Cipher, LongTextCarriesOffsetIntoFileBits) {
  EXPECT_EQ(Cipher::getKey(2, 6, 8192), 0x1ED88000u);
  // Long enough to pass offset 8192, the word checked above. The digest stands in for the 9000
  // output bytes.
  std::string text(9000, 'a');
  Cipher::crypt(text, 2, 6);
  EXPECT_EQ(Sha256::hex(text), "12969b1407675d46caa9aca7e45b3bb112976a8216434d6c181b969e512a3ce3");
}

TEST(Cipher, RoundTripsAndKeepsStructure) {
  // The lengths step around the first four-byte word and the unchanged byte after it; 9 ends
  // exactly with the second word.
  for (std::size_t n : {0u, 1u, 3u, 4u, 5u, 9u, 4097u}) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += static_cast<char>(i * 7 + 1);
    std::string copy = text;
    Cipher::crypt(copy, 7, 2);
    if (n >= 5) {
      EXPECT_EQ(copy[4], text[4]) << n;
    }
    // Applying the same pair a second time restores the text, so one function serves both
    // directions.
    Cipher::crypt(copy, 7, 2);
    EXPECT_EQ(copy, text) << n;
  }
  // Bytes 5..8 of a 9-byte text use the word of offset 4 only.
  std::string ks = keystream(2, 6, 9);
  std::uint32_t w4 = Cipher::getKey(2, 6, 4);
  // Shifting by 8 * i takes the low byte of the word first, matched against positions 5 to 8.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(static_cast<unsigned char>(ks[5 + i]), (w4 >> (8 * i)) & 0xFF);
}

TEST(Base64, EncodesPadsAndDecodesLeniently) {
  struct Case {
    std::string plain, encoded;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
               {std::string("\0\xff\xfe", 3), "AP/+"}};
  for (const auto& c : cases) {
    EXPECT_EQ(base64_encode(c.plain), c.encoded);
    EXPECT_EQ(base64_decode(c.encoded), c.plain);
  }
  std::string long_text(200, 'x');
  // 200 bytes encode to 268 characters, long enough to show that no line breaks are put in.
  EXPECT_EQ(base64_encode(long_text).find('\n'), std::string::npos);
  // Decoding stops at the first character outside the alphabet, so what follows the blank is
  // dropped. Missing padding is accepted, and a single left-over character carries only 6 bits and
  // yields no byte.
  EXPECT_EQ(base64_decode("Zm9v Zm9v"), "foo");
  EXPECT_EQ(base64_decode("Zm9v\nZm9v"), "foo");
  EXPECT_EQ(base64_decode("Zg"), "f");
  EXPECT_EQ(base64_decode("Zm9vZ"), "foo");
}

TEST(RequestJson, SortsAndEscapes) {
  RequestFields fields;
  fields["tid"] = "x";
  fields["name"] = "名前\"\\\n\x01";
  fields["battle_id"] = "3";
  // Fields come out in name order, whatever the order of insertion. Multi-byte text stays as it
  // is, while quotes, backslashes and control characters are escaped.
  EXPECT_EQ(RequestJson::getJson(fields), "{\"battle_id\":\"3\",\"name\":\"名前\\\"\\\\\\n\\u0001\",\"tid\":\"x\"}");
  EXPECT_EQ(RequestJson::getJson({}), "{}");
}

TEST(CipherKey, FollowsTheNumberingRules) {
  // One set spans call groups, image folders and the token, so a number may not be used twice even
  // across these kinds.
  std::set<int> types;
  for (const auto& g : cipher_constants::GROUP_TYPES) {
    EXPECT_TRUE(g.number >= 1 && g.number <= 255) << g.name;
    EXPECT_TRUE(types.insert(g.number).second) << g.name;
  }
  for (const auto& f : cipher_constants::IMAGE_FOLDER_TYPES) {
    EXPECT_TRUE(types.insert(f.number).second) << f.name;
  }
  EXPECT_TRUE(types.insert(CipherKey::forToken().type).second);
  std::set<std::pair<int, int>> pairs;
  for (const auto& c : cipher_constants::CALL_FILES) {
    auto pair = CipherKey::forPath(c.name);
    ASSERT_TRUE(pair) << c.name;
    EXPECT_TRUE(pair->file >= 1 && pair->file <= 4095) << c.name;
    // No two calls may share a pair, since the same pair would give them the same keystream.
    EXPECT_TRUE(pairs.insert({pair->type, pair->file}).second) << c.name;
  }
  EXPECT_EQ(CipherKey::multiplier() & 1u, 1u);
  EXPECT_EQ(*CipherKey::forImage("cutin", 7), (CipherPair{101, 7}));
  EXPECT_FALSE(CipherKey::forImage("other", 7));
  // An unknown call in a known group and a path without its slash both give no pair.
  EXPECT_FALSE(CipherKey::forPath("quest/nothing"));
  EXPECT_FALSE(CipherKey::forPath("questgetQuests"));
}

TEST(Sha256, KnownDigests) {
  EXPECT_EQ(Sha256::hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256::hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // 64 bytes fill one hash block exactly, so the padding has to go into a second block.
  EXPECT_EQ(Sha256::hex(std::string(64, 'a')), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
}

TEST(RequestJson, EveryCallsPayloadDecodesBackWithItsPair) {
  // The values mix multi-byte text with +, / and =, which also occur in Base64, to show that they
  // survive the round trip.
  RequestFields fields = {{"name", "冒険者+/="}, {"tid", "100000001_0f8e-…"}, {"token", "0123456789abcdef"}};
  std::string json = RequestJson::getJson(fields);
  for (const auto& call : cipher_constants::CALL_FILES) {
    auto pair = *CipherKey::forPath(call.name);
    std::string payload = RequestJson::getEncodedJson(pair.type, pair.file, fields);
    // A blank or line break would end decoding early, so the payload must hold none.
    EXPECT_EQ(payload.find_first_of("\r\n "), std::string::npos) << call.name;
    std::string back = base64_decode(payload);
    Cipher::crypt(back, pair);
    EXPECT_EQ(back, json) << call.name;
  }
}
