/*
 * Builds the particle effects shown for skills, with GetSkillEffect choosing one by cost flag and
 * skill type. Each effect hangs its emitters on plain holder nodes, then moves and scales the
 * holders so that the emitters go along. Holders join the effect layer while the action is being
 * built, not when it runs, so build an effect only when it is due and do run the result: its last
 * steps are what remove the holders.
 */
#include "duel/DuelSkillFamilies.h"

#include <cmath>

#include "duel/DuelBaseScene.h"
#include "engine/act/Act.h"
#include "engine/base/Rng.h"
#include "engine/stage/Stage.h"
#include "ui/MoveParticle.h"
#include "ui/ParticleReset.h"
#include "ui/SoundManager.h"

namespace {

namespace act = engine::act;

constexpr double kPi = 3.14159265358979323846;
constexpr double kSpark = 0.25, kStep = 0.5;

engine::TimedAction* sound(int effect) {
  return act::call([effect] { SoundManager::GetInstance()->PlaySE(effect); });
}

// A fresh emitter of a family's file on the holder; a missing file shows nothing.
engine::TimedAction* emitter(engine::Node* holder, const char* name, float seconds) {
  MoveParticle* particle = MoveParticle::create(std::string("skill_plist/skill_effect_") + name + ".plist");
  // An action of no length stands in for the emitter, so callers can put the result into a
  // sequence or group without a null test.
  if (!particle) return act::delay(0);
  // Both points are zero and the mode is MOVE_NONE: the emitter stays at the holder's origin and
  // all motion comes from the holder.
  particle->Setting(seconds, {0, 0}, {0, 0}, {}, MoveParticle::MOVE_NONE, false, 0);
  holder->add(particle);
  return act::onNode(particle, ParticleReset::create());
}

engine::TimedAction* removeHolder(engine::Node* holder) {
  // The reference keeps the holder valid until this step, even if the layer has been cleared
  // meanwhile.
  return act::call([holder = engine::RcPtr<engine::Node>(holder)] {
    holder->clearChildren();
    holder->detach();
  });
}

}  // namespace

engine::Vec2 DuelSkillFamilies::EffectCentre() const {
  return {scene_.getUnitAttackLayer()->contentSize().w / 2, kEffectCentreY};
}

engine::Node* DuelSkillFamilies::holder(engine::Vec2 at, float scale) {
  engine::Node* node = engine::Node::create();
  node->setPosition(at);
  node->setScale(scale);
  scene_.getUnitAttackLayer()->add(node);
  return node;
}

// Attack, nerf, heal and revive play at one point and take it from from. inner reaches only the
// cost move, which is also the fallback for other skill types.
engine::TimedAction* DuelSkillFamilies::GetSkillEffect(int skillType, bool cost, engine::Vec2 from, engine::Vec2 to,
                                                       engine::TimedAction* inner) {
  if (cost) return GetCostMoveEffectAction(from, to, inner);
  switch (skillType) {
    case UnitState::SKILL_TYPE_ATTACK: return GetAttackEffectAction(from);
    case UnitState::SKILL_TYPE_NERF: return GetNerfEffectAction(from);
    case UnitState::SKILL_TYPE_MOVE: return GetMoveEffectAction(from, to);
    case UnitState::SKILL_TYPE_HEAL: return GetHealEffectAction(from);
    case UnitState::SKILL_TYPE_REVIVE: return GetReviveEffectAction(from);
    default: return GetCostMoveEffectAction(from, to, inner);
  }
}

