#include <gtest/gtest.h>

#include "DuelFixture.h"
#include "duel/core/DuelRules.h"

namespace {

using fixture::TestBoard;

constexpr int FIRE1 = 11, FIRE2 = 12, FIRE3 = 13, GRASS1 = 21, GRASS2 = 22, WATER3 = 43;

// One table over grade x column state x normal/special; the normal check packs even when it
// refuses.
TEST(DuelRulesTest, SummonColumnTable) {
  struct Case {
    const char* name;
    std::vector<std::array<int, 3>> columns;  // unit ids per column and level, 0 empty
    int grade;
    int normal;
    int special;
  };
  const std::vector<Case> cases = {
      {"empty field, grade 1", {}, 1, 0, -1},
      {"empty field, grade 2", {}, 2, -1, -1},
      {"other colour only", {{GRASS1, 0, 0}}, 1, 1, -1},
      {"other colour only, grade 3", {{GRASS1, 0, 0}}, 3, -1, -1},
      {"front taken", {{FIRE1, 0, 0}}, 1, -1, 0},
      {"front taken, grade 2", {{FIRE1, 0, 0}}, 2, 0, -1},
      {"front taken, grade 3", {{FIRE1, 0, 0}}, 3, -1, -1},
      {"two levels, grade 3", {{FIRE1, FIRE2, 0}}, 3, 0, -1},
      {"two levels, grade 2", {{FIRE1, FIRE2, 0}}, 2, -1, 0},
      {"full column, grade 3", {{FIRE1, FIRE2, FIRE3}}, 3, -1, 0},
      {"fire behind grass", {{GRASS1, 0, 0}, {FIRE1, 0, 0}}, 2, 1, -1},
      {"packed first", {{0, 0, 0}, {0, 0, 0}, {GRASS1, 0, 0}, {FIRE1, FIRE2, 0}}, 3, 1, -1},
      {"packed even when refused", {{0, 0, 0}, {0, 0, 0}, {GRASS1, 0, 0}, {FIRE1, 0, 0}}, 1, -1, 3},
  };
  for (const Case& c : cases) {
    TestBoard t;
    for (size_t col = 0; col < c.columns.size(); ++col) {
      for (int l = 0; l < 3; ++l) {
        if (c.columns[col][l]) t.Field(0, c.columns[col][l], static_cast<int>(col), l);
      }
    }
    const int card = t.Hand(0, 10 + c.grade, 0);
    // The special check reads the field as it stands, so ask it before the packing.
    EXPECT_EQ(DuelRules::IsSummonAddress(0, card, t.board.Cards, t.board.FieldIds), c.special) << c.name;
    EXPECT_EQ(DuelRules::IsSummonNormal(0, card, t.board.Cards, t.board.FieldIds), c.normal) << c.name;
    if (c.columns.size() == 4) {
      EXPECT_GE(t.board.FieldIds[0][0][0], 0) << c.name;
      EXPECT_GE(t.board.FieldIds[0][1][0], 0) << c.name;
      EXPECT_LT(t.board.FieldIds[0][3][0], 0) << c.name;
    }
  }
}

// Only a card's first arrival on the field counts as one; a card that left it arrives anew.
TEST(DuelRulesTest, TheBoardRecordsWhichCardsShowTheFieldLook) {
  TestBoard t;
  fixture::Recorder rec;
  t.board.SetPresenter(&rec);
  const int card = t.Hand(0, FIRE1, 0);
  const int attacker = t.Field(1, FIRE2, 0);
  t.Card(1, attacker).fAwake = true;
  ASSERT_TRUE(t.board.SummonUnit(0, card, false));
  ASSERT_EQ(rec.aligns.size(), 1u);
  EXPECT_TRUE(rec.aligns[0].firstTime);
  EXPECT_TRUE(t.Card(0, card).fAwake);
  t.board.AlignmentFieldCards(0);
  ASSERT_EQ(rec.aligns.size(), 2u);
  EXPECT_FALSE(rec.aligns[1].firstTime);
  // Two fire hits destroy it; it is back in the hand look in the grave.
  t.board.Attack(1, attacker);
  EXPECT_EQ(t.board.GraveIds[0], std::vector<int>{card});
  EXPECT_FALSE(t.Card(0, card).fAwake);
  EXPECT_TRUE(t.Card(1, attacker).fAwake);
}

TEST(DuelRulesTest, SummonsPlaceReplaceAndAlign) {
  TestBoard t;
  fixture::Recorder rec;
  t.board.SetPresenter(&rec);
  const int grass = t.Field(0, GRASS1, 2);
  const int fire = t.Field(0, FIRE1, 3);
  t.Card(0, fire).fAwake = true;
  const int card = t.Hand(0, FIRE1, 1);
  const int high = t.Hand(0, FIRE2, 2);
  EXPECT_FALSE(t.board.SummonUnit(0, card, false));
  EXPECT_EQ(t.board.HandIds[0][1], card);
  ASSERT_TRUE(t.board.SummonUnit(0, card, true));
  EXPECT_EQ(t.board.FieldIds[0][1][0], card);
  EXPECT_EQ(t.board.FieldIds[0][0][0], grass);
  EXPECT_EQ(t.board.GraveIds[0], std::vector<int>{fire});
  EXPECT_EQ(t.board.HandIds[0][1], -1);
  ASSERT_TRUE(t.board.SummonUnit(0, high, false));
  EXPECT_EQ(t.board.FieldIds[0][1][1], high);
  ASSERT_EQ(rec.summons.size(), 2u);
  EXPECT_EQ(rec.summons[0].replacedCard, fire);
  EXPECT_TRUE(rec.summons[0].special);
  // After the second summon: two columns; levels 1 and 0 take rows 2 and 1.
  ASSERT_GE(rec.aligns.size(), 3u);
  const AlignEvent& last = rec.aligns.back();
  EXPECT_EQ(last.card, high);
  EXPECT_EQ(last.row, 2);
  EXPECT_EQ(last.columnCount, 2);
  EXPECT_TRUE(last.firstTime);
}

TEST(DuelRulesTest, DisplayRowsPushOccupiedLevelsBack) {
  TestBoard t;
  t.Field(0, FIRE1, 0);
  EXPECT_EQ(DuelRules::DisplayRows(0, t.board.FieldIds), (std::array<int, 3>{2, -1, -1}));
  t.Field(0, FIRE3, 0);
  EXPECT_EQ(DuelRules::DisplayRows(0, t.board.FieldIds), (std::array<int, 3>{1, -1, 2}));
  t.Field(0, FIRE2, 0);
  EXPECT_EQ(DuelRules::DisplayRows(0, t.board.FieldIds), (std::array<int, 3>{0, 1, 2}));
}

// Fire, fire, water against one active fire unit: disabled, then destroyed; the water hit takes
// a hand card in the seeded order (first draws 2, 0, 0, 2, 0, 1 mod 3: slots 1, 2, 0), or the
// deck top when the hand is empty. With presentation the hit times carry delay and flight.
TEST(DuelRulesTest, AttackFixture) {
  struct Case {
    const char* name;
    bool hand;
    bool animate;
    float seconds;
  };
  for (const Case& c : std::vector<Case>{{"hand", true, false, 1.5f},
                                         {"hand, animated", true, true, 3.75f},
                                         {"deck fallback", false, false, 1.5f}}) {
    TestBoard t;
    t.units.Add(fixture::Row(90, 1, 3, {1, 1, 4}));
    const int attacker = t.Field(0, 90, 0);
    const int target = t.Field(1, FIRE1, 0);
    const int slot0 = c.hand ? t.Hand(1, GRASS1, 0) : -1;
    const int slot2 = c.hand ? t.Hand(1, GRASS1, 2) : -1;
    const int top = t.Deck(1, GRASS2);
    const fixture::BoardBefore before(t.board);
    TouchedCards touched;
    t.board.Rules.SetTouched(&touched);
    const float s = t.board.Rules.Attack(0, attacker, c.animate, t.board.Cards, t.board.DeckIds, t.board.HandIds,
                                         t.board.GraveIds, t.board.FieldIds);
    EXPECT_FLOAT_EQ(s, c.seconds) << c.name;
    fixture::ExpectTouchedCovers(before, t.board, touched);
    EXPECT_EQ(touched.Cards().size(), 2u) << c.name;
    EXPECT_EQ(t.board.FieldIds[1][0][0], -1) << c.name;
    EXPECT_EQ(t.Card(1, target).State, UnitState::STATE_DESTROYED) << c.name;
    const std::vector<int> grave = {target, c.hand ? slot2 : top};
    EXPECT_EQ(t.board.GraveIds[1], grave) << c.name;
    if (c.hand) {
      EXPECT_EQ(t.board.HandIds[1][0], slot0) << c.name;
      EXPECT_EQ(t.board.DeckIds[1].size(), 1u) << c.name;
    }
  }
}

TEST(DuelRulesTest, FieldRightTakesRemainingHitsAndHitsMayFindNothing) {
  TestBoard t;
  fixture::Recorder rec;
  t.board.SetPresenter(&rec);
  const int attacker = t.Field(0, WATER3, 0);
  const int front = t.Field(1, GRASS1, 1);
  const int back = t.Field(1, GRASS2, 1);
  t.Field(1, FIRE1, 0);
  EXPECT_FLOAT_EQ(t.board.Attack(0, attacker), 1.3f + 1.55f + 1.8f);
  EXPECT_EQ(t.board.GraveIds[1], std::vector<int>{back});
  EXPECT_EQ(t.Card(1, front).State, UnitState::STATE_DISABLED);
  ASSERT_EQ(rec.hits.size(), 3u);
  EXPECT_FLOAT_EQ(rec.hits[2].delay, 0.5f);
  EXPECT_FLOAT_EQ(rec.hits[2].flight, 0.8f);
  EXPECT_EQ(rec.hits[2].step, 4);
  EXPECT_EQ(rec.hits[2].card, front);
  EXPECT_TRUE(rec.hits[1].destroyed);

  // Hits on the player's side start without delay; the third finds nothing left.
  TestBoard rev;
  const int cpu = rev.Field(1, WATER3, 0);
  rev.Field(0, GRASS2, 0, 0);
  EXPECT_FLOAT_EQ(rev.board.Attack(1, cpu), 2 * (0.8f + 0.5f));

  // Two hits, no field, one hand card, no deck: the second hit lands nowhere.
  TestBoard u;
  u.units.Add(fixture::Row(91, 4, 2));
  const int two = u.Field(0, 91, 0);
  const int only = u.Hand(1, FIRE1, 2);
  EXPECT_FLOAT_EQ(u.board.Rules.Attack(0, two, false, u.board.Cards, u.board.DeckIds, u.board.HandIds,
                                       u.board.GraveIds, u.board.FieldIds),
                  0.5f);
  EXPECT_EQ(u.board.GraveIds[1], std::vector<int>{only});
}

TEST(DuelRulesTest, AttackRefusedWithoutActiveUnitOrOpenStone) {
  TestBoard t;
  const int a = t.Field(0, FIRE2, 0);
  t.Field(1, FIRE1, 0);
  t.Card(0, a).AtkNerf = {true, true, false};
  EXPECT_FLOAT_EQ(t.board.Attack(0, a), -1.0f);
  t.Card(0, a).AtkNerf = {};
  t.Card(0, a).State = UnitState::STATE_DISABLED;
  EXPECT_FLOAT_EQ(t.board.Attack(0, a), -1.0f);
  EXPECT_EQ(t.board.GraveIds[1].size(), 0u);
}

// A pass hurts the passing side: its field right, else a random hand card, else its deck top.
TEST(DuelRulesTest, PassOrderAndGuard) {
  TestBoard t;
  const int front = t.Field(0, FIRE1, 0);
  const int back = t.Field(0, FIRE2, 0);
  const int hand = t.Hand(0, GRASS1, 0);
  const int top = t.Deck(0, GRASS2);
  const std::vector<int> order = {back, back, front, front, hand, top};
  std::vector<int> grave;
  for (size_t i = 0; i < order.size(); ++i) {
    t.board.fEndTurn = false;
    EXPECT_TRUE(t.board.RequestPass());
    EXPECT_FLOAT_EQ(t.board.WaitTime, 0.5f);
    EXPECT_TRUE(t.board.fEndTurn);
    if (i % 2 == 1 || i >= 4) grave.push_back(order[i]);
    EXPECT_EQ(t.board.GraveIds[0], grave) << i;
  }
  EXPECT_FALSE(t.board.RequestPass());  // the turn has ended
  t.board.fEndTurn = false;
  t.board.fAttack = true;
  EXPECT_FALSE(t.board.RequestPass());  // an attack has started
  EXPECT_EQ(t.board.GraveIds[0].size(), order.size() - 2);
}

TEST(DuelRulesTest, DrawFillsEmptySlotsFromTheTop) {
  TestBoard t;
  fixture::Recorder rec;
  t.board.SetPresenter(&rec);
  const int a = t.Deck(0, FIRE1);
  const int b = t.Deck(0, FIRE2);
  const int c = t.Deck(0, FIRE3);
  t.board.HandIds[0][1] = t.Add(0, GRASS1);
  EXPECT_EQ(t.board.DrawCards(0, 3, 0.5f), 2);
  EXPECT_EQ(t.board.HandIds[0][0], c);
  EXPECT_EQ(t.board.HandIds[0][2], b);
  EXPECT_EQ(t.board.DeckIds[0], std::vector<int>{a});
  ASSERT_EQ(rec.draws.size(), 2u);
  EXPECT_FLOAT_EQ(rec.draws[1].delay, 0.5f);
  EXPECT_EQ(rec.draws[1].slot, 2);
}

TEST(DuelRulesTest, BothGravesFullMeansThePlayerLost) {
  TestBoard t;
  t.Grave(0, FIRE1);
  t.Grave(1, FIRE1);
  EXPECT_EQ(t.board.IsGameEnd(), -1);
  t.Add(0, FIRE1);
  EXPECT_EQ(t.board.IsGameEnd(), 1);
  t.Add(1, FIRE1);
  EXPECT_EQ(t.board.IsGameEnd(), 0);
}

}  // namespace
