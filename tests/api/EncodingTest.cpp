/*
 * Checks the encoding at three levels: single keystream bytes against a second implementation, one
 * complete request body against a literal, and the call table's cipher pairs against those derived
 * from the paths.
 */
#include <gtest/gtest.h>

#include "ApiRig.h"
#include "api/codec/CipherConstants.h"

namespace {

// The keystream written out from its definition, in 64-bit arithmetic reduced at the end.
unsigned char referenceByte(int type, int file, std::size_t i) {
  // Byte 4 passes through unchanged, and this shifts the groups after it by one: bytes 5 to 8 use
  // offset 4, bytes 9 to 12 offset 8.
  if (i == 4) return 0;
  std::uint64_t offset = i < 4 ? 0 : (i - 1) / 4 * 4;
  // The parts are added, not packed into separate bits, so a large offset carries into the file's
  // share and on into the type's. Only the low 32 bits count.
  std::uint64_t word = (std::uint64_t(type) * 16777216u + std::uint64_t(file) * 4096u + offset) *
                       std::uint64_t(cipher_constants::MULTIPLIER) % 4294967296u;
  std::size_t lane = i < 4 ? i : (i - 1) % 4;
  return static_cast<unsigned char>(word >> (8 * lane));
}

}  // namespace

TEST(Encoding, KeystreamMatchesAnIndependentReference) {
  struct Case {
    int type, file;
    // The lengths take in an empty text, one that ends before byte 4 and several beyond it. With
    // file 4095 and 5000 bytes the offset reaches 4096, and 4095 * 4096 + 4096 = 16777216 carries
    // into the type.
    std::size_t length;
  } cases[] = {{1, 1, 0}, {2, 6, 3}, {2, 6, 13}, {128, 1, 9}, {200, 4095, 5000}, {255, 7, 4097}, {101, 135, 300}};
  for (const auto& c : cases) {
    std::string text(c.length, '\0');
    for (std::size_t i = 0; i < c.length; ++i) text[i] = static_cast<char>(i * 31 + 7);
    std::string enciphered = text;
    Api2::crypt(enciphered, c.type, c.file);
    ASSERT_EQ(enciphered.size(), c.length);
    for (std::size_t i = 0; i < c.length; ++i) {
      unsigned char expected = static_cast<unsigned char>(text[i]) ^ referenceByte(c.type, c.file, i);
      ASSERT_EQ(static_cast<unsigned char>(enciphered[i]), expected) << c.type << "," << c.file << " byte " << i;
    }
    // The whole word at one offset, cut to 32 bits, apart from how crypt() spreads it over bytes.
    EXPECT_EQ(Api2::getKey(c.type, c.file, 8), static_cast<std::uint32_t>(
                                                 (std::uint64_t(c.type) * 16777216u + std::uint64_t(c.file) * 4096u + 8) *
                                                 cipher_constants::MULTIPLIER));
  }
}

TEST(Encoding, ThePostBodyIsDataAndThePayloadUnencoded) {
  ApiRig rig;
  // Fixed ids keep the payload the same on each run, which the literal below depends on.
  engine::UuidSource::inject({"a", "b"});
  Api2::startBattle("1");
  auto sent = rig.sentTo(ApiRig::url("startBattle"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->body(), "data=e0LATnSwKuX34Ul8G24lHrYyj3B39tvV6seq9yh+29wWRfizzMZeEg==");
}

TEST(Encoding, EveryCallHasItsOwnPairFromTheBuildKey) {
  std::map<std::pair<int, int>, std::string> seen;
  for (const auto& info : ApiCallTable::all()) {
    // Without a path there is nothing to derive a pair from.
    if (info.path.empty()) continue;
    auto pair = CipherKey::forPath(info.path);
    ASSERT_TRUE(pair) << info.path;
    EXPECT_EQ(info.pair, *pair) << info.path;
    // On a repeated pair emplace() inserts nothing and returns the earlier entry, so the failure
    // names both calls.
    auto [it, fresh] = seen.emplace(std::make_pair(pair->type, pair->file), info.name);
    EXPECT_TRUE(fresh) << info.name << " shares its pair with " << it->second;
  }
  // The local version row is read with the version call's pair.
  EXPECT_EQ(ApiCallTable::byName("getCurrentMasterVersion")->pair, ApiCallTable::byName("getMasterVersion")->pair);
}
