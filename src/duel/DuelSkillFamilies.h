#pragma once
// The particle effect of each skill family, chosen by the user's skill type: attack (six
// sparks converging on the target), seal, move, heal and revive, and the cost move that
// follows a card paid as a skill's cost. Each returns one action to run on the effect layer;
// its holders and emitters leave when it ends.
#include "engine/act/TimedAction.h"
#include "engine/base/Vec2.h"

class DuelBaseScene;

class DuelSkillFamilies {
 public:
  static constexpr float kEffectCentreY = 504;
  static constexpr float kHolderScale = 3;
  static constexpr int kAttackSparks = 6;
  static constexpr float kSparkReach = 0.75f;

  explicit DuelSkillFamilies(DuelBaseScene& scene) : scene_(scene) {}

  // By the user's skill type; every cost entry shows the cost move. inner may be null.
  engine::TimedAction* GetSkillEffect(int skillType, bool cost, engine::Vec2 from, engine::Vec2 to,
                                      engine::TimedAction* inner);
  engine::TimedAction* GetAttackEffectAction(engine::Vec2 point);
  engine::TimedAction* GetNerfEffectAction(engine::Vec2 point);
  engine::TimedAction* GetMoveEffectAction(engine::Vec2 from, engine::Vec2 to);
  engine::TimedAction* GetHealEffectAction(engine::Vec2 point);
  engine::TimedAction* GetReviveEffectAction(engine::Vec2 point);
  engine::TimedAction* GetCostMoveEffectAction(engine::Vec2 from, engine::Vec2 to, engine::TimedAction* inner);
  engine::Vec2 EffectCentre() const;

 private:
  engine::Node* holder(engine::Vec2 at, float scale);

  DuelBaseScene& scene_;
};
