/*
 * Checks the wire protocol against a running server: enciphered requests and answers, refusals of
 * malformed bodies, literal reading of the payload, the images, and a port already in use. The
 * tests get their clients from ServerFixture, through client() or, with a registered user,
 * player(). Bodies that post() would not produce are enciphered by hand and sent through
 * postRaw().
 */
#include <gtest/gtest.h>

#include "ServerFixture.h"
#include "api/codec/Base64.h"
#include "api/codec/Cipher.h"
#include "server/content/ContentFiles.h"
#include "server/content/ContentNames.h"
#include "server/content/ContentVersions.h"

using Protocol = ServerFixture;

TEST_F(Protocol, MastersAnswerAnyTokenWithTheirPair) {
  ProtocolClient c = client();
  Reply version = c.post("user/getMasterVersion", {{"token", ""}});
  ASSERT_EQ(version.status, 200);
  // The expected numbers are read from versions.json in the source tree, so the answer is compared
  // with the file and not with constants.
  const Versions committed =
      ContentVersions::parse(ContentFiles::readFile(QV_SOURCE_DIR "/server/content/versions.json"));
  for (const auto& m : content_names::masters()) {
    EXPECT_EQ(version.field("0", m.versionField), std::to_string(committed.at(m.table).version)) << m.versionField;
    Reply table = c.post(m.path, {{"token", "whatever"}});
    EXPECT_EQ(table.status, 200) << m.path;
    EXPECT_TRUE(table.doc.IsObject() && table.rows() > 0) << m.path;
    EXPECT_FALSE(table.doc.HasMember("token_flag")) << m.path;
  }
  EXPECT_EQ(c.post("unit/getUnits", {{"token", ""}}).field("111", "name"), "人魚姫の魔女");
  EXPECT_EQ(c.post("skill/getSkill", {{"token", ""}}).field("17", "p1"), "2000000000010001");
}

TEST_F(Protocol, RefusesMalformedRequestsWith400) {
  ProtocolClient c = player("形式");
  auto pair = *CipherKey::forPath("user/getOne");
  // The lambda takes json by value because Cipher::crypt overwrites its argument.
  auto encode = [&](std::string json) {
    Cipher::crypt(json, pair);
    return "data=" + base64_encode(json);
  };
  struct Case {
    const char* name;
    std::string path, body;
  } cases[] = {
      {"unknown path", "quest/nothing", "data="},
      {"no data= prefix", "user/getOne", "x=" + encode("{\"token\":\"" + c.token() + "\"}")},
      {"not JSON", "user/getOne", encode("{\"token\":")},
      {"number value", "user/getOne", encode("{\"tid\":\"a_b\",\"token\":1}")},
      {"array", "user/getOne", encode("[]")},
      {"bad token", "user/getOne", encode("{\"tid\":\"a_b\",\"token\":\"0123\"}")},
      {"empty token", "unit/getUserUnits", encode("{\"tid\":\"a_b\",\"token\":\"\"}")},
  };
  for (const auto& k : cases) EXPECT_EQ(c.postRaw(k.path, k.body).status, 400) << k.name;
  // The same encoding with a valid token passes, which shows that the refusals above come from the
  // contents and not from the way the test encodes them.
  EXPECT_EQ(c.postRaw("user/getOne", encode("{\"tid\":\"a_b\",\"token\":\"" + c.token() + "\"}")).status, 200);
  EXPECT_EQ(c.get("api/1.0/user/getOne").status, 400);
}

TEST_F(Protocol, ReadsThePayloadLiterallyWithPlusSigns) {
  ProtocolClient c = client();
  // Find a name whose payload holds a '+': a form-decoding server would turn it into a space.
  for (int i = 0; i < 500; ++i) {
    std::string name = "名前";
    auto pair = *CipherKey::forPath("user/checkName");
    // The tid depends on i alone and alters the payload each round: i = 0 gives t_0, i = 1 gives
    // t_x7919.
    std::string tid = "t_" + std::string(static_cast<std::size_t>(i % 7), 'x') + std::to_string(i * 7919);
    std::string payload = RequestJson::getEncodedJson(pair.type, pair.file, {{"name", name}, {"tid", tid}});
    if (payload.find('+') == std::string::npos) continue;
    Reply r = c.postRaw("user/checkName", "data=" + payload);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.json, R"({"0":{"name":""}})");
    return;
  }
  FAIL() << "no payload with '+' found";
}

TEST_F(Protocol, ServesEveryImageEncipheredAnd404ForOthers) {
  ProtocolClient c = client();
  for (int n = 1; n <= 135; ++n) {
    char cut[40], full[48];
    std::snprintf(cut, sizeof cut, "cutin/unit_cut_%05d.enc", n);
    std::snprintf(full, sizeof full, "FullSizeUnit/unit_illust_%05d.enc", n);
    ASSERT_EQ(c.get(cut).status, 200) << cut;
    Reply r = c.get(full);
    ASSERT_EQ(r.status, 200) << full;
    Cipher::crypt(r.body, *CipherKey::forImage("FullSizeUnit", n));
    // A PNG file begins with the byte 0x89 and then the letters PNG, so the comparison starts at
    // index 1.
    ASSERT_EQ(r.body.substr(1, 3), "PNG") << full;
  }
  // The images run from 1 to 135, so 136 and 0 probe both ends of the range.
  EXPECT_EQ(c.get("cutin/unit_cut_00136.enc").status, 404);
  EXPECT_EQ(c.get("cutin/unit_cut_00000.enc").status, 404);
  EXPECT_EQ(c.get("other/unit_cut_00001.enc").status, 404);
}

TEST_F(Protocol, ABusyPortIsNotShared) {
  ServerOptions options;
  options.port = server().port();
  options.db = ServerFixture::tempDir() + "/second.sqlite";
  options.quiet = true;
  // The second server has its own database file, so the port is what the two compete for.
  GameServer second(options);
  EXPECT_FALSE(second.start());
}
