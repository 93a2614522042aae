/*
 * Checks the random numbers the duel draws: the shared generator's stream, seeding and draw count,
 * the shuffled order of three hand slots, and the drawing of a number below a limit. The generator
 * is a single shared instance, so its tests destroy it before and after each run. The other two
 * tests feed scripted words instead, so that repeats and rejected words come up on purpose.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "duel/core/DuelUtils.h"
#include "duel/core/HandOrder.h"
#include "duel/core/MtUniformSource.h"

namespace {

class DuelUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override { DuelUtils::DestroyInstance(); }
  void TearDown() override { DuelUtils::DestroyInstance(); }
};

// These are the first three words of xorshift128 with its customary seeds. Results worked out by
// hand in other tests rest on the first one.
TEST_F(DuelUtilsTest, StandardSeedsGiveTheKnownStream) {
  DuelUtils* r = DuelUtils::GetInstance();
  EXPECT_EQ(r->GetRandom(), 3701687786u);
  EXPECT_EQ(r->GetRandom(), 458299110u);
  EXPECT_EQ(r->GetRandom(), 2500872618u);
}

TEST_F(DuelUtilsTest, ZeroSeedMeansStandardSeedsAndResetStartsOver) {
  DuelUtils* r = DuelUtils::GetInstance();
  // Moves the stream on, so that the match below can only come from a restart.
  r->GetRandom();
  r->SetSeed(0, 0, 0, 0);
  EXPECT_EQ(r->GetRandom(), 3701687786u);
  r->SetSeed(7, DuelUtils::SEED_Y, DuelUtils::SEED_Z, DuelUtils::SEED_W);
  const uint32_t seeded = r->GetRandom();
  EXPECT_NE(seeded, 3701687786u);
  DuelUtils::DestroyInstance();
  // The pointer is fetched again because the old instance is gone; the new one starts from the
  // standard seeds, not from seed 7.
  EXPECT_EQ(DuelUtils::GetInstance()->GetRandom(), 3701687786u);
}

// The computer compares counts to know whether a simulation drew; a reseed does not reset it.
TEST_F(DuelUtilsTest, DrawsCountEveryWordTaken) {
  DuelUtils* r = DuelUtils::GetInstance();
  // Measured from a starting value, so the test does not depend on where the count begins.
  const uint64_t start = r->Draws();
  r->GetRandom();
  r->GetRandom();
  r->SetSeed(0, 0, 0, 0);
  r->GetRandom();
  EXPECT_EQ(r->Draws() - start, 3u);
}

TEST(HandOrderTest, AlwaysAPermutationWhateverResiduesRepeat) {
  const std::vector<std::vector<uint32_t>> scripts = {
      {0, 1, 2}, {2, 1, 0}, {5, 5, 5, 4, 4, 3}, {1, 1, 1, 1, 0, 0, 2}, {3, 6, 9, 7, 8}};
  const std::vector<std::array<int, 3>> expected = {{0, 1, 2}, {2, 1, 0}, {2, 1, 0}, {1, 0, 2}, {0, 1, 2}};
  for (size_t i = 0; i < scripts.size(); ++i) {
    size_t at = 0;
    int draws = 0;
    const auto order = HandOrder::Make([&] {
      ++draws;
      // A word's remainder by 3 names a slot, and one already taken is skipped: 5, 5, 5, 4, 4, 3
      // gives 2, 2, 2, 1, 1, 0 and so the order 2, 1, 0. The index wraps so that extra draws stay
      // in bounds and fail the count check below instead.
      return scripts[i][at++ % scripts[i].size()];
    });
    EXPECT_EQ(order, expected[i]) << "script " << i;
    std::array<int, 3> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::array<int, 3>{0, 1, 2}));
    EXPECT_LE(static_cast<size_t>(draws), scripts[i].size());
  }
}

TEST(UniformSourceTest, BelowStaysInRangeAndRejectsTheBiasedTail) {
  struct Scripted : UniformSource {
    std::vector<uint32_t> words;
    size_t at = 0;
    // There is no bounds check, so the script has to end with a word that is accepted.
    uint32_t NextWord() override { return words[at++]; }
  } s;
  // With n = 3 the word 4294967295 lies past the last whole multiple of 3.
  s.words = {4294967295u, 4294967295u, 7};
  EXPECT_EQ(s.Below(3), 1);
  // Both oversized words were thrown away and the third gave 7 mod 3 = 1.
  EXPECT_EQ(s.at, 3u);
  MtUniformSource mt(5);
  for (int i = 0; i < 1000; ++i) {
    const int v = mt.Below(24);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 24);
  }
  EXPECT_EQ(mt.Below(1), 0);
}

}  // namespace
