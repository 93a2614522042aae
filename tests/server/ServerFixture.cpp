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
