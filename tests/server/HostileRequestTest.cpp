// Requests built to crash, stall or confuse the server: each must be refused with the
// protocol's final 400 while the server keeps answering the game's own calls.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "RawConnection.h"
#include "ServerFixture.h"
#include "api/codec/Base64.h"
#include "api/codec/Cipher.h"
#include "server/ApiRouter.h"
#include "server/FieldRules.h"

namespace {

// nested(3) is "[[[]]]": valid JSON, so only its depth can be the reason for refusing it.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Builds a body as the client would, with the key of the path, so that the payload gets through
// deciphering and reaches the JSON parser. json is taken by value because crypt changes it in
// place.
std::string enciphered(const std::string& path, std::string json) {
  Cipher::crypt(json, *CipherKey::forPath(path));
  return "data=" + base64_encode(json);
}

}  // namespace

using HostileRequest = ServerFixture;

TEST_F(HostileRequest, DeeplyNestedPayloadIsRefusedNotParsedOnTheStack) {
  // The router is called directly, without HTTP, so no limit on the body size can refuse the
  // payload first; 200000 levels have to be stopped by the parsing itself.
  ApiRouter router(server().core());
  for (const char* path : {"user/getOne", "user/register", "quest/startBattle"}) {
    EXPECT_EQ(router.handle(path, enciphered(path, nested(200000))).status, 400) << path;
    // The same depth below an object key, since a check of the outermost value alone would miss
    // it.
    EXPECT_EQ(router.handle(path, enciphered(path, "{\"a\":" + nested(200000) + "}")).status, 400) << path;
  }
}

TEST_F(HostileRequest, OversizedBodiesOfAnyContentTypeGetAFinal400) {
  ProtocolClient c = player("大荷物");
  httplib::Client raw("127.0.0.1", server().port());
  // 280000 brackets grow by a third in base64, to roughly 373000 characters.
  const std::string body = enciphered("user/getOne", nested(140000));
  for (const char* type : {"application/x-www-form-urlencoded", "text/plain", "application/octet-stream"}) {
    auto res = raw.Post("/api/1.0/user/getOne", body, type);
    ASSERT_TRUE(res) << type;
    EXPECT_EQ(res->status, 400) << type;
  }
  // A normal call afterwards shows that the server survived the large bodies.
  EXPECT_EQ(c.call("user/getOne").status, 200);
}

