#pragma once
// The two arrows over a touched player card, each pointing the way its flick goes and
// moving that way again and again: summon up or special summon down for a hand card, attack
// up or skill down for an active field unit; an arrow shows only when its move is possible.
#include <array>

#include "engine/base/RcPtr.h"
#include "engine/nodes/Sprite.h"

class DuelBaseScene;

class DuelControlArrows {
 public:
  static constexpr double kMoveTime = 0.6125;
  static constexpr float kStep = 60;
  static constexpr int Z_ARROW = 20;

  explicit DuelControlArrows(DuelBaseScene& scene) : scene_(scene) {}
  void Build();
  void SetControlArrow(int card, bool hand);
  void HideControlArrow();
  engine::Sprite* ControlArrow(int i) const { return arrows_[i].get(); }

 private:
  void show(int i, const char* frame, engine::Vec2 from, float by);

  DuelBaseScene& scene_;
  std::array<engine::RcPtr<engine::Sprite>, 2> arrows_;
};
