/*
 * Turns one skill effect event into a timed sequence and runs it on the unit attack layer.
 * OnSkillEffect picks one builder by the event's kind, and each builder appends its actions to the
 * shared steps list. Targets and positions are read when the event arrives, while the lambdas run
 * later and so hold copies of the event's fields rather than the event. Sequences of several
 * events can run side by side; only each event's own delay sets them apart.
 */
#include "duel/DuelSkillEffects.h"

#include <cmath>

#include "duel/DuelBaseScene.h"
#include "duel/DuelFlights.h"
#include "duel/DuelPresentation.h"
#include "engine/act/Act.h"

namespace {

namespace act = engine::act;

// The range test leans on the order of the enum: a kind placed between EFFECT_NERF_ANY and
// EFFECT_NERF_WATER counts as a seal.
bool isSeal(int kind) {
  return kind == DuelSkill::EFFECT_DISABLE_FIELD || kind == DuelSkill::EFFECT_DISABLE ||
         (kind >= DuelSkill::EFFECT_NERF_ANY && kind <= DuelSkill::EFFECT_NERF_WATER);
}

bool isUnseal(int kind) { return kind >= DuelSkill::EFFECT_RESTORE && kind <= DuelSkill::EFFECT_HEAL_WATER; }

bool isMove(int kind) { return kind >= DuelSkill::EFFECT_MOVE_TO_FIELD && kind <= DuelSkill::EFFECT_MOVE_TO_DECK_RANDOM; }

}  // namespace

// attackHit is tested before the kinds, so an attack that hits is shown as one whatever its kind.
// moveToField adds its own delay because part of it must happen before the wait. A kind in no
// group is shown as a plain hit.
void DuelSkillEffects::OnSkillEffect(const SkillEffectEvent& e) {
  std::vector<engine::TimedAction*> steps;
  if (e.effectKind == DuelSkill::EFFECT_MOVE_TO_FIELD && !e.attackHit) {
    moveToField(e, steps);
  } else {
    steps.push_back(act::delay(e.delay));
    if (e.attackHit) {
      attackHit(e, steps);
    } else if (isSeal(e.effectKind)) {
      seal(e, steps);
    } else if (isUnseal(e.effectKind)) {
      unseal(e, steps);
    } else if (isMove(e.effectKind)) {
      move(e, steps);
    } else {
      hit(e, steps);
    }
  }
  scene_.getUnitAttackLayer()->run(act::sequence(steps));
}

// The returned call takes no time itself: it starts the family effect as a separate action on the
// layer, so the next step begins alongside the effect, not after it.
engine::TimedAction* DuelSkillEffects::family(const SkillEffectEvent& e, engine::Vec2 from, engine::Vec2 to,
                                              engine::TimedAction* inner) {
  const int skillType = scene_.getCard(e.userSide, e.userCard)->getSkillType();
  DuelSkillFamilies& families = scene_.presentation().families();
  const bool cost = e.cost;
  // Holds a reference until the call runs, since nothing else need own inner in between. A null
  // inner is allowed.
  engine::RcPtr<engine::TimedAction> keep(inner);
  // Built when it starts, so that its holders appear then.
  return act::call([&families, skillType, cost, from, to, keep, layer = scene_.getUnitAttackLayer()] {
    layer->run(families.GetSkillEffect(skillType, cost, from, to, keep.get()));
  });
}

// Deck and grave have one point per side; for other areas the card's own current position is used.
engine::Vec2 DuelSkillEffects::placeOf(DuelArea area, int side, int card) const {
  switch (area) {
    case DuelArea::DECK: return scene_.DeckPosition(side);
    case DuelArea::GRAVE: return scene_.GravePosition(side);
    default: return scene_.getCard(side, card)->position();
  }
}

void DuelSkillEffects::relock(Unit* unit, int side) {
  unit->ChangeAsleep();
  unit->SetLockAnimation(side == 1);
}

// The steps run in order, so a seal mark appears after the break action when the event has both. A
// negative sealedStone means no stone was sealed.
void DuelSkillEffects::seal(const SkillEffectEvent& e, std::vector<engine::TimedAction*>& steps) {
  Unit* unit = scene_.getCard(e.side, e.card);
  const engine::Vec2 p = unit->position();
  steps.push_back(family(e, p, p));
  if (e.disabled) steps.push_back(unit->GetBreakAction(scene_.getUnitAttackLayer(), p, false));
  const int stone = e.sealedStone;
  if (stone >= 0) {
    steps.push_back(act::call([unit, stone] {
      if (engine::Sprite* sign = unit->getAtkNerfSprite()[stone].get()) sign->setVisible(true);
    }));
  }
}

