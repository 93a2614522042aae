#include <gtest/gtest.h>

#include "DuelFixture.h"

namespace {

using fixture::TestBoard;

_SKILL_VALUE T(int side, int rel, int area, int grade, int color, int state) {
  return fixture::Entry(side, rel, area, grade, color, state);
}

// Side 0: light 1 and the user (light 2, target group 11) in column 0, water 1 in column 1,
// fire 1 in hand, deck grass 1 and water 3, grave fire 2. Side 1: fire 1 and fire 2 (stone 0
// sealed) in column 0, grass 1 (disabled) in column 1, water 1 in column 2, light 1 in hand,
// deck grass 2, fire 3 (target group 11), light 3, grave water 2 and grass 3.
struct TargetBoard {
  TestBoard t;
  int user, f1, f2, l1, w1;
  TargetBoard() {
    l1 = t.Field(0, 31, 0);
    user = t.Field(0, 32, 0);
    w1 = t.Field(0, 41, 1);
    t.Hand(0, 11, 0);
    t.Deck(0, 21);
    t.Deck(0, 43);
    t.Grave(0, 12);
    f1 = t.Field(1, 11, 0);
    f2 = t.Field(1, 12, 0);
    t.Card(1, f2).AtkNerf[0] = true;
    const int g1 = t.Field(1, 21, 1);
    t.Card(1, g1).State = UnitState::STATE_DISABLED;
    t.Field(1, 41, 2);
    t.Hand(1, 31, 1);
    t.Deck(1, 22);
    t.Card(1, t.Deck(1, 13)).TargetId = 11;
    t.Deck(1, 33);
    t.Grave(1, 42);
    t.Grave(1, 23);
    t.GiveSkill(0, user, {0x0000000000010018});
    t.Card(0, user).TargetId = 11;
  }
  int Count(const _SKILL_VALUE& v) {
    DuelBoard& b = t.board;
    return b.MyDuelSkill.SetTargetArea(0, user, v, b.Cards, b.DeckIds, b.HandIds, b.GraveIds, b.FieldIds);
  }
  // The search as a skill makes it, through the memo when one is set: the entry becomes the
  // only one of the card's skill. The memo numbers a card's entries by their place, so a card
  // keeps one skill while a memo lives.
  int SkillSearch(int card, const _SKILL_VALUE& v) {
    DuelBoard& b = t.board;
    SkillEntries& entries = t.Card(0, card).SkillValue;
    entries.clear();
    entries.push_back(v);
    return b.MyDuelSkill.IsSkillEffectTargetNum(0, card, b.Cards, b.DeckIds, b.HandIds, b.GraveIds, b.FieldIds);
  }
};

TEST(DuelSkillTargetTest, FilterTable) {
  struct Case {
    const char* name;
    _SKILL_VALUE entry;
    int count;
  };
  const std::vector<Case> cases = {
      {"everything", T(0, 0, 0, 0, 0, 0), 17},
      {"own side", T(1, 0, 0, 0, 0, 0), 7},
      {"other side", T(2, 0, 0, 0, 0, 0), 10},
      {"undefined side selects none", T(3, 0, 0, 0, 0, 0), 0},
      {"field", T(0, 0, 1, 0, 0, 0), 7},
      {"deck", T(0, 0, 2, 0, 0, 0), 5},
      {"hand", T(0, 0, 4, 0, 0, 0), 2},
      {"grave", T(0, 0, 8, 0, 0, 0), 3},
      {"relation 1: unit id is the user's group", T(0, 1, 0, 0, 0, 0), 2},
      {"relation 2", T(0, 2, 0, 0, 0, 0), 15},
      {"relation 3: same group", T(0, 3, 0, 0, 0, 0), 2},
      {"relation 4", T(0, 4, 0, 0, 0, 0), 15},
      {"grade 1", T(0, 0, 0, 1, 0, 0), 8},
      {"user's grade", T(0, 0, 0, 4, 0, 0), 5},
      {"the other grades", T(0, 0, 0, 9, 0, 0), 12},
      {"lowest grade on the whole field", T(0, 0, 0, 5, 0, 0), 5},
      {"highest grade on the whole field", T(2, 0, 0, 6, 0, 0), 1},
      {"front of every column", T(0, 0, 0, 7, 0, 0), 5},
      {"back of every column", T(0, 0, 0, 8, 0, 0), 5},
      {"all but the user", T(0, 0, 0, 10, 0, 0), 6},
      {"fire bit", T(0, 0, 0, 0, 1, 0), 5},
      {"fire or water bits", T(0, 0, 0, 0, 9, 0), 9},
      {"user's colour", T(0, 0, 0, 0, 16, 0), 4},
      {"the other colours", T(0, 0, 0, 0, 17, 0), 13},
      {"first column from 0, side 1 first", T(0, 0, 0, 0, 18, 0), 2},
      {"first column from 0 for the own side only", T(1, 0, 0, 0, 18, 0), 0},
      {"first column from 3", T(0, 0, 0, 0, 19, 0), 1},
      {"colour 20: the count reaches 5 on side 0, draw even: column 0", T(0, 0, 0, 0, 20, 0), 5},
      {"colour 21 drops everything", T(0, 0, 0, 0, 21, 0), 0},
      {"state 1 active", T(0, 0, 1, 0, 0, 1), 6},
      {"state 2 not disabled, nothing sealed", T(0, 0, 1, 0, 0, 2), 5},
      {"state 3 a stone and active or sealed", T(0, 0, 1, 0, 0, 3), 6},
      {"state 4 disabled", T(0, 0, 1, 0, 0, 4), 1},
      {"state 5 open fire stone", T(0, 0, 1, 0, 0, 5), 2},
      {"state 10 sealed fire stone", T(0, 0, 1, 0, 0, 10), 1},
      {"state 14 every released stone sealed or not active", T(0, 0, 1, 0, 0, 14), 1},
      {"state 19 usable skill", T(0, 0, 1, 0, 0, 19), 1},
      {"state 20 not fully open", T(0, 0, 1, 0, 0, 20), 7},
      {"state 25 skill not opened for the duel too", T(0, 0, 1, 0, 0, 25), 1},
      {"state 26 no skill", T(0, 0, 1, 0, 0, 26), 6},
      {"state filters leave the other areas alone", T(0, 0, 0, 0, 0, 4), 11},
  };
  for (const Case& c : cases) {
    TargetBoard b;
    EXPECT_EQ(b.Count(c.entry), c.count) << c.name;
  }
}

TEST(DuelSkillTargetTest, FlagsOfTheColumnAndUserFilters) {
  TargetBoard b;
  const DuelSkill& skill = b.t.board.MyDuelSkill;
  b.Count(T(0, 0, 0, 0, 18, 0));
  EXPECT_TRUE(skill.GetTargetFlags().Field(1, 0, 0));
  EXPECT_TRUE(skill.GetTargetFlags().Field(1, 0, 1));
  EXPECT_FALSE(skill.GetTargetFlags().Field(0, 0, 0));
  b.Count(T(0, 0, 0, 10, 0, 0));
  EXPECT_FALSE(skill.GetTargetFlags().Field(0, 0, 1));
  EXPECT_TRUE(skill.GetTargetFlags().Field(0, 0, 0));
  EXPECT_FALSE(skill.GetTargetFlags().Deck(1, 0));
}

// The memo answers a search that rests on the field alone as the search itself would, and a
// changed field or another user left out by its filter is searched again.
TEST(DuelSkillTargetTest, MemoAnswersFieldSearchesAsTheSearchDoes) {
  const std::vector<_SKILL_VALUE> entries = {
      T(0, 0, 1, 0, 0, 0),  T(0, 3, 1, 0, 0, 0),  T(0, 0, 1, 4, 0, 0),  T(0, 0, 0, 5, 0, 0),
      T(2, 0, 0, 6, 0, 0),  T(0, 0, 0, 7, 0, 0),  T(0, 0, 0, 10, 0, 0), T(0, 0, 1, 0, 16, 0),
      T(0, 0, 0, 0, 18, 0), T(0, 0, 0, 0, 19, 0), T(0, 0, 0, 0, 21, 0),
  };
  for (size_t i = 0; i < entries.size(); ++i) {
    TargetBoard plain, memoized;
    TouchedCards touched;
    SkillSearchMemo memo(touched);
    DuelSkill& skill = memoized.t.board.MyDuelSkill;
    skill.SetSearchMemo(&memo);
    for (int ask = 0; ask < 2; ++ask) {
      EXPECT_EQ(memoized.SkillSearch(memoized.user, entries[i]), plain.Count(entries[i]))
          << "entry " << i << " ask " << ask;
      EXPECT_EQ(skill.GetTargetFlags().field, plain.t.board.MyDuelSkill.GetTargetFlags().field) << "entry " << i;
    }
    for (TargetBoard* b : {&plain, &memoized}) b->t.board.FieldIds[0][0][0] = -1;  // light 1 leaves
    EXPECT_EQ(memoized.SkillSearch(memoized.user, entries[i]), plain.Count(entries[i]))
        << "entry " << i << " changed field";
    EXPECT_EQ(skill.GetTargetFlags().field, plain.t.board.MyDuelSkill.GetTargetFlags().field) << "entry " << i;
  }
  TargetBoard b;
  TouchedCards touched;
  SkillSearchMemo memo(touched);
  DuelBoard& board = b.t.board;
  board.MyDuelSkill.SetSearchMemo(&memo);
  const _SKILL_VALUE allButUser = T(0, 0, 0, 10, 0, 0);
  b.SkillSearch(b.user, allButUser);
  b.SkillSearch(b.l1, allButUser);
  EXPECT_FALSE(board.MyDuelSkill.GetTargetFlags().Field(0, 0, 0));
  EXPECT_TRUE(board.MyDuelSkill.GetTargetFlags().Field(0, 0, 1));
}

// On the start board every search but the random one is answered once made, the lists' flags
// too; once a card is touched the board is searched again.
TEST(DuelSkillTargetTest, MemoAnswersOnTheStartBoardUntilACardIsTouched) {
  TargetBoard b;
  TouchedCards touched;
  SkillSearchMemo memo(touched);
  memo.NewStartBoard();
  DuelSkill& skill = b.t.board.MyDuelSkill;
  skill.SetSearchMemo(&memo);
  const _SKILL_VALUE active = T(0, 0, 1, 0, 0, 1), deck = T(0, 0, 2, 0, 0, 0);
  EXPECT_EQ(b.SkillSearch(b.user, active), 6);
  EXPECT_EQ(b.SkillSearch(b.l1, deck), 5);
  EXPECT_EQ(b.SkillSearch(b.user, active), 6);
  EXPECT_TRUE(skill.GetTargetFlags().Field(1, 0, 0));
  EXPECT_EQ(b.SkillSearch(b.l1, deck), 5);
  EXPECT_TRUE(skill.GetTargetFlags().Deck(1, 2));
  b.t.Card(1, b.f1).State = UnitState::STATE_DISABLED;
  touched.Add(1, b.f1);
  EXPECT_EQ(b.SkillSearch(b.user, active), 5);
  EXPECT_FALSE(skill.GetTargetFlags().Field(1, 0, 0));
  b.t.Card(1, b.f1).State = UnitState::STATE_ACTIVE;
  touched.Clear();
  EXPECT_EQ(b.SkillSearch(b.user, active), 6);
  EXPECT_EQ(b.SkillSearch(b.w1, T(0, 0, 0, 0, 20, 0)), 5);
  b.SkillSearch(b.w1, T(0, 0, 0, 0, 20, 0));  // the random column draws again
  EXPECT_EQ(fixture::DrawsTaken(), 2);
}

// The start boards of a decision differ only on the computer's side, so a search that reads
// only the other side is kept from one start board to the next, and the others are made again.
// The board below changes on both sides, so that the kept answer shows.
TEST(DuelSkillTargetTest, MemoKeepsTheOtherSidesStartSearchesForTheDecision) {
  TargetBoard b;
  TouchedCards touched;
  SkillSearchMemo memo(touched);
  memo.Clear(1);
  memo.NewStartBoard();
  b.t.board.MyDuelSkill.SetSearchMemo(&memo);
  const _SKILL_VALUE otherActive = T(1, 0, 1, 0, 0, 1), ownActive = T(2, 0, 1, 0, 0, 1);
  const _SKILL_VALUE otherLowest = T(1, 0, 0, 5, 0, 0);  // the lowest grade of both fields
  EXPECT_EQ(b.SkillSearch(b.user, otherActive), 3);
  EXPECT_EQ(b.SkillSearch(b.l1, ownActive), 3);
  EXPECT_EQ(b.SkillSearch(b.w1, otherLowest), 2);
  b.t.board.FieldIds[0][0][0] = -1;  // light 1 leaves side 0
  b.t.Card(1, b.f1).State = UnitState::STATE_DISABLED;
  memo.NewStartBoard();
  EXPECT_EQ(b.SkillSearch(b.user, otherActive), 3);
  EXPECT_EQ(b.SkillSearch(b.l1, ownActive), 2);
  EXPECT_EQ(b.SkillSearch(b.w1, otherLowest), 1);
  memo.Clear(1);
  memo.NewStartBoard();
  EXPECT_EQ(b.SkillSearch(b.user, otherActive), 2);
}

// Colour filter 20: with four columns on side 1 its end column goes, and side 0 loses its
// column too as the count goes on.
TEST(DuelSkillTargetTest, RandomEndColumnCountCarriesAcrossSides) {
  TestBoard t;
  const int user = t.Field(0, 11, 0);
  for (int c = 0; c < 4; ++c) t.Field(1, 10 * (c + 1) + 1, c);
  DuelBoard& b = t.board;
  const _SKILL_VALUE v = T(0, 0, 0, 0, 20, 0);
  EXPECT_EQ(b.MyDuelSkill.SetTargetArea(0, user, v, b.Cards, b.DeckIds, b.HandIds, b.GraveIds, b.FieldIds), 3);
  EXPECT_FALSE(b.MyDuelSkill.GetTargetFlags().Field(1, 0, 0));  // 3701687786 is even: column 0
  EXPECT_FALSE(b.MyDuelSkill.GetTargetFlags().Field(0, 0, 0));
}

// The first choice of patterns 0-7 on each side; side 1's scan is mirrored.
TEST(DuelSkillTargetTest, PatternScanOrder) {
  // A at column 0 level 0, B at column 0 level 1, C at column 1 level 0.
  const std::array<char, 8> side0 = {'C', 'A', 'C', 'B', 'C', 'A', 'B', 'B'};
  const std::array<char, 8> side1 = {'A', 'C', 'B', 'C', 'A', 'C', 'B', 'B'};
  for (int side = 0; side < 2; ++side) {
    for (int pattern = 0; pattern < 8; ++pattern) {
      TestBoard t;
      const int user = t.Hand(0, 31, 0);  // off the field, so never its own target
      const std::array<int, 3> cards = {t.Field(side, 11, 0), t.Field(side, 12, 0), t.Field(side, 21, 1)};
      const uint64_t code = (uint64_t(side + 1) << 60) | (uint64_t(1) << 52) | (uint64_t(1) << 16) |
                            (uint64_t(pattern) << 8) | 13;
      t.GiveSkill(0, user, {code});
      t.Card(0, user).fSkillNerf = false;
      t.Execute(0, user);
      const char expected = (side == 0 ? side0 : side1)[pattern];
      for (int k = 0; k < 3; ++k) {
        const bool disabled = t.Card(side, cards[k]).State == UnitState::STATE_DISABLED;
        EXPECT_EQ(disabled, expected == 'A' + k) << "side " << side << " pattern " << pattern << " card " << k;
      }
    }
  }
}

TEST(DuelSkillTargetTest, FrontAndBackOrderOfTheLists) {
  struct Case {
    uint64_t code;  // a move of one card of the other side, pattern 0 (front) or 2 (back)
    const char* name;
    int expected;  // index in the setup order below
  };
  // deck bottom, deck top, hand slot 0, hand slot 2, grave oldest, grave newest
  const std::vector<Case> cases = {
      {0x2020000000010018, "deck front: top", 1},   {0x2020000000010218, "deck back: bottom", 0},
      {0x2040000000010018, "hand front: slot 2", 3}, {0x2040000000010218, "hand back: slot 0", 2},
      {0x208000000001001A, "grave front: newest", 5}, {0x208000000001021A, "grave back: oldest", 4},
  };
  for (const Case& c : cases) {
    TestBoard t;
    const int user = t.Field(0, 31, 0);
    const std::array<int, 6> cards = {t.Deck(1, 11), t.Deck(1, 12), t.Hand(1, 21, 0),
                                      t.Hand(1, 22, 2), t.Grave(1, 41), t.Grave(1, 42)};
    t.GiveSkill(0, user, {c.code});
    t.Execute(0, user);
    const int moved = cards[c.expected];
    const bool toGrave = (c.code & 0xFF) == 0x18;
    if (toGrave) {
      EXPECT_EQ(t.board.GraveIds[1].back(), moved) << c.name;
    } else {
      EXPECT_EQ(t.board.DeckIds[1].back(), moved) << c.name;
    }
  }
}

// Pattern 9 draws once: u mod 5, then (u mod 5) mod 4. u = 3701687786 mod 2147483647 =
// 1554204139, so number 4 and then number 0 of side 1's field (columns 3..0, front first).
TEST(DuelSkillTargetTest, RandomConKeepsTheIndex) {
  TestBoard t;
  const int user = t.Field(0, 31, 0);
  std::array<int, 5> cards{};
  cards[4] = t.Field(1, 11, 0);
  cards[3] = t.Field(1, 21, 1);
  cards[2] = t.Field(1, 31, 2);
  cards[1] = t.Field(1, 41, 3);
  cards[0] = t.Field(1, 42, 3);  // column 3 level 1: number 1
  std::swap(cards[0], cards[1]);
  t.GiveSkill(0, user, {0x2010000000020918});
  EXPECT_FLOAT_EQ(t.Execute(0, user), 1.5f);
  EXPECT_EQ(t.board.GraveIds[1], (std::vector<int>{cards[4], cards[0]}));
}

// Pattern 10 visits every card of its search once, also when the effect puts cards back into
// the list it walks (appended to the grave, inserted at the deck bottom).
TEST(DuelSkillTargetTest, SkillAllVisitsEachCardOnce) {
  struct Case {
    const char* name;
    uint64_t code;
    bool grave;
    std::vector<int> order;  // the resulting list as setup indices
  };
  const std::vector<Case> cases = {
      {"grave to deck top", 0x1080000000010A1A, false, {0, 1, 2, 3}},
      {"grave to grave", 0x1080000000010A18, true, {0, 1, 2, 3}},
      {"deck to deck bottom", 0x1020000000010A1B, false, {3, 2, 1, 0}},
  };
  for (const Case& c : cases) {
    TestBoard t;
    const int user = t.Field(0, 31, 0);
    std::vector<int> cards;
    for (int i = 0; i < 4; ++i) cards.push_back(c.grave || c.code == 0x1080000000010A1A ? t.Grave(0, 11) : t.Deck(0, 11));
    t.GiveSkill(0, user, {c.code});
    EXPECT_FLOAT_EQ(t.Execute(0, user), 2.5f) << c.name;
    std::vector<int> expected;
    for (int i : c.order) expected.push_back(cards[i]);
    EXPECT_EQ(c.grave ? t.board.GraveIds[0] : t.board.DeckIds[0], expected) << c.name;
    EXPECT_TRUE(t.board.CardsConserved(0)) << c.name;
  }
}

}  // namespace
