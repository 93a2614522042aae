#pragma once
// One server per test program on free loopback ports with a fresh database; every test
// starts from a reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ProtocolClient.h"
#include "server/GameServer.h"

class ServerFixture : public ::testing::Test {
 public:
  static std::string tempDir();

 protected:
  static void SetUpTestSuite();
  void SetUp() override;

  static GameServer& server();
  // A client with a fresh registered player (name must be unique per test).
  ProtocolClient player(const std::string& name);
  ProtocolClient client();

  // The registration's starter lottery of the colour and its leader choice.
  static void takeStarter(ProtocolClient& c, int colour = 1);
  // Start and clear of one battle; answers the clear.
  static Reply winBattle(ProtocolClient& c, int battle);
  static long long userValue(ProtocolClient& c, const char* field);
  static std::size_t unitCount(ProtocolClient& c);
};