// Takes marks away but adds none: a mark stays only if it was showing and this event did not lift
// it. With marks {shown, shown, hidden} and only stone 0 unsealed, the result is {hidden, shown,
// hidden}.
void DuelSkillEffects::unseal(const SkillEffectEvent& e, std::vector<engine::TimedAction*>& steps) {
  Unit* unit = scene_.getCard(e.side, e.card);
  const engine::Vec2 p = unit->position();
  steps.push_back(family(e, p, p));
  const bool restored = e.restored, skill = e.skillUnsealed;
  const std::array<bool, 3> unsealed = e.unsealedStones;
  steps.push_back(act::call([unit, restored, skill, unsealed] {
    std::array<bool, 3> shown{};
    // Read when the step plays, so marks set by earlier steps count, and before SetNormalDraw, so
    // whatever that call does to the marks is overwritten below.
    for (int i = 0; i < 3; ++i) shown[i] = unit->getAtkNerfSprite()[i] && unit->getAtkNerfSprite()[i]->isVisible();
    const bool skillShown = unit->getSkillNerfSprite() && unit->getSkillNerfSprite()->isVisible();
    if (restored) {
      unit->SetNormalDraw();
      if (unit->getDefArmature()) unit->getDefArmature()->setVisible(unit->state().fAwake);
    }
    for (int i = 0; i < 3; ++i) {
      if (unit->getAtkNerfSprite()[i]) unit->getAtkNerfSprite()[i]->setVisible(shown[i] && !unsealed[i]);
    }
    if (unit->getSkillNerfSprite()) unit->getSkillNerfSprite()->setVisible(skillShown && !skill);
  }));
}

void DuelSkillEffects::hit(const SkillEffectEvent& e, std::vector<engine::TimedAction*>& steps) {
  DuelPresentation& show = scene_.presentation();
  const int side = e.side;
  const engine::Vec2 p = placeOf(e.from, e.side, e.card);
  steps.push_back(family(e, p, p));
  // The deck gauge is updated as the effect starts, before the break that sends the card to the
  // grave.
  if (e.from == DuelArea::DECK) steps.push_back(act::call([&show, side] { show.gauges().UnitOutDeck(side, false); }));
  steps.push_back(show.flights().BreakToGrave(side, e.card, e.destroyed));
}

// Particles fly from the attacker's stone to the target, and the target breaks once they have had
// time to arrive.
void DuelSkillEffects::attackHit(const SkillEffectEvent& e, std::vector<engine::TimedAction*>& steps) {
  DuelPresentation& show = scene_.presentation();
  const int def = e.side;
  const engine::Vec2 p = placeOf(e.from, e.side, e.card);
  const engine::Vec2 start = show.hits().StoneCentre(e.userSide, e.userCard, e.stone);
  // Stone and repetition of equal parity give +1, otherwise -1, and the factor is -1 for side 0
  // and +1 for side 1. Against side 1, stone 0 gives +1 on repetition 0 and -1 on repetition 1, so
  // repeats bend to alternate sides.
  const float curve = ((e.stone % 2 == e.repetition % 2) ? 1.0f : -1.0f) * (2 * def - 1);
  std::vector<engine::Vec2> via;
  // The last step's particles are given the defender's deck as a point on the way; otherwise the
  // list stays empty.
  if (e.lastStep) via.push_back(scene_.DeckPosition(def));
  const int row = e.colorRow;
  const float seconds = e.seconds;
  DuelHitEffects& hits = show.hits();
  // The emitters are taken from their pools when the hit starts, not when the skill runs.
  steps.push_back(act::call([&hits, row, start, p, seconds, via, curve, layer = scene_.getUnitAttackLayer()] {
    layer->run(hits.Particles(row, start, p, seconds, via, curve));
  }));
  // Running the particles from a call takes no time, so this wait is what holds the break back
  // until their flight is over.
  steps.push_back(act::delay(seconds));
  if (e.from == DuelArea::DECK) steps.push_back(act::call([&show, def] { show.gauges().UnitOutDeck(def, false); }));
  // A card hit outside the field is passed on as destroyed even when the event does not say so.
  steps.push_back(show.flights().BreakToGrave(def, e.card, e.destroyed || e.from != DuelArea::FIELD));
}

