/*
 * Plays whole duels without a display and checks that equal seeds give equal logs, that the cards
 * balance at each turn end, and that duels without the recycling skills end before the turn limit.
 * Play builds a board from a seed, sets the controller for side 0, runs the duel and returns what
 * the tests compare. DuelUtils is a shared instance, so Play destroys it before and after each
 * duel to keep runs independent.
 */
#include <gtest/gtest.h>

#include "DuelContent.h"
#include "duel/core/ComputerController.h"
#include "duel/core/DuelUtils.h"
#include "duel/core/HeadlessDuel.h"
#include "duel/core/MtUniformSource.h"

namespace {

constexpr int MAX_TURNS = 2000;

// Summons what fits, then attacks with the first unit that can, else uses the first usable
// skill, else leaves the turn to the clock.
struct ScriptedPlayer : DuelController {
  void PlayTurn(HeadlessDuel& duel, int side) override {
    DuelBoard& b = duel.Board();
    for (int slot = 0; slot < 3; ++slot) {
      const int card = b.HandIds[side][slot];
      // Tries again with the flag set only when the first call is refused; negative ids are
      // skipped.
      if (card >= 0 && !duel.Summon(card, false)) duel.Summon(card, true);
    }
    // The attack pass covers the whole field before the skill pass begins, and the first accepted
    // action ends the turn's work.
    for (bool attack : {true, false}) {
      for (const FieldColumn& column : b.FieldIds[side]) {
        for (int card : column) {
          if (card >= 0 && (attack ? duel.Attack(card) : duel.Skill(card))) return;
        }
      }
    }
  }
};

struct Outcome {
  int result = 0;
  bool conserved = true;
  std::vector<std::string> log;
};

Outcome Play(uint32_t seed, bool scripted, bool recycling = false) {
  DuelUtils::DestroyInstance();
  const DuelUnitTable units = content::Units();
  MtUniformSource shuffle(seed);
  // Returns the same number on each call, so nothing outside the seed enters the duel; the
  // unsigned product may wrap.
  DuelBoard board(units, shuffle, [seed] { return seed * 7919u + 1u; });
  board.Init(content::Setup(10 + static_cast<int>(seed % 5), recycling));
  HeadlessDuel duel(board);
  ScriptedPlayer player;
  ComputerController computer(content::AiRow(3));
  // The cast gives both branches of the conditional one common pointer type.
  duel.SetController(0, scripted ? static_cast<DuelController*>(&player) : &computer);
  Outcome out;
  duel.onTurnEnd = [&out](const HeadlessDuel& d) {
    // Once false, the flag stays false, so one bad turn marks the whole duel.
    out.conserved = out.conserved && d.Board().CardsConserved(0) && d.Board().CardsConserved(1);
  };
  out.result = duel.Run(MAX_TURNS);
  out.log = duel.Log();
  DuelUtils::DestroyInstance();
  return out;
}

TEST(HeadlessDuelTest, SameSeedSameMoves) {
  for (bool scripted : {false, true}) {
    const Outcome a = Play(17, scripted);
    const Outcome b = Play(17, scripted);
    EXPECT_EQ(a.log, b.log) << scripted;
    // Seed 18 also changes the Setup argument, from 12 to 13.
    EXPECT_NE(a.log, Play(18, scripted).log) << scripted;
  }
}

TEST(HeadlessDuelTest, CardsAreConservedAndEveryDuelEnds) {
  int won[2] = {0, 0};
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    for (bool scripted : {false, true}) {
      const Outcome o = Play(seed, scripted);
      EXPECT_TRUE(o.conserved) << "seed " << seed << " scripted " << scripted;
      ASSERT_NE(o.result, 0) << "seed " << seed << " scripted " << scripted << " did not end";
      // Zero has been ruled out above, so index 0 counts negative results and index 1 positive
      // ones.
      won[o.result > 0 ? 1 : 0] += 1;
    }
  }
  // Both sides win some: the content is not one-sided.
  EXPECT_GT(won[0], 0);
  EXPECT_GT(won[1], 0);
}

// With the recycling skills a duel may go on until the turn limit; the cards still balance.
TEST(HeadlessDuelTest, RecyclingSkillsKeepTheCardsBalanced) {
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    for (bool scripted : {false, true}) {
      const Outcome o = Play(seed, scripted, true);
      EXPECT_TRUE(o.conserved) << "seed " << seed << " scripted " << scripted;
      EXPECT_FALSE(o.log.empty());
    }
  }
}

}  // namespace
