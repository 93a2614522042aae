/*
 * Runs one in-process server for the whole test program and gives tests clients bound to its two
 * ports. The suite hook starts it on first use, and the per-test hook resets its core, so tests
 * must not rely on players left by earlier ones. The helpers then drive it through ProtocolClient
 * calls.
 */
#include "ServerFixture.h"

#include <cstdlib>
#include <filesystem>

#include "server/ServerCore.h"

namespace {

std::unique_ptr<GameServer>& instance() {
  static std::unique_ptr<GameServer> server;
  return server;
}

}  // namespace

std::string ServerFixture::tempDir() {
  char pattern[] = "/tmp/qv-server-XXXXXX";
  // mkdtemp writes the chosen name over the six X's, so the pattern must be a writable array.
  const char* dir = mkdtemp(pattern);
  return dir ? dir : "/tmp";
}

void ServerFixture::SetUpTestSuite() {
  if (instance()) return;
  ServerOptions o;
  o.port = 0;
  o.controlPort = 0;
  o.db = tempDir() + "/server.sqlite";
  o.content = QV_BINARY_DIR "/content";
  o.quiet = true;
  instance() = std::make_unique<GameServer>(o);
  ASSERT_TRUE(instance()->start());
}

void ServerFixture::SetUp() { server().core().reset(); }

GameServer& ServerFixture::server() { return *instance(); }

ProtocolClient ServerFixture::client() { return ProtocolClient(server().port(), server().controlPort()); }

ProtocolClient ServerFixture::player(const std::string& name) {
  ProtocolClient c = client();
  c.registerUser(name);
  return c;
}

void ServerFixture::takeStarter(ProtocolClient& c, int colour) {
  ASSERT_EQ(c.call("lottery/doLottery", {{"lottery_id", std::to_string(colour)}}).status, 200);
  ASSERT_EQ(c.call("unit/setProtect", {{"unit_id", "10001|2,10002|0"}}).status, 200);
}

Reply ServerFixture::winBattle(ProtocolClient& c, int battle) {
  std::string id = std::to_string(battle);
  // ASSERT_EQ needs a void function, so a refused start is only recorded here and the clear is
  // still sent.
  EXPECT_EQ(c.call("quest/startBattle", {{"battle_id", id}}).status, 200) << "start " << id;
  return c.call("quest/clearBattle", {{"battle_id", id}});
}

long long ServerFixture::userValue(ProtocolClient& c, const char* field) {
  auto doc = c.state();
  return doc["user"][field].GetInt64();
}

std::size_t ServerFixture::unitCount(ProtocolClient& c) {
  auto doc = c.state();
  return doc["units"].Size();
}
