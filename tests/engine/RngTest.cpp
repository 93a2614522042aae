/*
 * Checks the random number generator, its shared streams, the clock and the identifier source.
 * Generator tests use fixed seeds, so a failure repeats on every run. Clock and UuidSource keep
 * process-wide state behind static functions, so their tests end by putting the real source back.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "engine/base/Clock.h"
#include "engine/base/Rng.h"
#include "engine/base/UuidSource.h"

using engine::Rng;

// These numbers were worked out apart from this code, from the documented
// generator and mapping; a change here changes every seeded shuffle.
TEST(Rng, SeedGivesTheSameDocumentedSequence) {
  Rng a(12345), b(12345), c(12346);
  std::vector<uint64_t> first;
  for (int i = 0; i < 4; ++i) first.push_back(a.next64());
  for (uint64_t v : first) EXPECT_EQ(b.next64(), v);
  EXPECT_NE(c.next64(), first[0]);

  Rng pinned(1);
  EXPECT_EQ(pinned.next64(), 0xb3f2af6d0fc710c5ull);
  // Reseeding returns to the start of the sequence, so the integers below pin the mapping onto
  // 0..39 from the same state as the raw value above.
  pinned.reseed(1);
  std::vector<int> ints;
  for (int i = 0; i < 6; ++i) ints.push_back(pinned.randInt(0, 39));
  EXPECT_EQ(ints, (std::vector<int>{37, 2, 20, 23, 11, 2}));
}

TEST(Rng, RangesIncludeBothEndsAndStayInside) {
  struct Case {
    int a, b;
  };
  Rng rng(7);
  // {3, -2} gives the bounds in reverse, which randInt() must accept. The last case spans the
  // whole int range.
  for (const Case& c : {Case{0, 0}, Case{0, 1}, Case{0, 39}, Case{-5, 5}, Case{3, -2},
                        Case{INT32_MIN, INT32_MAX}}) {
    const int lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    std::set<int> seen;
    // With 40 values, 4000 draws give about 100 hits each, enough to expect every value to turn
    // up.
    for (int i = 0; i < 4000; ++i) {
      const int v = rng.randInt(c.a, c.b);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      seen.insert(v);
    }
    // The full range is 2^32 - 1 wide and would overflow int, so the width is taken in 64 bits;
    // the int subtraction below runs only for narrow ranges.
    if (static_cast<int64_t>(hi) - lo < 64) {
      EXPECT_EQ(seen.size(), static_cast<size_t>(hi - lo + 1)) << c.a << ".." << c.b;
    }
  }
  int heads = 0;
  for (int i = 0; i < 10000; ++i) {
    const double u = rng.rand01();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    heads += rng.coin();
  }
  // The standard deviation for 10000 fair tosses is 50, so the tolerance is six of them.
  EXPECT_NEAR(heads, 5000, 300);
}

TEST(Rng, SharedStreamsAreSeparate) {
  Rng::shuffles().reseed(9);
  Rng::presentation().reseed(9);
  const uint64_t shuffle = Rng::shuffles().next64();
  Rng::presentation().next64();
  Rng::presentation().next64();
  Rng::shuffles().reseed(9);
  EXPECT_EQ(Rng::shuffles().next64(), shuffle);
}

TEST(Clock, InjectedTimeAndSystemTime) {
  engine::Clock::setFixed(179, 250);
  EXPECT_EQ(engine::Clock::nowSeconds(), 179);
  EXPECT_EQ(engine::Clock::now().micros, 250);
  engine::Clock::advance(3600);
  EXPECT_EQ(engine::Clock::nowSeconds(), 3779);
  engine::Clock::setSource([] { return engine::WallTime{61, 0}; });
  EXPECT_EQ(engine::Clock::nowSeconds(), 61);
  engine::Clock::useSystem();
  const auto now = engine::Clock::now();
  EXPECT_GT(now.seconds, 1600000000);
  EXPECT_GE(now.micros, 0);
  EXPECT_LT(now.micros, 1000000);
}

TEST(UuidSource, RandomVersion4TextAndInjectedSequence) {
  // The third group must start with the version digit 4 and the fourth with the variant digit 8,
  // 9, a or b.
  const std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string id = engine::UuidSource::next();
    ASSERT_TRUE(std::regex_match(id, shape)) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 100u);

  engine::UuidSource::inject({"first", "second"});
  EXPECT_EQ(engine::UuidSource::next(), "first");
  EXPECT_EQ(engine::UuidSource::next(), "second");
  // Once the injected list is used up, next() goes back to random identifiers.
  EXPECT_TRUE(std::regex_match(engine::UuidSource::next(), shape));
  engine::UuidSource::inject({"left over"});
  engine::UuidSource::reset();
  EXPECT_NE(engine::UuidSource::next(), "left over");
}
