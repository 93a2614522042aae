#pragma once
// Builds the whole game content from the hand-written outline below and a fixed seed:
// the 13 master tables and the server-only tables. Same seed, same bytes.
#include <cstdint>

#include "server/content/ContentTable.h"

class ContentGenerator {
 public:
  static constexpr std::uint64_t DEFAULT_SEED = 0x51564152'4E454C31ull;
  static ContentTables generate(std::uint64_t seed = DEFAULT_SEED);
};
