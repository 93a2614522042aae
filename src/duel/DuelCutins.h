#pragma once
// The turn banner and the two cut-ins before an action: the attacker's picture sweeping in
// over a white line (1.5 s), and the skill user's card swelling with the skill's name (0.5 s).
// Each plays on the direction layer, which it empties and hides again at its end.
#include <string>

#include "engine/act/TimedAction.h"
#include "engine/base/RcPtr.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"

class DuelBaseScene;

class DuelCutins {
 public:
  static constexpr double kTurnBannerTime = 2.0;
  static constexpr double kAttackCutinTime = 1.5;
  static constexpr double kSkillCutinTime = 0.5;
  static constexpr int Z_TURN_BANNER = 110;
  static constexpr int Z_DIRECTION = 30;
  static constexpr uint8_t kBackdropOpacity = 128;
  static constexpr float kLineScaleX = 1.25f, kLineScaleY = 40;
  static constexpr float kPictureScale = 1.25f;
  static constexpr float kLineReach = 640, kPictureStep = 64;
  static constexpr const char* kSkillNameFont = "fonts/font_1_kokugl_1.15_rls.ttf";
  static constexpr float kSkillNameSize = 80;
  static constexpr int kSkillNameOutline = 6;

  explicit DuelCutins(DuelBaseScene& scene) : scene_(scene) {}
  void Build();

  // The banner turns from the other side's plate to the side's (2 s) and hides itself.
  engine::TimedAction* GetChangeTurnAnim(int side);
  engine::TimedAction* GetAttackCutinAnim(int unitId);
  engine::TimedAction* GetSkillExeAnim(int side, int card);
  engine::Sprite* TurnFrameSpr() const { return banner_.get(); }

  // Shared with the start and end animations.
  // The visible area's centre in the direction layer's space.
  static engine::Vec2 Centre(engine::Node* layer);
  // A black sheet of the visible size at half opacity, covering it from the layer.
  static engine::Node* Backdrop(engine::Node* layer);
  // The unit's cut-in picture, null when it is missing or cannot be read.
  static engine::Sprite* CutinPicture(int unitId);
  // The layer emptied and hidden.
  static engine::TimedAction* Finish(engine::Layer* layer);
  static const char* PlateName(int side) { return side == 0 ? "main_plate_01.png" : "main_plate_02.png"; }

 private:
  DuelBaseScene& scene_;
  engine::RcPtr<engine::Sprite> banner_;
};
