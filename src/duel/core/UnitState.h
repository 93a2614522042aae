#pragma once
// The duel data of one card: everything the rules, the skill engine and the computer read
// and write. The on-screen card owns one; the computer's copies of the board copy these
// records and nothing else.
#include <array>
#include <cstddef>
#include <cstring>

#include "duel/core/DuelUnitRow.h"
#include "duel/core/SkillCode.h"

struct UnitState {
  enum E_STATE { STATE_DESTROYED = -1, STATE_DISABLED = 0, STATE_ACTIVE = 1 };
  enum E_COLOR { COLOR_FIRE = 1, COLOR_GRASS = 2, COLOR_LIGHT = 3, COLOR_WATER = 4 };
  enum E_SKILL_TYPE {
    SKILL_TYPE_NONE = 0,
    SKILL_TYPE_ATTACK = 1,
    SKILL_TYPE_NERF = 2,
    SKILL_TYPE_MOVE = 3,
    SKILL_TYPE_HEAL = 4,
    SKILL_TYPE_REVIVE = 5,
    SKILL_TYPE_UNUSABLE = 6,
  };

  // What a simulated action can change sits first, so that the computer's reset of its
  // copies restores it in one short copy (see Restore).
  int State = STATE_DESTROYED;
  std::array<bool, 3> AtkNerf{};
  bool fSkillNerf = false;

  int UnitSide = 0;
  int UnitId = 0;
  int TargetId = 0;
  int DefColor = 0;
  std::array<int, 3> AtkColor{-1, -1, -1};
  std::array<bool, 3> AtkOpen{};
  std::array<bool, 3> AtkOpenTemp{};
  int Grade = 0;
  int ReleaseGrade = 0;
  int SkillType = SKILL_TYPE_NONE;
  bool fSkillOpen = false;
  bool fSkillOpenTemp = false;
  bool fAwake = false;
  // Last: the entries are read only when the skill runs, the fields above at every rule step.
  SkillEntries SkillValue;

  // Fills a card from its master row: active, hand look, stones below the release grade
  // released, skill entries decoded for the side.
  static UnitState Make(const DuelUnitRow& row, int side, int releaseGrade, bool skillOpen);

  // Active with at least one released, coloured, unsealed stone.
  bool IsAttack() const;
  // Released, coloured, unsealed stones (the computer's k).
  int OpenStoneCount() const {
    int k = 0;
    for (int i = 0; i < ReleaseGrade && i < 3; ++i) k += (AtkColor[i] > 0 && !AtkNerf[i]) ? 1 : 0;
    return k;
  }
  bool operator==(const UnitState& o) const;
  bool operator!=(const UnitState& o) const { return !(*this == o); }

  // Takes back the fields a simulated action may have changed.
  void Restore(const UnitState& live);
};

// State, AtkNerf and fSkillNerf lie together at the start, so they are copied as one block.
constexpr size_t UNIT_SIMULATED_BYTES = offsetof(UnitState, UnitSide);
static_assert(UNIT_SIMULATED_BYTES == sizeof(int) + 4 * sizeof(bool), "the simulated fields lie first");

inline void UnitState::Restore(const UnitState& live) {
  std::memcpy(static_cast<void*>(this), &live, UNIT_SIMULATED_BYTES);
}

