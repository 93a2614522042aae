#pragma once
// Cards on their way: the draw from the deck to a hand slot, the release and summon flight
// onto the field with the landing sound, the 0.5 s alignment moves, and the breaks of the
// cards a pass or a special summon sends to the grave.
#include "duel/core/DuelPresenter.h"
#include "engine/act/TimedAction.h"

class DuelBaseScene;
class Unit;

class DuelFlights {
 public:
  static constexpr int MOVE_TAG = 42;
  static constexpr float kMoveTime = 0.5f;
  static constexpr double kMoveEaseRate = 2;
  static constexpr float kDrawStartScale = 0.75f, kDrawSwell = 1.5f;
  static constexpr double kDrawSwellTime = 0.25;
  static constexpr float kDrawArc = 100;
  // A destroyed card's break lasts this long before it lies in the grave.
  static constexpr double kBreakTime = 1.0;

  explicit DuelFlights(DuelBaseScene& scene) : scene_(scene) {}

  void OnDraw(const DrawEvent& e);
  void OnSummon(const SummonEvent& e);
  void OnAlign(const AlignEvent& e);
  // Every field unit of the side to its place on the board as it stands now.
  void AlignShown(int side);
  // A hit the acting side takes from its own pass.
  void OnPassHit(const HitEvent& e);

  // The break of a hit card towards its side's grave; the grave callback when it arrives.
  engine::TimedAction* BreakToGrave(int side, int card, bool destroyed);
  // Where a card of the side now shows: face up for the player, its back for the computer.
  static void ShowInHand(Unit* unit, int side);
  static int LandingSound(int color);

 private:
  DuelBaseScene& scene_;
};
