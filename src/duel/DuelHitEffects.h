#pragma once
// The particles of an attack's hits: three emitters of the stone's colour fly from the
// attacker's stone to the hit card, three more burst there, each with its colour's launch
// and impact sounds; then the card breaks. The emitters come from pools built once per duel.
#include <array>
#include <vector>

#include "duel/core/DuelPresenter.h"
#include "engine/act/TimedAction.h"
#include "engine/base/RcPtr.h"
#include "ui/MoveParticlePool.h"

class DuelBaseScene;

class DuelHitEffects {
 public:
  static constexpr int COLORS = 4, LAYERS = 3;
  static constexpr const char* kAttackPools[COLORS] = {"fx_fire8", "fx_wind4", "fx_light4", "fx_water3"};
  static constexpr const char* kHitPools[COLORS] = {"hitFx_fire2", "hitFx_wind3", "hitFx_light2", "hitFx_water3"};
  static constexpr int kAttackEmitters = 9, kHitEmitters = 8;
  static constexpr float kImpactTime = 0.5f;
  using Pools = std::array<std::array<engine::RcPtr<MoveParticlePool>, LAYERS>, COLORS>;

  explicit DuelHitEffects(DuelBaseScene& scene) : scene_(scene) {}
  // The pools, once per duel.
  void Build();

  // One hit of an attack: the flight, the impact and the card's break.
  void SetAttackEffect(const HitEvent& e);
  // The flights and impacts of colour row 0..3 from start to target (an empty action for any
  // other row): launch sound, the three flights together, impact sound, the three bursts.
  engine::TimedAction* Particles(int row, engine::Vec2 start, engine::Vec2 target, float seconds,
                                 const std::vector<engine::Vec2>& via, float curve);
  // Where a hit's particles leave the attacker: the centre of the given stone, in the
  // effect layer's space.
  engine::Vec2 StoneCentre(int side, int card, int stone) const;

  MoveParticlePool* AttackParticlePool(int row, int k) const { return attack_[row][k].get(); }
  MoveParticlePool* HitParticlePool(int row, int k) const { return hit_[row][k].get(); }

  static int LaunchSound(int color);
  static int ImpactSound(int color);

 private:
  DuelBaseScene& scene_;
  Pools attack_;
  Pools hit_;
};
