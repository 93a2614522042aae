#pragma once
// The duel's opening, both leaders sweeping in around "VS" (2.5 s), and its end, the
// winner's last acting unit under the result's banner with the winning or losing sound.
#include <functional>

#include "engine/act/TimedAction.h"

class DuelBaseScene;

class DuelStartEndAnims {
 public:
  static constexpr double kStartTime = 2.5;
  static constexpr double kEndFadeIn = 0.25;
  static constexpr double kEndHold = 1.0;
  static constexpr int Z_END = 80;
  static constexpr const char* kLabelFont = "fonts/AngelicAlchemy.ttf";
  static constexpr float kLabelSize = 38;

  explicit DuelStartEndAnims(DuelBaseScene& scene) : scene_(scene) {}

  // done runs at the end (the first draw).
  engine::TimedAction* GetStartAnim(std::function<void()> done);
  // type: the scene's E_RESULT_TYPE; done runs a second after the picture shows (the result).
  engine::TimedAction* GetEndAnim(int unitId, int type, std::function<void()> done);
  // Once a result window opens over it the picture and its banner go; the layer stays for
  // the closing fade-out.
  void ClearEndAnim();

 private:
  DuelBaseScene& scene_;
};