TEST_F(HostileRequest, DeeplyNestedControlBodyIsRefused) {
  // The control side listens on its own port and takes plain JSON, so its depth limit has to be
  // tested separately.
  httplib::Client control("127.0.0.1", server().controlPort());
  auto res = control.Post("/clock", nested(200000), "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
}

TEST_F(HostileRequest, BodyOnGetOrOptionsIsRefusedAndTheConnectionClosed) {
  // A complete request in itself, with a Content-Length of 5 for "data=". Left unread on the
  // connection, it would be taken for the next request.
  const std::string smuggled = "POST /api/1.0/user/checkName HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\ndata=";
  for (const char* method : {"GET", "OPTIONS"}) {
    // A raw connection sends the bytes exactly as written and shows everything that comes back, a
    // second answer included.
    RawConnection connection(server().port());
    ASSERT_TRUE(connection.connected());
    connection.send(std::string(method) + " /api/1.0/user/getOne HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                    std::to_string(smuggled.size()) + "\r\n\r\n" + smuggled);
    std::string answer = connection.readUntilClosed(std::chrono::seconds(10));
    EXPECT_EQ(answer.rfind("HTTP/1.1 400", 0), 0u) << method << ": " << answer;
    // The search starts at 1 to pass over the status line at 0; any other HTTP/1.1 would be a
    // second answer.
    EXPECT_EQ(answer.find("HTTP/1.1", 1), std::string::npos) << method << ": the body was read as a request";
    EXPECT_TRUE(connection.closedByPeer()) << method;
  }
}

TEST_F(HostileRequest, CallsAreAnsweredAtOnceWhile64ConnectionsIdle) {
  ProtocolClient c = player("待ち人");
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < 64; ++i) {
    idle.push_back(std::make_unique<RawConnection>(server().port()));
    ASSERT_TRUE(idle.back()->connected());
    // Announces 900 bytes and sends 5, so the server is left waiting for the other 895.
    idle.back()->send("POST /api/1.0/user/getOne HTTP/1.1\r\nHost: x\r\nContent-Length: 900\r\n\r\ndata=");
  }
  // Timing starts only when all 64 are connected and have sent their part.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(c.call("user/getOne").status, 200);
  // Well below the read time-out: the call did not wait for an idle connection to give up.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  // The server lets each of them go after its read time-out (and so no worker still reads
  // while the test program ends).
  for (auto& connection : idle) {
    connection->readUntilClosed(std::chrono::seconds(20));
    EXPECT_TRUE(connection->closedByPeer());
  }
}

TEST_F(HostileRequest, MalformedTidsAreRefusedBeforeAnythingIsLogged) {
  ProtocolClient c = player("偽装");
  // Has the separator a tid needs, so it must be refused for its characters: a line break and a
  // terminal sequence that erases the line, followed by text that looks like a log entry.
  const std::string forged = "x_y\n\x1b[2Kserver: user/register user=1 tid=a_b status=200";
  for (const std::string& tid : {forged, std::string(FieldRules::MAX_TID + 1, 'a') + "_b", std::string("no-separator"),
                                 std::string("_b"), std::string("a_"), std::string("a b_c")}) {
    // Uses post and not call, because the tid has to be set by hand.
    Reply r = c.post("quest/startBattle", {{"battle_id", "1"}, {"tid", tid}, {"token", c.token()}});
    EXPECT_EQ(r.status, 400) << tid;
  }
  // The same battle starts normally afterwards, so none of the refused calls opened a session.
  EXPECT_EQ(c.call("quest/startBattle", {{"battle_id", "1"}}).status, 200);
}

TEST_F(HostileRequest, RegistrationRefusesMalformedDeviceFields) {
  // An unregistered client, since registration itself is under test here.
  ProtocolClient c = client();
  struct Case {
    const char *uuid1, *uuid2, *carrier;
  } cases[] = {
      {"", "b", "2"}, {"a", "", "2"}, {"a b", "c", "2"}, {"a", "b\n", "2"}, {"a", "b", "x"}, {"a", "b", "12345"},
  };
  int i = 0;
  for (const auto& k : cases) {
    // Each attempt has its own name and a fresh tid, so a duplicate can't be the reason for the
    // 400.
    Reply r = c.post("user/register", {{"carrier_id", k.carrier}, {"name", "機器" + std::to_string(i++)},
                                       {"tid", c.newTid()}, {"uuid1", k.uuid1}, {"uuid2", k.uuid2}});
    EXPECT_EQ(r.status, 400) << k.uuid1 << "|" << k.uuid2 << "|" << k.carrier;
  }
  // One character above the limit, with all the other fields valid.
  Reply tooLong = c.post("user/register", {{"carrier_id", "2"}, {"name", "長い機器"}, {"tid", c.newTid()},
                                           {"uuid1", std::string(FieldRules::MAX_UUID + 1, 'a')}, {"uuid2", "b"}});
  EXPECT_EQ(tooLong.status, 400);
  // With well-formed device fields the same call succeeds, which ties the refusals above to those
  // fields.
  Reply fine = c.post("user/register", {{"carrier_id", "2"}, {"name", "良い機器"}, {"tid", c.newTid()},
                                        {"uuid1", "6f1c2a9e-8d1b-4c2e-9a57-0b3e4d5f6a7b"}, {"uuid2", "u-2"}});
  EXPECT_EQ(fine.status, 200);
}

TEST(FieldRules, PrintableEscapesEveryByteOutsidePrintableAscii) {
  EXPECT_EQ(FieldRules::printable("a_b c"), "a_b c");
  // A line break becomes the four characters \x0a and the escape byte \x1b, with two lower-case
  // digits each; the printable characters between them stay.
  EXPECT_EQ(FieldRules::printable("a\nb\x1b[0m"), "a\\x0ab\\x1b[0m");
  // Works on bytes, not characters: one Japanese character is three bytes in UTF-8 and gives three
  // escapes.
  EXPECT_EQ(FieldRules::printable("\xe5\x90\x8d"), "\\xe5\\x90\\x8d");
}
