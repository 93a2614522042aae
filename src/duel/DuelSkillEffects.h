#pragma once
// What each applied effect of a skill shows, one after another at the skill's effect times:
// the family effect, then the target's break, seal marks, or move to its new place, with
// the life and deck gauges following the cards that reach the grave or leave the deck.
#include <vector>

#include "duel/core/DuelPresenter.h"
#include "engine/act/TimedAction.h"
#include "engine/base/Vec2.h"

class DuelBaseScene;
class Unit;

class DuelSkillEffects {
 public:
  static constexpr float kMoveTime = 0.5f;
  static constexpr float kArcHeight = 100;

  explicit DuelSkillEffects(DuelBaseScene& scene) : scene_(scene) {}

  void OnSkillEffect(const SkillEffectEvent& e);

 private:
  engine::TimedAction* family(const SkillEffectEvent& e, engine::Vec2 from, engine::Vec2 to,
                              engine::TimedAction* inner = nullptr);
  engine::Vec2 placeOf(DuelArea area, int side, int card) const;
  void seal(const SkillEffectEvent& e, std::vector<engine::TimedAction*>& steps);
  void unseal(const SkillEffectEvent& e, std::vector<engine::TimedAction*>& steps);
  void hit(const SkillEffectEvent& e, std::vector<engine::TimedAction*>& steps);
  void attackHit(const SkillEffectEvent& e, std::vector<engine::TimedAction*>& steps);
  void move(const SkillEffectEvent& e, std::vector<engine::TimedAction*>& steps);
  void moveToField(const SkillEffectEvent& e, std::vector<engine::TimedAction*>& steps);
  // Back in the hand look, locked again (turned for the computer).
  static void relock(Unit* unit, int side);

  DuelBaseScene& scene_;
};
