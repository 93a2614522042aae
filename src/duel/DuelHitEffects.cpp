/*
 * Plays a hit of an attack as one sequence on the scene's layer: the delay, the flight and burst
 * of the particles with their sounds, then the card's break. Event colours count from 1 and pool
 * rows from 0, so colour 3 uses row 2. Build must run before the first hit, as the emitters are
 * popped from its pools. The break and its grave callback come from DuelFlights, and the deck pile
 * is updated through the gauges.
 */
#include "duel/DuelHitEffects.h"

#include "duel/DuelBaseScene.h"
#include "duel/DuelFlights.h"
#include "duel/DuelPresentation.h"
#include "engine/act/Act.h"
#include "engine/base/Log.h"
#include "ui/ParticleReset.h"
#include "ui/SoundManager.h"

namespace {

namespace act = engine::act;

void playSE(int effect) {
  // Negative stands for no sound, which is what the lookups below give for a colour outside 1 to
  // 4.
  if (effect >= 0) SoundManager::GetInstance()->PlaySE(effect);
}

}  // namespace

int DuelHitEffects::LaunchSound(int color) {
  static constexpr int sounds[COLORS] = {SoundManager::SE_ATTACK_FIRE, SoundManager::SE_ATTACK_GRASS,
                                         SoundManager::SE_ATTACK_LIGHT, SoundManager::SE_ATTACK_WATER};
  return color >= 1 && color <= COLORS ? sounds[color - 1] : -1;
}

int DuelHitEffects::ImpactSound(int color) {
  static constexpr int sounds[COLORS] = {SoundManager::SE_HIT_FIRE, SoundManager::SE_HIT_GRASS,
                                         SoundManager::SE_HIT_LIGHT, SoundManager::SE_HIT_WATER};
  return color >= 1 && color <= COLORS ? sounds[color - 1] : -1;
}

void DuelHitEffects::Build() {
  // The first pool stands for the whole set, so a second call keeps the pools there are.
  if (attack_[0][0]) return;
  for (int row = 0; row < COLORS; ++row) {
    for (int k = 0; k < LAYERS; ++k) {
      const std::string file = engine::strf("/particle_texture%d.plist", k + 1);
      attack_[row][k] = MoveParticlePool::create(kAttackPools[row] + file, kAttackEmitters);
      hit_[row][k] = MoveParticlePool::create(kHitPools[row] + file, kHitEmitters);
    }
  }
}

engine::Vec2 DuelHitEffects::StoneCentre(int side, int card, int stone) const {
  Unit* unit = scene_.getCard(side, card);
  engine::Node* layer = scene_.getUnitAttackLayer();
  engine::Sprite* sprite = stone >= 0 && stone < 3 ? unit->getAtkSprite()[stone].get() : nullptr;
  // For a stone outside 0 to 2, or one without a sprite, the unit's own position serves. It is in
  // the parent's space, hence the way through the parent.
  if (!sprite) return layer->toLocal(unit->parent()->toWorld(unit->position()));
  const engine::Size2 size = sprite->contentSize();
  return layer->toLocal(sprite->toWorld({size.w / 2, size.h / 2}));
}

// An empty pool, or a missing file, leaves its emitter out; the others still play.
engine::TimedAction* DuelHitEffects::Particles(int row, engine::Vec2 start, engine::Vec2 target, float seconds,
                                               const std::vector<engine::Vec2>& via, float curve) {
  // An unknown colour must not hold up the sequence: the card still breaks, only without
  // particles.
  if (row < 0 || row >= COLORS) return act::delay(0);
  engine::Layer* layer = scene_.getUnitAttackLayer();
  std::vector<engine::TimedAction*> flights, bursts;
  for (int k = 0; k < LAYERS; ++k) {
    // Emitters are popped and added while the action is being built, even if the hit is delayed,
    // so they are stopped until their ParticleReset comes up in the sequence.
    if (MoveParticle* flight = attack_[row][k]->pop()) {
      flight->Setting(seconds, start, target, via, MoveParticle::MOVE_CURVE, true, curve);
      flight->stop();
      // Depths 3, 2, 1 put the first texture on top.
      layer->add(flight, LAYERS - k);
      std::vector<engine::TimedAction*> run = {act::onNode(flight, ParticleReset::create())};
      if (engine::TimedAction* move = flight->GetMoveAction()) run.push_back(move);
      flights.push_back(act::sequence(run));
    }
    if (MoveParticle* burst = hit_[row][k]->pop()) {
      burst->Setting(kImpactTime, target, target, {}, MoveParticle::MOVE_NONE, false, 0);
      burst->stop();
      layer->add(burst, LAYERS - k);
      bursts.push_back(act::onNode(burst, ParticleReset::create()));
    }
  }
  // Keeps the group at least as long as the flight, so the impact sound does not come early when
  // no emitter was to be had.
  flights.push_back(act::delay(seconds));
  const int color = row + 1;
  return act::sequence({act::call([color] { playSE(LaunchSound(color)); }), act::together(flights),
                        act::call([color] { playSE(ImpactSound(color)); }), act::together(bursts)});
}

void DuelHitEffects::SetAttackEffect(const HitEvent& e) {
  DuelPresentation& show = scene_.presentation();
  const int def = e.defenderSide;
  const engine::Vec2 start = StoneCentre(e.attackerSide, e.attackerCard, e.stone);
  const engine::Vec2 target = scene_.getCard(def, e.card)->position();
  // Even and odd stones bend to opposite sides, mirrored when side 0 defends: stone 1 against side
  // 0 gives +1.
  float curve = e.stone % 2 == 0 ? 1.0f : -1.0f;
  if (def == 0) curve = -curve;
  std::vector<engine::Vec2> via;
  if (e.viaDeck) via.push_back(scene_.DeckPosition(def));
  const bool toGrave = e.destroyed || e.from != DuelArea::FIELD;
  std::vector<engine::TimedAction*> steps = {
      act::delay(e.delay), Particles(e.color - 1, start, target, e.flight, via, curve)};
  if (e.from == DuelArea::DECK) steps.push_back(act::call([&show, def] { show.gauges().UnitOutDeck(def, false); }));
  steps.push_back(show.flights().BreakToGrave(def, e.card, toGrave));
  scene_.get_Layer()->run(act::sequence(steps));
}
