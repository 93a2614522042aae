/*
 * Plays 2000 seeded duels between two computer players and folds what the board presents, together
 * with each duel's result, into one running hash that must equal a stored constant. The digest is
 * the board's presenter, so its callbacks run while Run plays the duel. One hash spans all seeds,
 * which makes the order of duels, events and fields matter.
 */
#include <gtest/gtest.h>

#include <random>

#include "DuelContent.h"
#include "duel/core/ComputerController.h"
#include "duel/core/DuelPresenter.h"
#include "duel/core/DuelUtils.h"
#include "duel/core/HeadlessDuel.h"
#include "duel/core/MtUniformSource.h"

namespace {

constexpr int DUELS = 2000;
constexpr int MAX_TURNS = 300;

// Every field of every skill event and every hit the live board presents, in order, feeds one
// FNV-1a digest.
struct SkillEventDigest : DuelPresenter {
  uint64_t value = 1469598103934665603ull;
  int events = 0;
  int hits = 0;
  // Feeds the lowest byte first whatever the machine's byte order. All eight bytes count, so -1
  // enters as eight bytes of 0xFF.
  void Add(int64_t word) {
    for (int i = 0; i < 8; ++i, word >>= 8) {
      value ^= static_cast<uint8_t>(word);
      value *= 1099511628211ull;
    }
  }
  // Rounds to whole milliseconds, so tiny float differences rarely reach the hash: 0.0166 s
  // becomes 16.6 + 0.5, cut to 17.
  void AddSeconds(float f) { Add(static_cast<int64_t>(f * 1000.0f + 0.5f)); }
  void OnSkillEffect(const SkillEffectEvent& e) override {
    ++events;
    // The order of this list is part of the digest; moving or adding a field changes the value
    // even when play is the same.
    for (int v : {e.userSide, e.userCard, e.effectKind, e.side, e.card, e.index, e.level, e.toIndex, e.toLevel,
                  e.sealedStone, e.replacedCard, e.repetition, e.stone, e.colorRow}) {
      Add(static_cast<int64_t>(v));
    }
    for (DuelArea area : {e.from, e.to}) Add(static_cast<int64_t>(area));
    for (bool b : {e.cost, e.disabled, e.destroyed, e.restored, e.unsealedStones[0], e.unsealedStones[1],
                   e.unsealedStones[2], e.skillUnsealed, e.attackHit, e.lastStep}) {
      Add(static_cast<int64_t>(b));
    }
    AddSeconds(e.delay);
    AddSeconds(e.seconds);
  }
  void OnHit(const HitEvent& e) override {
    ++hits;
    for (int v : {e.attackerSide, e.attackerCard, e.defenderSide, e.card, e.index, e.level, e.step, e.stone, e.color}) {
      Add(static_cast<int64_t>(v));
    }
    Add(static_cast<int64_t>(e.from));
    for (bool b : {e.destroyed, e.viaDeck}) Add(static_cast<int64_t>(b));
    AddSeconds(e.delay);
    AddSeconds(e.flight);
  }
};

// The computer's simulations run skills and attacks unpresented; the live duel must still
// present every skill effect and every hit with every detail. The value was taken before the
// simulations stopped building events.
TEST(SkillEventDigestTest, LiveSkillsPresentEveryEventAsBefore) {
  const DuelUnitTable units = content::Units();
  SkillEventDigest digest;
  for (uint32_t seed = 1; seed <= DUELS; ++seed) {
    DuelUtils::DestroyInstance();
    // The product is taken before the or, so the fourth word is odd and cannot be zero: seed 2
    // gives 14, then 15.
    DuelUtils::GetInstance()->SetSeed(seed, seed * 3u, seed * 5u, seed * 7u | 1u);
    MtUniformSource shuffle(seed);
    DuelBoard board(units, shuffle, [seed] { return seed * 7919u + 1u; });
    board.Init(content::Setup(10 + static_cast<int>(seed % 5), seed % 2 == 0));
    // Attached after Init, so the digest sees only what is presented from here on.
    board.SetPresenter(&digest);
    HeadlessDuel duel(board);
    ComputerController player(content::AiRow(0)), computer(content::AiRow(0));
    duel.SetController(0, &player);
    duel.SetController(1, &computer);
    digest.Add(static_cast<int64_t>(duel.Run(MAX_TURNS)));
  }
  DuelUtils::DestroyInstance();
  // More than 20 events and 20 hits a duel on average, so a nearly silent run fails here with a
  // clearer message than a hash mismatch.
  EXPECT_GT(digest.events, 20 * DUELS);
  EXPECT_GT(digest.hits, 20 * DUELS);
  // A change in how duels play out moves this value too, not only a change in what is presented.
  EXPECT_EQ(digest.value, 0x95c165a4d5972fbbull)
      << std::hex << digest.value << " over " << std::dec << digest.events << " events and " << digest.hits << " hits";
}

}  // namespace
