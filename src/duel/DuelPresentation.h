#pragma once
// The duel scene's side of the core's presenter events: every rule and skill step the board
// reports becomes the animation, the sound and the gauge change a player sees and hears.
// It also holds the scene's other presentation pieces, each a topic of its own.
#include "duel/DuelControlArrows.h"
#include "duel/DuelCutins.h"
#include "duel/DuelFlights.h"
#include "duel/DuelGauges.h"
#include "duel/DuelHitEffects.h"
#include "duel/DuelSkillEffects.h"
#include "duel/DuelSkillFamilies.h"
#include "duel/DuelStartEndAnims.h"
#include "duel/core/DuelPresenter.h"

class DuelBaseScene;

class DuelPresentation : public DuelPresenter {
 public:
  explicit DuelPresentation(DuelBaseScene& scene);
  // Builds what the leaders' colours decide again (set-up and every retry).
  void Build();

  void OnDraw(const DrawEvent& e) override { flights_.OnDraw(e); }
  void OnSummon(const SummonEvent& e) override { flights_.OnSummon(e); }
  void OnAlign(const AlignEvent& e) override { flights_.OnAlign(e); }
  void OnHit(const HitEvent& e) override;
  void OnSkillEffect(const SkillEffectEvent& e) override { skills_.OnSkillEffect(e); }

  DuelGauges& gauges() { return gauges_; }
  DuelCutins& cutins() { return cutins_; }
  DuelStartEndAnims& startEnd() { return startEnd_; }
  DuelControlArrows& arrows() { return arrows_; }
  DuelFlights& flights() { return flights_; }
  DuelHitEffects& hits() { return hits_; }
  DuelSkillFamilies& families() { return families_; }

 private:
  DuelGauges gauges_;
  DuelCutins cutins_;
  DuelStartEndAnims startEnd_;
  DuelControlArrows arrows_;
  DuelFlights flights_;
  DuelHitEffects hits_;
  DuelSkillFamilies families_;
  DuelSkillEffects skills_;
};
