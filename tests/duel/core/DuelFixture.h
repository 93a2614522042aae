#pragma once
// Small boards for the duel core's tests: a unit table of plain units (id = colour x 10 +
// grade, stones of the unit's colour) plus the rows a test adds, and a board whose cards are
// placed by hand.
#include <cstdint>
#include <string>
#include <vector>

#include "duel/core/DuelBoard.h"
#include "duel/core/DuelPresenter.h"
#include "duel/core/DuelUtils.h"
#include "duel/core/MtUniformSource.h"
#include "duel/core/TouchedCards.h"

namespace fixture {

// An unpacked skill entry, field by field in code order.
inline _SKILL_VALUE Entry(int side, int rel, int area, int grade, int color, int state, int cost = 0, int bits = 0,
                          int value = 0, int repeat = 0, int order = 0, int kind = 0) {
  const std::array<int, 12> f = {side, rel, area, grade, color, state, cost, bits, value, repeat, order, kind};
  std::array<int16_t, 12> v{};
  for (int i = 0; i < 12; ++i) v[i] = static_cast<int16_t>(f[i]);
  _SKILL_VALUE e;
  e.targetSide = v[0];
  e.targetRelation = v[1];
  e.areaMask = v[2];
  e.gradeFilter = v[3];
  e.colorFilter = v[4];
  e.stateFilter = v[5];
  e.fCost = v[6];
  e.compareBits = v[7];
  e.compareValue = v[8];
  e.repeatCount = v[9];
  e.orderPattern = v[10];
  e.effectKind = v[11];
  return e;
}

inline DuelUnitRow Row(int id, int color, int grade, std::array<int, 3> stones = {0, 0, 0}, int icon = 0,
                       std::array<uint64_t, 8> codes = {}, int group = 0) {
  DuelUnitRow r;
  r.id = id;
  r.colorId = color;
  r.grade = grade;
  r.attackColorId = stones[0] == 0 ? std::array<int, 3>{color, color, color} : stones;
  r.skillIconId = icon;
  r.skillCode = codes;
  r.targetGroupId = group;
  return r;
}

inline DuelUnitTable PlainUnits() {
  DuelUnitTable t;
  for (int color = 1; color <= 4; ++color) {
    for (int grade = 1; grade <= 3; ++grade) t.Add(Row(color * 10 + grade, color, grade));
  }
  return t;
}

// How many draws the duel stream has given since the standard seeds (it draws one more).
inline int DrawsTaken() {
  const uint32_t next = DuelUtils::GetInstance()->GetRandom();
  DuelUtils::DestroyInstance();
  int n = 0;
  while (DuelUtils::GetInstance()->GetRandom() != next && n < 1000000) ++n;
  return n;
}

// The board's cards and containers before a step, to compare with what the step reported.
struct BoardBefore {
  explicit BoardBefore(const DuelBoard& b)
      : cards(b.Cards), deck(b.DeckIds), hand(b.HandIds), grave(b.GraveIds), field(b.FieldIds) {}
  CardTable cards;
  DeckTable deck;
  HandTable hand;
  GraveTable grave;
  FieldTable field;
};

// The computer takes back and re-scores only the cards its simulations report as touched:
// every card whose state or seals changed, or that entered or left a field, must be among them,
// and every container that changed must be reported as one a card moved into or out of.
inline void ExpectTouchedCovers(const BoardBefore& before, const DuelBoard& after, const TouchedCards& touched) {
  const auto places = [](const FieldTable& field, int side, int card) {
    int n = 0;
    for (const FieldColumn& column : field[side]) {
      for (int c : column) n += c == card ? 1 : 0;
    }
    return n;
  };
  for (int s = 0; s < SIDE_COUNT; ++s) {
    for (size_t i = 0; i < before.cards[s].size(); ++i) {
      const int card = static_cast<int>(i);
      const UnitState& a = before.cards[s][i];
      const UnitState& b = after.Cards[s][i];
      const bool changed = a.State != b.State || a.AtkNerf != b.AtkNerf || a.fSkillNerf != b.fSkillNerf ||
                           places(before.field, s, card) != places(after.FieldIds, s, card);
      bool listed = false;
      for (const auto& [ts, tc] : touched.Cards()) listed = listed || (ts == s && tc == card);
      EXPECT_TRUE(!changed || listed) << "side " << s << " card " << card << " changed unreported";
    }
    EXPECT_TRUE(before.deck[s] == after.DeckIds[s] || touched.Moved(s, DuelArea::DECK)) << "side " << s;
    EXPECT_TRUE(before.hand[s] == after.HandIds[s] || touched.Moved(s, DuelArea::HAND)) << "side " << s;
    EXPECT_TRUE(before.grave[s] == after.GraveIds[s] || touched.Moved(s, DuelArea::GRAVE)) << "side " << s;
    EXPECT_TRUE(before.field[s] == after.FieldIds[s] || touched.Moved(s, DuelArea::FIELD)) << "side " << s;
    EXPECT_TRUE(touched.ListsMoved(s) == (touched.Moved(s, DuelArea::DECK) || touched.Moved(s, DuelArea::HAND) ||
                                          touched.Moved(s, DuelArea::GRAVE)));
  }
}

// Records what the rules hand the presentation.
struct Recorder : DuelPresenter {
  std::vector<DrawEvent> draws;
  std::vector<SummonEvent> summons;
  std::vector<AlignEvent> aligns;
  std::vector<HitEvent> hits;
  std::vector<SkillEffectEvent> effects;
  void OnDraw(const DrawEvent& e) override { draws.push_back(e); }
  void OnSummon(const SummonEvent& e) override { summons.push_back(e); }
  void OnAlign(const AlignEvent& e) override { aligns.push_back(e); }
  void OnHit(const HitEvent& e) override { hits.push_back(e); }
  void OnSkillEffect(const SkillEffectEvent& e) override { effects.push_back(e); }
};

// A board built card by card; DuelUtils starts from the standard seeds.
struct TestBoard {
  DuelUnitTable units = PlainUnits();
  MtUniformSource shuffle{1};
  DuelBoard board{units, shuffle, [] { return 0u; }};

