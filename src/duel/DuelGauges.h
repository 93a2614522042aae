#pragma once
// Each side's life gauge, turn clock, deck pile, grave light, side frames and end particle.
// The life gauge cracks one step per sixth of the starting deck that reached the grave and
// breaks at the last step; the clock's start movement gates the turn's end.
#include <array>
#include <string>

#include "duel/core/DuelTypes.h"
#include "engine/act/TimedAction.h"
#include "engine/base/RcPtr.h"
#include "engine/nodes/Sprite.h"
#include "ui/ExtendArmature.h"
#include "ui/MoveParticle.h"

class DuelBaseScene;

class DuelGauges {
 public:
  static constexpr const char* kArmatureFiles[] = {
      "deck_grave_anim/hakaba_ani2/hakaba_ani2.ExportJson",  "deck_grave_anim/tefuda_ani/tefuda_ani.ExportJson",
      "life_animation/main_hp_01/main_hp_01.ExportJson",     "life_animation/main_hp_02/main_hp_02.ExportJson",
      "life_animation/main_hp_03/main_hp_03.ExportJson",     "life_animation/main_hp_04/main_hp_04.ExportJson"};
  static constexpr int LIFE_STEPS = 6;
  static constexpr int LIFE_END_FRAME = 300;
  static constexpr int FLASH_TAG = 0;
  static constexpr double kGreyFlash = 0.25;
  static constexpr double kDeckScaleTime = 0.5;
  static constexpr float kClockLoopSpeed = 0.5f;
  static constexpr engine::Rgb kGrey{128, 128, 128};
  static constexpr int Z_FRAME = 1, Z_GAUGE = 4, Z_END_PARTICLE = 6;

  explicit DuelGauges(DuelBaseScene& scene) : scene_(scene) {}
  // Made afresh for the leaders' colours (set-up and every retry).
  void Build();

  // The first draw: both gauges flash, then wait on their crack movement.
  void FlashLife();
  // A card reached the side's grave.
  void UnitInGrave(int side);
  void ChangeLifeAnim(int side);
  // Cards left the side's deck; a draw also lights the pile.
  void UnitOutDeck(int side, bool draw);
  // The acting side's clock: the start movement, then the slow loop; the turn may end from
  // the start movement's end on.
  void StartClock(int side);
  void StopClock(int side);
  // The losing side's gauge fades out (1 s).
  engine::TimedAction* FadeOutLife(int side);

  int LifeAnimMax(int side) const { return lifeStep_[side]; }
  ExtendArmature* LifeArmature(int side) const { return life_[side].get(); }
  ExtendArmature* TimeArmature(int side) const { return clock_[side].get(); }
  ExtendArmature* DeckArmature(int side) const { return deck_[side].get(); }
  ExtendArmature* GraveArmature(int side) const { return grave_[side].get(); }
  engine::Sprite* RightFrameSpr(int side) const { return rightFrame_[side].get(); }
  engine::Sprite* LeftFrameSpr(int side) const { return leftFrame_[side].get(); }
  MoveParticle* EndParticle(int side) const { return endParticle_[side].get(); }

  // Art names of a leader colour; colours outside 1..4 show fire's art.
  static int ArtColor(int color) { return color >= 1 && color <= 4 ? color : 1; }

 private:
  void clear();
  void buildSide(int side);
  void buildLife(int side, engine::Vec2 at);
  void buildClock(int side, engine::Vec2 at);
  void buildPiles(int side);
  void lifeMovement(int side, engine::RigMovementEvent type, const std::string& movement);
  void lifeFrameEvent(int side, const std::string& event, int frame);
  std::string lifeName(int side, const char* movement) const;

  DuelBaseScene& scene_;
  std::array<engine::RcPtr<ExtendArmature>, SIDE_COUNT> life_;
  std::array<engine::RcPtr<ExtendArmature>, SIDE_COUNT> clock_;
  std::array<engine::RcPtr<ExtendArmature>, SIDE_COUNT> deck_;
  std::array<engine::RcPtr<ExtendArmature>, SIDE_COUNT> grave_;
  std::array<engine::RcPtr<engine::Sprite>, SIDE_COUNT> rightFrame_;
  std::array<engine::RcPtr<engine::Sprite>, SIDE_COUNT> leftFrame_;
  std::array<engine::RcPtr<MoveParticle>, SIDE_COUNT> endParticle_;
  std::array<int, SIDE_COUNT> lifeStep_{};
};
