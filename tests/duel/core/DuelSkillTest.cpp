/*
 * Runs skills, given as packed 64-bit entries, on small prepared boards and checks the tables left
 * behind, the seconds returned and the effects reported. Most tests place cards, call GiveSkill on
 * a user, call Execute, then compare the id tables and card states of both sides. Cards go by the
 * numbers that Field, Hand, Deck and Grave return; -1 marks an empty field or hand place, and the
 * back of a deck is its top. A presenter or a touched list has to be attached before Execute,
 * because the skill reports to it while it runs.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DuelFixture.h"

namespace {

using fixture::TestBoard;

// Side 0: the user (light, grade 3, stones fire water grass) alone at column 0, a grass card
// in hand slot 2, a fire-2 card in the deck, a fire-1 card in the grave. Side 1: fire 1 and
// fire 2 (stones fire grass) in column 0, grass 1 in column 1, water 1 in hand slot 0, the
// deck grass 2 (bottom) and water 2 (top), a light 1 in the grave.
struct EffectBoard {
  TestBoard t;
  int user, oHand, oDeck, oGrave, f1, f2, g1, eHand, eBottom, eTop, eGrave;
  EffectBoard() {
    // The arguments are id, colour, grade and stones, with colours 1 fire, 2 grass, 3 light and 4
    // water. The other ids used here spell colour and grade (12 is fire 2), so 95 and 96 stay
    // clear of them and can have stones of their own.
    t.units.Add(fixture::Row(95, 3, 3, {1, 4, 2}));
    t.units.Add(fixture::Row(96, 1, 2, {1, 2, 0}));
    user = t.Field(0, 95, 0);
    // Slot 2 leaves slots 0 and 1 free, so the kind 25 case can show that the first free slot is
    // taken.
    oHand = t.Hand(0, 21, 2);
    oDeck = t.Deck(0, 12);
    oGrave = t.Grave(0, 11);
    // The two calls for column 0 stack the units: f1 stands in front at level 0 and f2 behind it
    // at level 1.
    f1 = t.Field(1, 11, 0);
    f2 = t.Field(1, 96, 0);
    g1 = t.Field(1, 21, 1);
    eHand = t.Hand(1, 41, 0);
    eBottom = t.Deck(1, 22);
    eTop = t.Deck(1, 42);
    eGrave = t.Grave(1, 31);
  }
  DuelBoard& b() { return t.board; }
  // E looks up a card of side 1 and O one of side 0. Both return references, so a prep can change
  // the card in place.
  UnitState& E(int card) { return t.Card(1, card); }
  UnitState& O(int card) { return t.Card(0, card); }
};

// An entry is read from the top: side from bit 60, area from bit 52, grade from 48, colour from
// 40, state from 32, repetitions from 16, pattern from 8 and the kind in the low byte. So
// 0x2017000100010007 is the other side's field, grade filter 7 (column fronts), state 1 (active),
// one repetition, pattern 0, kind 7.
TEST(DuelSkillTest, EveryEffectKind) {
  struct Case {
    const char* name;
    uint64_t code;
    // A usual repetition takes 0.5 s and the whole run adds 0.5 s at its end, so three repetitions
    // give 3 x 0.5 + 0.5 = 2.0. A move to the field takes 1.0 s instead of 0.5, and a run that did
    // nothing returns 0.
    float seconds;
    std::function<void(EffectBoard&)> check;
    // Changes the board before the snapshot is taken, so its changes do not count as the skill's.
    std::function<void(EffectBoard&)> prep = nullptr;
  };
  using S = UnitState;
  const std::vector<Case> cases = {
      {"1 fire attack", 0x2000000000010001, 1.0f, [](EffectBoard& e) { EXPECT_EQ(e.E(e.f1).State, S::STATE_DISABLED); }},
      {"2 grass attack x2", 0x2000000000020002, 1.5f,
       [](EffectBoard& e) {
         // The first hit disables g1 and the second destroys it, which empties its place and
         // appends it to the grave.
         EXPECT_EQ(e.b().FieldIds[1][1][0], -1);
         EXPECT_EQ(e.b().GraveIds[1], (std::vector<int>{e.eGrave, e.g1}));
       }},
      {"3 light attack, no light unit: the hand", 0x2000000000010003, 1.0f,
       [](EffectBoard& e) { EXPECT_EQ(e.b().GraveIds[1], (std::vector<int>{e.eGrave, e.eHand})); }},
      {"4 water attack x3: hand, then deck top, then deck", 0x2000000000030004, 2.0f,
       [](EffectBoard& e) {
         // With no water unit on the field the attack falls back to the hand, and once that is
         // empty it takes the deck from the top down.
         EXPECT_EQ(e.b().GraveIds[1], (std::vector<int>{e.eGrave, e.eHand, e.eTop, e.eBottom}));
       }},
      {"5 enemy hand and deck to the grave x2", 0x2060000000020005, 1.5f,
       [](EffectBoard& e) {
         // Area 6 is deck and hand together, and the deck is used first: two repetitions take its
         // two cards, top before bottom, and the hand card stays.
         EXPECT_EQ(e.b().GraveIds[1], (std::vector<int>{e.eGrave, e.eTop, e.eBottom}));
         EXPECT_EQ(e.b().HandIds[1][0], e.eHand);
       }},
      {"5 on the field does nothing", 0x2010000000010005, 0.0f, [](EffectBoard&) {}},
      {"6 own stones x2", 0x2000000000020006, 3.5f,
       [](EffectBoard& e) {
         // Each repetition hits once for each of the three stones, so 6 x 0.5 + 0.5 = 3.5 s. The
         // first round disables f1 and g1 and takes the hand card; the second sends f1, g1 and the
         // deck's top card to the grave, in that order.
         EXPECT_EQ(e.b().GraveIds[1], (std::vector<int>{e.eGrave, e.eHand, e.f1, e.g1, e.eTop}));
         // f2 stays active because both fire hits went to the unit in front of it.
         EXPECT_EQ(e.E(e.f2).State, S::STATE_ACTIVE);
       }},
      {"7 disable the first active front unit", 0x2017000100010007, 1.0f,
       [](EffectBoard& e) {
         EXPECT_EQ(e.E(e.f1).State, S::STATE_DISABLED);
         // Disabling a unit leaves its stones unsealed; the two conditions are kept apart.
         EXPECT_EQ(e.E(e.f1).AtkNerf, (std::array<bool, 3>{}));
       }},
      {"8 seal any, random wide (u mod 3 = 1: fire 1)", 0x2010000900010808, 1.0f,
       [](EffectBoard& e) { EXPECT_TRUE(e.E(e.f1).AtkNerf[0]); }},
      {"9 seal fire", 0x2010000500010009, 1.0f, [](EffectBoard& e) { EXPECT_TRUE(e.E(e.f1).AtkNerf[0]); }},
      {"10 seal grass, pattern 1", 0x201000060001010A, 1.0f,
       [](EffectBoard& e) {
         // f2 has an open grass stone too, at index 1, but on side 1 pattern 1 looks at column 1
         // before column 0, so g1 is chosen.
         EXPECT_TRUE(e.E(e.g1).AtkNerf[0]);
         EXPECT_FALSE(e.E(e.f2).AtkNerf[1]);
       }},
      {"11 seal light: no light stone, still 0.5 s", 0x201000000001000B, 1.0f,
       [](EffectBoard& e) { EXPECT_EQ(e.E(e.f1).AtkNerf, (std::array<bool, 3>{})); }},
      {"13 disable x2, pattern 4", 0x201000010002040D, 1.5f,
       [](EffectBoard& e) {
         // Pattern 4 takes the front units of both columns before the unit behind f1, so two
         // repetitions never reach f2.
         EXPECT_EQ(e.E(e.f1).State, S::STATE_DISABLED);
         EXPECT_EQ(e.E(e.g1).State, S::STATE_DISABLED);
         EXPECT_EQ(e.E(e.f2).State, S::STATE_ACTIVE);
       }},
      {"14 restore own disabled", 0x101000040001050E, 1.0f,
       [](EffectBoard& e) {
         // The user is the only own unit on the field, so it restores itself: a disabled user can
         // still run its skill here. The stone seals go along with the disabled state.
         EXPECT_EQ(e.O(e.user).State, S::STATE_ACTIVE);
         EXPECT_EQ(e.O(e.user).AtkNerf, (std::array<bool, 3>{}));
         EXPECT_FALSE(e.O(e.user).fSkillNerf);
       },
       [](EffectBoard& e) {
         e.O(e.user).State = S::STATE_DISABLED;
         e.O(e.user).AtkNerf = {true, false, true};
       }},
      {"15 unseal all own", 0x101000030001060F, 1.0f,
       [](EffectBoard& e) { EXPECT_EQ(e.O(e.user).AtkNerf, (std::array<bool, 3>{})); },
       [](EffectBoard& e) { e.O(e.user).AtkNerf = {true, false, true}; }},
      {"16 unseal fire only", 0x1010000A00010710, 1.0f,
       [](EffectBoard& e) { EXPECT_EQ(e.O(e.user).AtkNerf, (std::array<bool, 3>{false, true, false})); },
       [](EffectBoard& e) { e.O(e.user).AtkNerf = {true, true, false}; }},
      {"19 unseal water only", 0x1010000D00010013, 1.0f,
       [](EffectBoard& e) { EXPECT_EQ(e.O(e.user).AtkNerf, (std::array<bool, 3>{true, false, false})); },
       [](EffectBoard& e) { e.O(e.user).AtkNerf = {true, true, false}; }},
      {"20 nothing", 0x0000000000010014, 0.0f, [](EffectBoard&) {}},
      {"23 revive a grade 1 into a new column", 0x1081000000010017, 1.5f,
       [](EffectBoard& e) {
         // The user's column is light and the revived card is fire, so it cannot join column 0 and
         // opens column 1.
         EXPECT_EQ(e.b().FieldIds[0][1][0], e.oGrave);
         EXPECT_TRUE(e.b().GraveIds[0].empty());
       }},
      {"24 enemy hand to the grave, random con", 0x2040000000010918, 1.0f,
       [](EffectBoard& e) { EXPECT_EQ(e.b().HandIds[1][0], -1); }},
      {"25 own grave to the first free slot", 0x1080000000010019, 1.0f,
       [](EffectBoard& e) { EXPECT_EQ(e.b().HandIds[0][0], e.oGrave); }},
      {"25 with a full hand goes to the deck top", 0x1080000000010019, 1.0f,
       [](EffectBoard& e) { EXPECT_EQ(e.b().DeckIds[0].back(), e.oGrave); },
       [](EffectBoard& e) { e.b().HandIds[0] = {e.t.Add(0, 11), e.t.Add(0, 11), e.oHand}; }},
      {"26 enemy back unit to the deck top, active and unsealed", 0x201800000001001A, 1.0f,
       [](EffectBoard& e) {
         // Grade filter 8 keeps the last unit of each column, f2 and g1, and pattern 0 starts at
         // column 0 on side 1.
         EXPECT_EQ(e.b().DeckIds[1].back(), e.f2);
         EXPECT_EQ(e.E(e.f2).State, S::STATE_ACTIVE);
         EXPECT_EQ(e.E(e.f2).AtkNerf, (std::array<bool, 3>{}));
         // Going back to the deck clears the disabled state and the stone seals, but the seal on
         // the skill stays.
         EXPECT_TRUE(e.E(e.f2).fSkillNerf);
       },
       [](EffectBoard& e) {
         e.E(e.f2).State = S::STATE_DISABLED;
         e.E(e.f2).AtkNerf = {true, true, false};
         e.E(e.f2).fSkillNerf = true;
       }},
      {"27 first column from 0 to the deck bottom", 0x201012000001001B, 1.0f,
       [](EffectBoard& e) { EXPECT_EQ(e.b().DeckIds[1].front(), e.f1); }},
      {"28 random deck place (draw mod 2 = 0)", 0x201014000001001C, 1.0f,
       [](EffectBoard& e) { EXPECT_EQ(e.b().DeckIds[1], (std::vector<int>{e.f1, e.eBottom, e.eTop})); }},
      {"29 hit the lowest grade twice", 0x201500000002001D, 1.5f,
       [](EffectBoard& e) { EXPECT_EQ(e.b().GraveIds[1], (std::vector<int>{e.eGrave, e.f1})); }},
      {"29 on a hand card", 0x204000000001001D, 1.0f,
       [](EffectBoard& e) {
         // A hand card has no disabled step: a single hit marks it destroyed and sends it to the
         // grave, where a unit on the field needs two.
         EXPECT_EQ(e.b().GraveIds[1], (std::vector<int>{e.eGrave, e.eHand}));
         EXPECT_EQ(e.E(e.eHand).State, S::STATE_DESTROYED);
       }},
      {"30 nothing", 0x200000000001001E, 0.0f, [](EffectBoard&) {}},
      {"31 destroy the whole enemy field", 0x2010000000010A1F, 2.0f,
       [](EffectBoard& e) { EXPECT_EQ(e.b().GraveIds[1], (std::vector<int>{e.eGrave, e.g1, e.f2, e.f1})); }},
      {"31 on a grave card does nothing", 0x208000000001001F, 0.0f, [](EffectBoard&) {}},
      {"0 with filters does nothing", 0x2010000000010000, 0.0f, [](EffectBoard&) {}},
      {"order 11 skips the entry", 0x2010000000010B18, 0.0f, [](EffectBoard&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EffectBoard e;
    if (c.prep) c.prep(e);
    e.t.GiveSkill(0, e.user, {c.code});
    // Taken after prep and GiveSkill, so that what differs later is the work of the skill alone.
    const fixture::BoardBefore before(e.b());
    TouchedCards touched;
    e.b().MyDuelSkill.SetTouched(&touched);
    EXPECT_FLOAT_EQ(e.t.Execute(0, e.user), c.seconds);
    // The search memo drops its start board answers when a card is listed as touched. A change
    // missing from the list would leave it answering from the old board.
    fixture::ExpectTouchedCovers(before, e.b(), touched);
    c.check(e);
    // Every effect moves cards within their own side, so neither side may lose or double a card,
    // even in the cases that do nothing.
    EXPECT_TRUE(e.b().CardsConserved(0));
    EXPECT_TRUE(e.b().CardsConserved(1));
  }
}

// Kind 23 moves a card to the field, first from the hand and then from the grave. The first board
// shows the packing and a new column, the second a unit giving way to one of the same colour and
// grade.
TEST(DuelSkillTest, MoveToFieldPacksReplacesAndOpensColumns) {
  TestBoard t;
  const int user = t.Field(0, 31, 0);
  const int water = t.Field(0, 41, 3);
  const int card = t.Hand(0, 21, 0);  // grass has no column: opens column 2 after packing
  t.GiveSkill(0, user, {0x1040000000010017});
  EXPECT_FLOAT_EQ(t.Execute(0, user), 1.5f);
  // The gap at columns 1 and 2 is closed first, so water slides from 3 to 1 and the grass card
  // opens column 2. Without the packing it would have landed in column 1.
  EXPECT_EQ(t.board.FieldIds[0][1][0], water);
  EXPECT_EQ(t.board.FieldIds[0][2][0], card);

  TestBoard r;
  const int u2 = r.Field(0, 31, 0);
  const int old = r.Field(0, 12, 1, 1);  // a grade 2 without a unit in front of it
  const int next = r.Grave(0, 12);
  r.GiveSkill(0, u2, {0x1080000000010017});
  const fixture::BoardBefore before(r.board);
  TouchedCards touched;
  r.board.MyDuelSkill.SetTouched(&touched);
  EXPECT_FLOAT_EQ(r.Execute(0, u2), 1.5f);
  fixture::ExpectTouchedCovers(before, r.board, touched);
  // A grade 2 belongs at level 1, so the new card takes the place of the old one even though level
  // 0 is empty. The old unit goes to the grave that the new card has just left.
  EXPECT_EQ(r.board.FieldIds[0][1][1], next);
  EXPECT_EQ(r.board.GraveIds[0], std::vector<int>{old});
}

// A skill runs only if its type allows it, it is open and it is not sealed. Each row after the
// first breaks one of these conditions.
TEST(DuelSkillTest, UsabilityGatesLeaveTheBoardAlone) {
  struct Case {
    const char* name;
    int type;
    bool open;
    bool sealed;
    float seconds;
  };
  for (const Case& c : std::vector<Case>{{"usable", 3, true, false, 1.0f},
                                         {"type 0", 0, true, false, 0.0f},
                                         {"type 6", 6, true, false, 0.0f},
                                         {"not opened", 3, false, false, 0.0f},
                                         {"sealed", 3, true, true, 0.0f}}) {
    EffectBoard e;
    e.t.GiveSkill(0, e.user, {0x2040000000010018}, c.type);
    // Both flags are written after GiveSkill, so the row decides them whatever the fixture has
    // set.
    e.O(e.user).fSkillOpen = c.open;
    e.O(e.user).fSkillNerf = c.sealed;
    EXPECT_FLOAT_EQ(e.t.Execute(0, e.user), c.seconds) << c.name;
    // The enemy hand card must stay exactly when no time was used, which ties the returned seconds
    // to a real change.
    EXPECT_EQ(e.b().HandIds[1][0] == e.eHand, c.seconds == 0.0f) << c.name;
  }
}

// A cost entry on the own hand compared with 1: "<" bit 2, ">" bit 1, "=" bit 0.
TEST(DuelSkillTest, CostComparisonTable) {
  for (int bits = 0; bits < 8; ++bits) {
    for (int n = 0; n <= 2; ++n) {
      TestBoard t;
      const int user = t.Field(0, 11, 0);
      for (int k = 0; k < n; ++k) t.Hand(0, 21, k);
      // Bit 28 marks a cost entry, the comparison bits start at bit 25 and the number to compare
      // with at bit 20.
      const uint64_t cost = 0x1040000010000000ull | (uint64_t(bits) << 25) | (uint64_t(1) << 20);
      t.GiveSkill(0, user, {cost});
      // The set bits are alternatives: 5 means at most one card, 6 any number but one, 7 always
      // passes and 0 never does.
      const bool expected = ((bits & 4) && n < 1) || ((bits & 2) && n > 1) || ((bits & 1) && n == 1);
      EXPECT_EQ(t.board.IsSkillExe(0, user), expected) << "bits " << bits << " count " << n;
    }
  }
}

// Once the game is decided the run stops at its first cost entry.
TEST(DuelSkillTest, GameEndStopsAtTheFirstCostEntry) {
  TestBoard t;
  const int user = t.Field(0, 11, 0);
  const int target = t.Hand(1, 21, 0);  // the computer's only card
  const int other = t.Hand(0, 31, 1);
  // hand card of the enemy to its grave; an always-passing cost; own hand card to the grave
  t.GiveSkill(0, user, {0x2040000000010018, 0x2000150012000000, 0x1040000000010018});
  // The first entry empties the computer's side and decides the game, so only its 0.5 s and the
  // closing 0.5 s are counted. The cost would have passed: colour filter 21 drops every card, and
  // its count of 0 is compared for equality with 0.
  EXPECT_FLOAT_EQ(t.Execute(0, user), 1.0f);
  EXPECT_EQ(t.board.GraveIds[1], std::vector<int>{target});
  // The last entry would have sent this card to the grave, so finding it in its slot shows that
  // the run stopped at the cost.
  EXPECT_EQ(t.board.HandIds[0][1], other);
}

TEST(DuelSkillTest, SkillAttackTwin) {
  // Kind 1 twice against one active fire unit: disabled, then destroyed.
  TestBoard t;
  const int user = t.Field(0, 31, 0);
  const int fire = t.Field(1, 11, 0);
  t.GiveSkill(0, user, {0x2000000000020001});
  EXPECT_FLOAT_EQ(t.Execute(0, user), 1.5f);
  // The effect time leaves out the closing 0.5 s that Execute adds: 2 x 0.5 = 1.0 against 1.5.
  EXPECT_FLOAT_EQ(t.board.MyDuelSkill.GetEffectTime(), 1.0f);
  EXPECT_EQ(t.board.GraveIds[1], std::vector<int>{fire});

  // Kind 6, water stone sealed: fire hits only; the field right hits take 0.8 s each, with or
  // without animation, and a repetition that finds nothing ends nothing early.
  for (bool animate : {false, true}) {
    TestBoard k;
    fixture::Recorder rec;
    k.board.SetPresenter(&rec);
    k.units.Add(fixture::Row(97, 2, 2, {1, 4, 0}));
    const int u = k.Field(0, 97, 0);
    k.Card(0, u).AtkNerf[1] = true;
    // The only enemy card. With no fire unit to hit, the fire stone strikes this grass unit.
    const int grass = k.Field(1, 21, 0);
    k.GiveSkill(0, u, {0x2000000000030006});
    // Two repetitions hit at 0.8 s each and the third finds the enemy side empty and adds nothing,
    // which leaves only the closing 0.5 s.
    EXPECT_FLOAT_EQ(k.Execute(0, u, animate), 0.8f + 0.8f + 0.5f) << animate;
    EXPECT_EQ(k.board.GraveIds[1], std::vector<int>{grass});
    // Effects are reported only for an animated run. The assertion stops the test before the
    // indexing below could go past the end.
    ASSERT_EQ(rec.effects.size(), animate ? 2u : 0u);
    if (animate) {
      EXPECT_TRUE(rec.effects[0].lastStep);
      // Colour rows count from 0, so fire, colour 1, is row 0.
      EXPECT_EQ(rec.effects[0].colorRow, 0);  // the user's fire stone
      // An effect's delay is the time used by those before it, here one hit of 0.8 s.
      EXPECT_FLOAT_EQ(rec.effects[1].delay, 0.8f);
      EXPECT_EQ(rec.effects[1].repetition, 1);
    }
  }

  // Kind 6 without an open stone does nothing.
  TestBoard z;
  const int sealed = z.Field(0, 11, 0);
  z.Card(0, sealed).AtkNerf[0] = true;
  // An attack from an open stone would reach this hand card, so the zero below comes from the
  // sealed stone and not from a lack of targets.
  z.Hand(1, 21, 0);
  z.GiveSkill(0, sealed, {0x2000000000020006});
  EXPECT_FLOAT_EQ(z.Execute(0, sealed), 0.0f);
}

// Three effect entries play one after another; the board is the same with or without animation.
TEST(DuelSkillTest, AnimatedAndSimulatedRunsAgree) {
  // The enemy hand card to its grave, an active enemy unit disabled, and the own grave card to the
  // hand.
  const std::vector<uint64_t> codes = {0x2040000000010018, 0x201000010001000D, 0x1080000000010019};
  EffectBoard live, sim;
  fixture::Recorder rec;
  live.b().SetPresenter(&rec);
  live.t.GiveSkill(0, live.user, codes);
  sim.t.GiveSkill(0, sim.user, codes);
  EXPECT_FLOAT_EQ(live.t.Execute(0, live.user, true), 2.0f);
  EXPECT_FLOAT_EQ(sim.t.Execute(0, sim.user, false), 2.0f);
  EXPECT_EQ(live.b().DeckIds, sim.b().DeckIds);
  EXPECT_EQ(live.b().HandIds, sim.b().HandIds);
  EXPECT_EQ(live.b().GraveIds, sim.b().GraveIds);
  EXPECT_EQ(live.b().FieldIds, sim.b().FieldIds);
  ASSERT_EQ(rec.effects.size(), 3u);
  // Starts at 0, 0.5 and 1.0 s; with the last effect's 0.5 s and the closing 0.5 s this gives the
  // 2.0 s above.
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(rec.effects[i].delay, 0.5f * i);
  EXPECT_EQ(rec.effects[0].to, DuelArea::GRAVE);
  EXPECT_TRUE(rec.effects[1].disabled);
  EXPECT_EQ(rec.effects[2].to, DuelArea::HAND);
  // Slot 0 is the first free one, as the hand holds a card only in slot 2.
  EXPECT_EQ(rec.effects[2].toIndex, 0);
}

// A presenter reading the board during a skill finds it as the skill has left it so far.
TEST(DuelSkillTest, TheBoardIsLiveWhileTheSkillRuns) {
  struct Reader : DuelPresenter {
    DuelBoard* board = nullptr;
    std::vector<GraveTable> graves;
    std::vector<HandTable> hands;
    void OnSkillEffect(const SkillEffectEvent&) override {
      // The tables are copied at each event. Kept as pointers, all three entries would show the
      // final board.
      graves.push_back(board->GraveIds);
      hands.push_back(board->HandIds);
    }
  };
  EffectBoard live;
  Reader reader;
  reader.board = &live.b();
  live.b().SetPresenter(&reader);
  live.t.GiveSkill(0, live.user, {0x2040000000010018, 0x201000010001000D, 0x1080000000010019});
  const GraveTable before = live.b().GraveIds;
  live.t.Execute(0, live.user, true);
  ASSERT_EQ(reader.graves.size(), 3u);
  // The first effect has sent a card to a grave; the last has taken one into a hand.
  EXPECT_EQ(reader.graves[0][0].size() + reader.graves[0][1].size(), before[0].size() + before[1].size() + 1);
  // The last event already sees the final tables, so an effect is reported after its move is made.
  // The second event still sees the hand without the card that the third brings.
  EXPECT_EQ(reader.graves[2], live.b().GraveIds);
  EXPECT_EQ(reader.hands[2], live.b().HandIds);
  EXPECT_NE(reader.hands[1], reader.hands[2]);
}

// A stone colour outside 1..4 never becomes a colour row of the presentation.
TEST(DuelSkillTest, StoneColourZeroShowsNoParticles) {
  TestBoard t;
  fixture::Recorder rec;
  t.board.SetPresenter(&rec);
  t.units.Add(fixture::Row(98, 1, 1, {5, 0, 0}));
  const int user = t.Field(0, 98, 0);
  // Set on the card itself after it is placed, to give the stone a colour outside the four.
  t.Card(0, user).AtkColor[0] = 0;
  t.Hand(1, 21, 0);
  t.GiveSkill(0, user, {0x2000000000010001});
  EXPECT_FLOAT_EQ(t.Execute(0, user, true), 1.0f);
  ASSERT_EQ(rec.effects.size(), 1u);
  // -1 means no colour row. The attack still hits the hand card and takes its usual time.
  EXPECT_EQ(rec.effects[0].colorRow, -1);
}

}  // namespace

namespace {

// A card whose colour is none of the four never gets a fifth column: a summon is refused and a
// move to the field leaves it where it is.
TEST(DuelSkillTest, NoFifthColumn) {
  TestBoard t;
  t.units.Add(fixture::Row(99, 0, 1));
  // Units 11, 21, 31 and 41 open one column for each colour, which uses up all four.
  for (int c = 0; c < 4; ++c) t.Field(0, 10 * (c + 1) + 1, c);
  const int odd = t.Hand(0, 99, 0);
  // The user sits in the deck, so it takes no place on the full field.
  const int user = t.Deck(0, 31);
  EXPECT_EQ(DuelRules::IsSummonNormal(0, odd, t.board.Cards, t.board.FieldIds), -1);
  t.GiveSkill(0, user, {0x1040000000010017});  // an own hand card to the field
  // A move that finds no place counts as no effect, so not even the closing 0.5 s is added.
  EXPECT_FLOAT_EQ(t.Execute(0, user), 0.0f);
  EXPECT_EQ(t.board.HandIds[0][0], odd);
  EXPECT_TRUE(t.board.CardsConserved(0));
}

}  // namespace
