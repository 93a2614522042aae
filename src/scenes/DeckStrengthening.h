#pragma once
// Synthesis, evolution and skill opening without their pictures: what each
// costs and gives, which target and materials allow it, the request texts,
// and what the page changes once the server has agreed. The target is the
// target box's unit, the materials the medals of the material box.
#include <vector>

#include "scenes/DeckBox.h"

class UnitData;

class DeckStrengthening {
 public:
  // The productions and results, by what was done.
  enum Kind : int { KIND_SYNTHESIS = 1, KIND_EVOLUTION = 2, KIND_SKILL = 3 };
  // A material opens the skill of a target of grade g when its group is 62 + g.
  static constexpr int kSkillGroupBeforeGrade1 = 62;
  static constexpr int kShownGaugeCap = 1000;

  explicit DeckStrengthening(const UnitData& units) : units_(&units) {}

  // The gauge the materials give.
  int gaugeSum(const std::vector<DeckMedal>& materials) const;
  // Coins: the gauge given times the target's price per point, truncated.
  int synthesisCost(const DeckMedal& target, const std::vector<DeckMedal>& materials) const;
  int evolutionCost(const DeckMedal& target) const;
  int skillCost(const DeckMedal& target) const;
  // The cost of a Kind.
  int cost(int kind, const DeckMedal& target, const std::vector<DeckMedal>& materials) const;
  // The gauge still missing after the materials, 0 to 1000.
  int gaugeLeft(const DeckMedal& target, const std::vector<DeckMedal>& materials) const;
  bool gaugeFull(const GameStatus::PlayerCardData& card) const;

  // Stones left to release.
  bool stoneLeft(const GameStatus::PlayerCardData& card) const;
  // The unit has a skill (an icon).
  bool hasSkill(const GameStatus::PlayerCardData& card) const;
  // A target with a full gauge and a stone still to release.
  bool mayEvolve(const DeckMedal& target) const;
  // A second copy of the target's unit with a full gauge and as many stones.
  bool evolvesWith(const DeckMedal& target, const DeckMedal& material) const;
  // A target whose skill exists, can be opened and is closed.
  bool mayOpenSkill(const DeckMedal& target) const;
  bool opensSkillWith(const DeckMedal& target, const DeckMedal& material) const;
  // The index of the last material that fits, -1 for none (or a target that cannot).
  int evolutionMaterial(const DeckMedal& target, const std::vector<DeckMedal>& materials) const;
  int skillMaterial(const DeckMedal& target, const std::vector<DeckMedal>& materials) const;

  // After the server agreed, the target and its owned unit change:
  // the gauge given, up to the maximum;
  void applySynthesis(GameStatus& game, DeckMedal& target, int sum) const;
  // one more stone and an empty gauge;
  void applyEvolution(GameStatus& game, DeckMedal& target) const;
  // the skill opened.
  void applySkillOpening(GameStatus& game, DeckMedal& target) const;
  // And the materials used go: from the owned units and the box.
  static void consume(GameStatus& game, std::vector<DeckMedal>& materials, uint64_t material);
  static void consumeAll(GameStatus& game, std::vector<DeckMedal>& materials);

 private:
  template <class Fits>
  static int lastFitting(const std::vector<DeckMedal>& materials, Fits fits);

  const UnitData* units_;
};
