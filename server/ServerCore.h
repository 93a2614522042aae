#pragma once
// What the API and the test-control interface share: the database (one writer at a time),
// the content, the clock and the planted faults.
#include <cstdint>
#include <mutex>

#include "server/Database.h"
#include "server/FaultInjector.h"
#include "server/GameClock.h"
#include "server/GameContent.h"

struct ServerCore {
  ServerCore(const std::string& dbPath, GameContent content, std::uint64_t seed, long long clockOffset);

  // Deletes every player and every logged answer.
  void reset();

  Database db;
  GameContent content;
  GameClock clock;
  FaultInjector faults;
  std::uint64_t seed;
  bool quiet = false;  // no per-call log lines
  // Serialises every call that touches the database: a re-send that arrives while its first
  // send still runs waits, then finds the first answer logged.
  std::mutex writer;
};
