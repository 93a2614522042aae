#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "DuelContent.h"
#include "duel/core/ComputerController.h"
#include "duel/core/DuelUtils.h"
#include "duel/core/HeadlessDuel.h"
#include "duel/core/MtUniformSource.h"

namespace {

constexpr int DUELS = 2000;
constexpr int MAX_TURNS = 300;

struct Digest {
  uint64_t value = 1469598103934665603ull;  // FNV-1a
  void Add(const void* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      value ^= static_cast<const uint8_t*>(data)[i];
      value *= 1099511628211ull;
    }
  }
  void Add(const std::string& s) { Add(s.data(), s.size()); }
  void Add(uint32_t word) { Add(&word, sizeof word); }
};

// Weights drawn at random, each side its own: the computer meets boards and preferences no
// fixed row would give it.
std::vector<int> FuzzedWeights(std::mt19937& random) {
  std::vector<int> w = content::AiRow(0);
  for (int& weight : w) weight = static_cast<int>(random() % 61) - 30;
  w[30] = static_cast<int>(random() % 40);
  return w;
}

// Both sides played by the computer over many seeds, decks and fuzzed weights: every move
// (with its waiting time), every result and the random stream's position after each duel
// feed one digest. Any change in what the computer decides, or in how many random words a
// decision or a skill draws, changes the digest. The value was taken from the first version
// of the decision; a faster decision must leave it as it is.
TEST(DecisionDigestTest, WholeDuelsWithFuzzedWeightsDecideAsTheFirstVersion) {
  const DuelUnitTable units = content::Units();
  Digest digest;
  int decisions = 0;
  for (uint32_t seed = 1; seed <= DUELS; ++seed) {
    std::mt19937 random(seed);
    DuelUtils::DestroyInstance();
    DuelUtils::GetInstance()->SetSeed(random(), random(), random(), random() | 1u);
    MtUniformSource shuffle(seed);
    DuelBoard board(units, shuffle, [seed] { return seed * 7919u + 1u; });
    board.Init(content::Setup(10 + static_cast<int>(seed % 5), seed % 2 == 0));
    HeadlessDuel duel(board);
    ComputerController player(FuzzedWeights(random)), computer(FuzzedWeights(random));
    duel.SetController(0, &player);
    duel.SetController(1, &computer);
    const int result = duel.Run(MAX_TURNS);
    for (const std::string& move : duel.Log()) digest.Add(move);
    decisions += static_cast<int>(duel.Log().size());
    digest.Add(static_cast<uint32_t>(result));
    digest.Add(DuelUtils::GetInstance()->GetRandom());
  }
  DuelUtils::DestroyInstance();
  EXPECT_GT(decisions, 20 * DUELS);
  EXPECT_EQ(digest.value, 0xb8c5c1918c4eaf56ull) << std::hex << digest.value;
}

}  // namespace
