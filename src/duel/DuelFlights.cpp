/*
 * Turns the duel's draw, summon, alignment and pass events into timed actions that run on the
 * card's unit or on the unit layer. Draws and alignments carry MOVE_TAG on the unit, so a new one
 * can stop the one before it, and a break to the grave stops it too. Callbacks inside the
 * sequences tell the gauges when a card leaves the deck or lies in the grave, so the gauges change
 * in step with the picture and not when the event comes in.
 */
#include "duel/DuelFlights.h"

#include "duel/DuelBaseScene.h"
#include "duel/DuelPresentation.h"
#include "engine/act/Act.h"
#include "ui/SoundManager.h"

namespace {

namespace act = engine::act;

void playSE(int effect) { SoundManager::GetInstance()->PlaySE(effect); }

}  // namespace

int DuelFlights::LandingSound(int color) {
  switch (color) {
    case UnitState::COLOR_FIRE: return SoundManager::SE_SUMMON_FIRE;
    case UnitState::COLOR_GRASS: return SoundManager::SE_SUMMON_GRASS;
    case UnitState::COLOR_LIGHT: return SoundManager::SE_SUMMON_LIGHT;
    case UnitState::COLOR_WATER: return SoundManager::SE_SUMMON_WATER;
    default: return -1;
  }
}

void DuelFlights::ShowInHand(Unit* unit, int side) {
  const bool faceDown = side == 1;
  unit->SetUnitVisible(true, !faceDown, true, true, false);
  if (engine::Sprite* back = unit->getBackSprite()) back->setVisible(faceDown);
  unit->setVisible(true);
}

void DuelFlights::OnDraw(const DrawEvent& e) {
  Unit* unit = scene_.getCard(e.side, e.card);
  const engine::Vec2 deck = scene_.DeckPosition(e.side);
  const engine::Vec2 slot = scene_.HandPosition(e.side, e.slot);
  // Serves as both control points of the curve. A deck at (500, 200) and a slot at (300, 80) give
  // (400, 300) for side 0 and (400, 100) for side 1.
  const engine::Vec2 bend{(deck.x + slot.x) / 2, e.side == 0 ? deck.y + kDrawArc : deck.y - kDrawArc};
  DuelPresentation& show = scene_.presentation();
  const int side = e.side;
  unit->stopAllTagged(MOVE_TAG);
  engine::TimedAction* flight = act::sequence({
      act::delay(e.delay),
      act::call([unit, side, deck, &show] {
        // These steps wait for the event's delay, so until then the card keeps its old place and
        // look and the pile its old size.
        show.gauges().UnitOutDeck(side, true);
        playSE(SoundManager::SE_DRAW);
        unit->ChangeAsleep();
        unit->SetDrawZOrder();
        unit->setPosition(deck);
        unit->setScale(kDrawStartScale);
        ShowInHand(unit, side);
      }),
      act::together({act::bezierTo(e.seconds, bend, bend, slot),
                     act::sequence({act::scaleTo(kDrawSwellTime, kDrawSwell), act::scaleTo(kDrawSwellTime, 1)})}),
  });
  flight->setTag(MOVE_TAG);
  unit->run(flight);
}

void DuelFlights::OnSummon(const SummonEvent& e) {
  Unit* unit = scene_.getCard(e.side, e.card);
  unit->SetFieldZOrder();
  unit->SetUnitVisible(true, true, true, true, unit->state().fAwake);
  if (engine::Sprite* back = unit->getBackSprite()) back->setVisible(false);
  unit->setVisible(true);
  unit->PlayReleaseAction(scene_.getUnitLayer());
  // A negative replacedCard means that no card made room for this one.
  if (e.replacedCard >= 0) scene_.getUnitLayer()->run(BreakToGrave(e.side, e.replacedCard, true));
}

// A unit already in the field look only slides; one arriving flies in and lands.
void DuelFlights::OnAlign(const AlignEvent& e) {
  Unit* unit = scene_.getCard(e.side, e.card);
  const engine::Vec2 place = scene_.FieldPosition(e.side, e.column, e.row, e.columnCount);
  const bool arriving = e.firstTime || !unit->state().fAwake;
  // A unit on its place is left alone unless it still has to arrive. An arriving one with a tagged
  // move is left to that move, so its flight does not start twice.
  if (unit->position() == place && (!arriving || unit->findTagged(MOVE_TAG))) return;
  unit->stopAllTagged(MOVE_TAG);
  // A draw stopped halfway can leave the unit at another scale, up to 1.5.
  unit->setScale(1);
  if (!arriving) {
    engine::TimedAction* slide = act::easeInOut(act::moveTo(kMoveTime, place), kMoveEaseRate);
    slide->setTag(MOVE_TAG);
    unit->run(slide);
    return;
  }
  const int landing = LandingSound(unit->getDefColor());
  engine::TimedAction* summon = act::sequence({unit->GetSummonAction(scene_.getUnitLayer(), place, kMoveTime, MOVE_TAG),
                                               act::call([landing] {
                                                 if (landing >= 0) playSE(landing);
                                               })});
  summon->setTag(MOVE_TAG);
  unit->run(summon);
}

void DuelFlights::AlignShown(int side) {
  const DuelBoard& b = scene_.board();
  const int columns = DuelRules::OccupiedColumns(side, b.FieldIds);
  const auto rows = DuelRules::DisplayRows(side, b.FieldIds);
  for (int c = 0; c < COLUMN_COUNT; ++c) {
    for (int l = 0; l < LEVEL_COUNT; ++l) {
      const int card = b.FieldIds[side][c][l];
      // With firstTime false, awake units slide and the others still fly in.
      if (card >= 0) OnAlign({side, card, c, rows[l], columns, false});
    }
  }
}

void DuelFlights::OnPassHit(const HitEvent& e) {
  DuelPresentation& show = scene_.presentation();
  const int side = e.defenderSide;
  std::vector<engine::TimedAction*> steps;
  if (e.from == DuelArea::DECK) steps.push_back(act::call([&show, side] { show.gauges().UnitOutDeck(side, false); }));
  // A field card that survives gets the plain break. A card hit in the deck goes the grave's way
  // even when destroyed is false.
  steps.push_back(BreakToGrave(side, e.card, e.destroyed || e.from != DuelArea::FIELD));
  scene_.getUnitLayer()->run(act::sequence(steps));
}

// Returns the action without running it. For a destroyed card the break is made when the sequence
// gets there and runs on the layer by itself, so the delay is what holds the grave callback back
// until the break is over.
engine::TimedAction* DuelFlights::BreakToGrave(int side, int card, bool destroyed) {
  Unit* unit = scene_.getCard(side, card);
  engine::Layer* layer = scene_.getUnitLayer();
  const engine::Vec2 grave = scene_.GravePosition(side);
  if (!destroyed) return unit->GetBreakAction(layer, grave, false);
  DuelPresentation& show = scene_.presentation();
  return act::sequence({act::call([unit, layer, grave] {
                          unit->stopAllTagged(MOVE_TAG);
                          layer->run(unit->GetBreakAction(layer, grave, true));
                        }),
                        act::delay(kBreakTime), act::call([&show, side] { show.gauges().UnitInGrave(side); })});
}
