#pragma once
// What the presentation needs from the rules, as plain events. The core has already changed
// the board when an event arrives; the presenter builds the animations (delays included) and
// runs the grave and deck callbacks at their ends. Without a presenter, or with animation
// off, nothing is reported.
#include <array>

#include "duel/core/DuelTypes.h"

// A card of the side's deck flies to a hand slot after delay, taking seconds.
struct DrawEvent {
  int side = 0;
  int card = -1;
  int slot = 0;
  float delay = 0;
  float seconds = 0;
};

// A hand card reached the field; a special summon sent replacedCard to the grave.
struct SummonEvent {
  int side = 0;
  int card = -1;
  int slot = 0;
  int column = 0;
  int level = 0;
  bool special = false;
  int replacedCard = -1;
};

// A field unit's place after packing: column of columnCount, display row 0..2. firstTime is
// set for a unit that has not shown the field look yet (summon flight, landing sound).
struct AlignEvent {
  int side = 0;
  int card = -1;
  int column = 0;
  int row = 0;
  int columnCount = 0;
  bool firstTime = false;
};

// One hit of an attack (attackerCard >= 0) or of a pass on the passing side (attackerCard
// -1: no particles, only the break). index/level give the place the card was hit in: field
// column and level, hand slot, or deck position.
struct HitEvent {
  int attackerSide = 0;
  int attackerCard = -1;
  int defenderSide = 0;
  int card = -1;
  DuelArea from = DuelArea::NONE;
  int index = 0;
  int level = 0;
  int step = 0;  // 1 field colour, 2 hand, 3 deck, 4 field right
  int stone = 0;
  int color = 0;  // the hit's colour id; anything outside 1..4 shows no particles
  float delay = 0;
  float flight = 0;
  bool destroyed = false;
  bool viaDeck = false;
};

// One applied effect of a skill, or one hit of a skill attack. delay is the skill's effect
// time before this effect, so that the effects of one skill play one after another.
struct SkillEffectEvent {
  int userSide = 0;
  int userCard = -1;
  int effectKind = 0;
  bool cost = false;
  int side = 0;
  int card = -1;
  DuelArea from = DuelArea::NONE;
  int index = 0;
  int level = 0;
  DuelArea to = DuelArea::NONE;  // NONE: the card stays where it is
  int toIndex = 0;
  int toLevel = 0;
  float delay = 0;
  float seconds = 0;
  bool disabled = false;
  bool destroyed = false;
  bool restored = false;
  int sealedStone = -1;
  std::array<bool, 3> unsealedStones{};
  bool skillUnsealed = false;
  int replacedCard = -1;  // a move to the field sent this unit to the grave
  bool attackHit = false;
  int repetition = 0;
  int stone = 0;
  int colorRow = -1;  // the user's stone colour - 1; outside 0..3 shows no particles
  bool lastStep = false;
};

class DuelPresenter {
 public:
  virtual ~DuelPresenter() = default;
  virtual void OnDraw(const DrawEvent&) {}
  virtual void OnSummon(const SummonEvent&) {}
  virtual void OnAlign(const AlignEvent&) {}
  virtual void OnHit(const HitEvent&) {}
  virtual void OnSkillEffect(const SkillEffectEvent&) {}
};