  TestBoard() {
    DuelUtils::DestroyInstance();
    board.HandIds = {{{-1, -1, -1}, {-1, -1, -1}}};
    for (auto& side : board.FieldIds) {
      for (auto& column : side) column.fill(-1);
    }
  }
  ~TestBoard() { DuelUtils::DestroyInstance(); }

  // A new card of the side, in no container yet; its card index.
  int Add(int side, int unitId, int release = 3, bool skillOpen = true) {
    board.Cards[side].push_back(UnitState::Make(units.Find(unitId), side, release, skillOpen));
    board.DeckMax[side] = static_cast<int>(board.Cards[side].size());
    board.MyDuelSkill.setDeckMax(board.DeckMax);
    return board.DeckMax[side] - 1;
  }
  int Field(int side, int unitId, int column, int level = -1) {
    const int card = Add(side, unitId);
    board.FieldIds[side][column][level < 0 ? board.Cards[side][card].Grade - 1 : level] = card;
    return card;
  }
  int Hand(int side, int unitId, int slot) {
    const int card = Add(side, unitId);
    board.HandIds[side][slot] = card;
    return card;
  }
  int Deck(int side, int unitId) {
    const int card = Add(side, unitId);
    board.DeckIds[side].push_back(card);
    return card;
  }
  int Grave(int side, int unitId) {
    const int card = Add(side, unitId);
    board.GraveIds[side].push_back(card);
    return card;
  }
  UnitState& Card(int side, int card) { return board.Cards[side][card]; }

  // Gives a card a skill of the given codes (written from its own side's point of view).
  void GiveSkill(int side, int card, const std::vector<uint64_t>& codes, int type = 1) {
    UnitState& u = Card(side, card);
    u.SkillValue.clear();
    for (uint64_t code : codes) u.SkillValue.push_back(SkillCode::Decode(code, side));
    u.SkillType = type;
    u.fSkillOpen = true;
  }
  float Execute(int side, int card, bool animate = false) {
    return board.MyDuelSkill.Execute(side, card, animate, board.Cards, board.DeckIds, board.HandIds, board.GraveIds,
                                     board.FieldIds);
  }
};

}  // namespace fixture
