/*
 * Checks how a DuelBoard is filled by Init and refilled by Retry. MakeSetup describes a duel,
 * Built supplies a board with a fixed shuffle and clock, and the tests read the board's public
 * fields. The random stream is the shared DuelUtils instance, so it is destroyed around each board
 * and its position shows what Init has drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "DuelFixture.h"
#include "duel/core/DuelBoard.h"

namespace {

// Cycles through three ids: Ids(7, 41) gives 41, 42, 43, 41, 42, 43, 41.
std::vector<int> Ids(int n, int first) {
  std::vector<int> ids(n);
  for (int i = 0; i < n; ++i) ids[i] = first + (i % 3);
  return ids;
}

// The regular and the fallback values differ (weights of 2 against 1, other unit ids), so a test
// can tell which of them the board took.
DuelSetup MakeSetup(int playerCards, std::vector<int> npc) {
  DuelSetup s;
  for (int i = 0; i < playerCards; ++i) s.playerDeck.push_back({11 + (i % 3), 2, i % 2});
  s.npcDeck = std::move(npc);
  s.fallbackNpcDeck = Ids(7, 41);
  s.playerLeaderId = 12;
  s.battleLeaderId = 31;
  s.aiWeights = std::vector<int>(32, 2);
  s.fallbackAiWeights = std::vector<int>(32, 1);
  return s;
}

// Takes a copy to sort. Every index from 0 must then stand at its own place, so a gap or a
// duplicate fails.
bool IsPermutation(std::vector<int> ids) {
  std::sort(ids.begin(), ids.end());
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] != static_cast<int>(i)) return false;
  }
  return true;
}

// The member order matters: the board is built from units and shuffle, which must come first. The
// clock stands at 1000.
struct Built {
  DuelUnitTable units = fixture::PlainUnits();
  MtUniformSource shuffle{3};
  DuelBoard board{units, shuffle, [] { return 1000u; }};
  Built() { DuelUtils::DestroyInstance(); }
  ~Built() { DuelUtils::DestroyInstance(); }
};

TEST(DuelBoardTest, BuildsBothDecks) {
  struct Case {
    const char* name;
    DuelSetup setup;
    std::array<int, 2> deckMax;
    int computerFirstUnit;
    int computerLeader;
  };
  // Invalid ids go in at the front, inside and at the end. The decks must still count 24 and 20,
  // and the computer's first card must still be unit 21.
  DuelSetup withZeros = MakeSetup(24, Ids(20, 21));
  withZeros.playerDeck.insert(withZeros.playerDeck.begin() + 3, {0, 1, 0});
  withZeros.playerDeck.push_back({-2, 1, 0});
  withZeros.npcDeck.insert(withZeros.npcDeck.begin(), 0);
  DuelSetup noLeader = MakeSetup(5, {});
  noLeader.battleLeaderId = 0;
  const std::vector<Case> cases = {
      {"player 24, computer 20", MakeSetup(24, Ids(20, 21)), {24, 20}, 21, 31},
      {"ids of 0 or less dropped", withZeros, {24, 20}, 21, 31},
      {"empty computer deck uses deck 25, no leader uses 96", noLeader, {5, 7}, 41, 96},
  };
  for (const Case& c : cases) {
    Built b;
    b.board.Init(c.setup);
    DuelBoard& board = b.board;
    EXPECT_EQ(board.DeckMax, c.deckMax) << c.name;
    for (int side = 0; side < 2; ++side) {
      EXPECT_TRUE(IsPermutation(board.DeckIds[side])) << c.name;
      EXPECT_EQ(board.HandIds[side], (std::array<int, 3>{-1, -1, -1})) << c.name;
      EXPECT_TRUE(board.GraveIds[side].empty()) << c.name;
      for (const FieldColumn& column : board.FieldIds[side]) EXPECT_EQ(column, (FieldColumn{-1, -1, -1}));
      EXPECT_TRUE(board.CardsConserved(side)) << c.name;
    }
    EXPECT_EQ(board.Cards[1][0].UnitId, c.computerFirstUnit) << c.name;
    EXPECT_EQ(board.Cards[1][0].ReleaseGrade, board.Cards[1][0].Grade) << c.name;
    EXPECT_EQ(board.Cards[0][1].ReleaseGrade, 2) << c.name;
    EXPECT_EQ(board.LeaderId, (std::array<int, 2>{12, c.computerLeader})) << c.name;
    EXPECT_EQ(board.LastActionUnitId, board.LeaderId) << c.name;
    EXPECT_EQ(board.LeaderColorNum, (std::array<int, 2>{1, c.computerLeader == 96 ? 1 : 3})) << c.name;
  }
}

// A quest battle seeds with the clock and discards 27; a normal duel only discards.
TEST(DuelBoardTest, SeedsOnlyQuestBattles) {
  // Returns the 28th number of a fresh stream. With 0 it stays unseeded, like a normal duel;
  // otherwise x replaces the first seed word.
  const auto after27 = [](uint32_t x) {
    DuelUtils::DestroyInstance();
    DuelUtils* r = DuelUtils::GetInstance();
    if (x) r->SetSeed(x, DuelUtils::SEED_Y, DuelUtils::SEED_Z, DuelUtils::SEED_W);
    for (int i = 0; i < 27; ++i) r->GetRandom();
    return r->GetRandom();
  };
  const uint32_t normal = after27(0);
  const uint32_t quest = after27(1000);
  for (int questId : {-1, 5}) {
    Built b;
    DuelSetup s = MakeSetup(6, Ids(6, 21));
    s.questId = questId;
    b.board.Init(s);
    // This draw follows the 27 that Init discards, so it equals the 28th number.
    EXPECT_EQ(DuelUtils::GetInstance()->GetRandom(), questId == -1 ? normal : quest) << questId;
  }
}

TEST(DuelBoardTest, RetryTakesTheNewRowAndKeepsTheDuelsSettings) {
  Built b;
  DuelSetup first = MakeSetup(6, Ids(6, 21));
  first.questId = 4;
  b.board.Init(first);
  EXPECT_EQ(b.board.CPUValue, std::vector<int>(32, 2));
  // These changes show what Retry keeps (tutorial number, waiting time) and what it resets (turn,
  // hands).
  b.board.TutorialNum = 1;
  b.board.WaitTime = 2.5f;
  b.board.WhichTurn = 1;
  b.board.DrawCards(0, 3, 0.5f);
  DuelSetup next = MakeSetup(6, Ids(9, 31));
  next.questId = 9;
  next.aiWeights = {1, 2, 3};  // too short: AI row 1 instead
  b.board.Retry(next, false, true);
  // The quest id of the first setup stays, although the new one says 9.
  EXPECT_EQ(b.board.QuestId, 4);
  EXPECT_EQ(b.board.TutorialNum, 1);
  EXPECT_FLOAT_EQ(b.board.WaitTime, 2.5f);
  EXPECT_EQ(b.board.WhichTurn, 0);
  EXPECT_EQ(b.board.DeckMax, (std::array<int, 2>{6, 9}));
  EXPECT_EQ(b.board.MyDuelSkill.getDeckMax(), b.board.DeckMax);
  EXPECT_EQ(b.board.Cards[1][0].UnitId, 31);
  EXPECT_EQ(b.board.CPUValue, std::vector<int>(32, 1));
  EXPECT_EQ(b.board.HandIds[0], (std::array<int, 3>{-1, -1, -1}));
  EXPECT_EQ(b.board.Cards[0][0].ReleaseGrade, 1);  // grade-1 card, boosted to its grade
  // Dealt with release grade 2 and raised to 3 by the boost.
  EXPECT_EQ(b.board.Cards[0][2].ReleaseGrade, 3);
  EXPECT_TRUE(b.board.CardsConserved(0));
}

}  // namespace
