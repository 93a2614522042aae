#pragma once
// One server per test program on free loopback ports with a fresh database; every test
// starts from a reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ProtocolClient.h"
#include "server/GameServer.h"

class ServerFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;

  static GameServer& server();
  // A client with a fresh registered player (name must be unique per test).
  ProtocolClient player(const std::string& name);
  ProtocolClient client();
  static std::string tempDir();
};