void DuelSkillEffects::move(const SkillEffectEvent& e, std::vector<engine::TimedAction*>& steps) {
  DuelPresentation& show = scene_.presentation();
  Unit* unit = scene_.getCard(e.side, e.card);
  const int side = e.side;
  const engine::Vec2 p = placeOf(e.from, e.side, e.card);
  const bool toGrave = e.to == DuelArea::GRAVE;
  const bool toHand = e.to == DuelArea::HAND;
  // A destination that is neither grave nor hand falls through to the deck.
  const engine::Vec2 to = toGrave ? scene_.GravePosition(side) : toHand ? scene_.HandPosition(side, e.toIndex)
                                                                        : scene_.DeckPosition(side);
  // Leaving and entering the deck both refresh the gauge through the same call.
  if (e.from == DuelArea::DECK || e.to == DuelArea::DECK) {
    steps.push_back(act::call([&show, side] { show.gauges().UnitOutDeck(side, false); }));
  }
  engine::TimedAction* path = act::moveTo(kMoveTime, to);
  if (toGrave && e.from == DuelArea::DECK) {
    const float half = scene_.getUnitAttackLayer()->contentSize().h / 2;
    // Bends 100 towards the layer's middle height, halfway across. With a middle of 480, a start
    // at y 200 bends at 300 and one at 700 bends at 600. The same point serves as both control
    // points.
    const engine::Vec2 bend{p.x + (to.x - p.x) / 2, std::trunc(p.y < half ? p.y + kArcHeight : p.y - kArcHeight)};
    path = act::bezierTo(kMoveTime, bend, bend, to);
  }
  // An earlier tagged move is stopped first, or it would go on pulling the unit off the new path.
  steps.push_back(act::call([unit, p, side, toHand] {
    unit->stopAllTagged(DuelFlights::MOVE_TAG);
    unit->setPosition(p);
    unit->SetDrawZOrder();
    if (toHand) DuelFlights::ShowInHand(unit, side);
  }));
  // The effect's holder and the unit each need their own action, hence the clone. GetSkillEffect
  // uses that copy only for the cost move. The family call ends at once, so the unit's half second
  // sets the length of this step.
  steps.push_back(act::together({family(e, p, to, path->clone()), act::onNode(unit, path)}));
  // The normal look and the lock come back first, then the hand look or hiding is applied on top.
  // The grave gauge changes only here, after the card has landed.
  steps.push_back(act::call([unit, side, toHand, toGrave, &show] {
    unit->SetNormalDraw();
    relock(unit, side);
    if (toHand) {
      DuelFlights::ShowInHand(unit, side);
    } else {
      unit->setVisible(false);
    }
    unit->SetDrawZOrder();
    if (toGrave) show.gauges().UnitInGrave(side);
  }));
}

// The replaced unit breaks at once; the card flies in from the effect centre after its turn.
void DuelSkillEffects::moveToField(const SkillEffectEvent& e, std::vector<engine::TimedAction*>& steps) {
  DuelPresentation& show = scene_.presentation();
  // Run directly instead of being added to steps, so it does not wait for e.delay. A negative
  // replacedCard means the place was empty.
  if (e.replacedCard >= 0) scene_.getUnitAttackLayer()->run(show.flights().BreakToGrave(e.side, e.replacedCard, true));
  Unit* unit = scene_.getCard(e.side, e.card);
  const int side = e.side;
  const engine::Vec2 centre = show.families().EffectCentre();
  steps.push_back(act::delay(e.delay));
  if (e.from == DuelArea::DECK) steps.push_back(act::call([&show, side] { show.gauges().UnitOutDeck(side, false); }));
  // The unit is placed half a second after the effect starts, because the family call takes no
  // time and the inner delay is kMoveTime.
  steps.push_back(act::together({family(e, centre, centre), act::sequence({act::delay(kMoveTime), act::call([unit, centre, side, &show] {
                                                                              unit->stopAllTagged(DuelFlights::MOVE_TAG);
                                                                              unit->ChangeAsleep();
                                                                              unit->setPosition(centre);
                                                                              unit->SetDrawZOrder();
                                                                              unit->SetUnitVisible(true, true, true, true, true);
                                                                              // Back and lock are hidden after SetUnitVisible, so
                                                                              // that its all-true call does not have the last word
                                                                              // on them.
                                                                              if (unit->getBackSprite()) unit->getBackSprite()->setVisible(false);
                                                                              if (unit->getLockArmature()) unit->getLockArmature()->setVisible(false);
                                                                              unit->setVisible(true);
                                                                              show.flights().AlignShown(side);
                                                                            })})}));
}