engine::TimedAction* DuelSkillFamilies::GetAttackEffectAction(engine::Vec2 point) {
  engine::Layer* layer = scene_.getUnitAttackLayer();
  const engine::Vec2 c{layer->contentSize().w / 2, layer->contentSize().h / 2};
  const engine::Size2 visible = engine::Stage::instance().view().visibleSize();
  std::vector<engine::TimedAction*> sparks;
  std::vector<engine::Node*> holders;
  for (int i = 0; i < kAttackSparks; ++i) {
    // Each spark gets its own 60 degree sector and a random place in it: spark 2 with a draw of
    // 0.5 starts at 150 degrees.
    const double a = (i + engine::Rng::presentation().rand01()) * kPi / 3;
    // The starts lie on an ellipse of 0.75 of the visible size. The larger of sine and cosine is
    // at least 0.707, which gives 0.53 or more against a half screen of 0.5, so on a layer centred
    // in the view the sparks start outside it.
    const engine::Vec2 at{c.x + kSparkReach * visible.w * float(std::cos(a)), c.y + kSparkReach * visible.h * float(std::sin(a))};
    engine::Node* spark = holder(at, kHolderScale);
    const engine::Vec2 way = at - point;
    // way points from the target back to the spark. A start straight to the right gives -90, one
    // straight above gives -180.
    spark->setRotation(-float(std::atan2(way.y, way.x) * 180 / kPi) - 90);
    sparks.push_back(act::sequence({act::together({emitter(spark, "01_01a", kSpark), emitter(spark, "01_01b", kSpark)}),
                                    act::onNode(spark, act::together({act::moveTo(kSpark, point), act::scaleTo(kSpark, 1)}))}));
    holders.push_back(spark);
  }
  // Made together with the sparks but empty until its emitters start after their flight. All
  // holders stay until the final wait is over.
  engine::Node* burst = holder(point, 1);
  holders.push_back(burst);
  std::vector<engine::TimedAction*> steps = {sound(SoundManager::SE_SKILL_ATTACK), act::together(sparks),
                                             sound(SoundManager::SE_SKILL_ATTACK),
                                             act::together({emitter(burst, "01_02a", kStep), emitter(burst, "01_02b", kStep)}),
                                             act::delay(kStep)};
  for (engine::Node* h : holders) steps.push_back(removeHolder(h));
  return act::sequence(steps);
}

// Moving takes 0.5 s and the wait 0.8 s, which together fill the 1.3 s given to the emitters.
engine::TimedAction* DuelSkillFamilies::GetNerfEffectAction(engine::Vec2 point) {
  engine::Node* h = holder(EffectCentre(), kHolderScale);
  constexpr float kSealTime = 1.3f;
  return act::sequence({sound(SoundManager::SE_SKILL_NERF),
                        act::together({emitter(h, "02_02a", kSealTime), emitter(h, "02_02b", kSealTime)}),
                        act::onNode(h, act::together({act::scaleTo(kStep, 1), act::moveTo(kStep, point)})),
                        act::delay(kSealTime - kStep), removeHolder(h)});
}

// Goes straight at kStep, the same half second as DuelSkillEffects::kMoveTime, so effect and card
// keep pace. Change the two together.
engine::TimedAction* DuelSkillFamilies::GetMoveEffectAction(engine::Vec2 from, engine::Vec2 to) {
  engine::Node* h = holder(from, 1);
  return act::sequence({sound(SoundManager::SE_SKILL_MOVE), emitter(h, "03_01b", kStep),
                        act::onNode(h, act::moveTo(kStep, to)), removeHolder(h)});
}

// One holder carries the first pair of emitters to the target, then starts the second pair there.
// The 1.5 s wait outlasts the 1 s given to that pair.
engine::TimedAction* DuelSkillFamilies::GetHealEffectAction(engine::Vec2 point) {
  engine::Node* h = holder(EffectCentre(), kHolderScale);
  constexpr double kHealHold = 1.5;
  return act::sequence({act::together({emitter(h, "04_01a", kStep), emitter(h, "04_01b", kStep)}),
                        act::onNode(h, act::together({act::scaleTo(kStep, 1), act::moveTo(kStep, point)})),
                        act::together({emitter(h, "04_02a", 1), emitter(h, "04_02b", 1)}), act::delay(kHealHold),
                        removeHolder(h)});
}

engine::TimedAction* DuelSkillFamilies::GetReviveEffectAction(engine::Vec2 point) {
  engine::Node* h = holder(point, kHolderScale);
  return act::sequence({act::together({emitter(h, "05_01a", 1), emitter(h, "05_01b", 1)}),
                        act::onNode(h, act::scaleTo(1, 1)), removeHolder(h)});
}

// With inner the holder follows the same path as the card, bend included, and inner's length
// decides when the holder goes. Without it the holder moves straight for half a second.
engine::TimedAction* DuelSkillFamilies::GetCostMoveEffectAction(engine::Vec2 from, engine::Vec2 to,
                                                                engine::TimedAction* inner) {
  engine::Node* h = holder(from, 1);
  return act::sequence({act::together({emitter(h, "03_03a", kStep), emitter(h, "03_03b", kStep)}),
                        act::onNode(h, inner ? inner : act::moveTo(kStep, to)), removeHolder(h)});
}
