/*
 * Builds the timed actions for the turn banner and for the attack and skill cut-ins; the caller
 * has to run what is returned. The banner is one sprite made by Build, which must come before
 * GetChangeTurnAnim. Both cut-ins share the scene's direction layer: they empty and refill it as
 * soon as they are called, and the returned action only animates those nodes and ends with Finish.
 * Asking for a second cut-in therefore removes the nodes of one still playing.
 */
#include "duel/DuelCutins.h"

#include "api/Api2.h"
#include "duel/DuelBaseScene.h"
#include "engine/act/Act.h"
#include "engine/base/Log.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/nodes/TextLabel.h"
#include "engine/stage/Stage.h"
#include "ui/SoundManager.h"

namespace {

namespace act = engine::act;

constexpr double kSweep = 0.125;
constexpr double kHold = 0.5;
constexpr double kBannerStep = 0.5;
constexpr float kBannerSquash = 1.0f / 32;
constexpr float kNameDrop = 48;
constexpr float kNameStartScale = 3;
constexpr float kSwellWithName = 5, kSwellAlone = 3;
// Fade and hold add up to 0.5 s, the same as kSkillCutinTime, so the name and the swelling card
// end together.
constexpr double kNameFade = 0.3, kNameHold = 0.2;

void playSE(int effect) { SoundManager::GetInstance()->PlaySE(effect); }

}  // namespace

void DuelCutins::Build() {
  if (banner_) return;
  banner_ = engine::Sprite::createNamed(PlateName(0));
  const engine::Size2 s = scene_.get_Layer()->contentSize();
  banner_->setPosition(s.w / 2, s.h / 2);
  banner_->setVisible(false);
  scene_.get_Layer()->add(banner_.get(), Z_TURN_BANNER);
}

engine::Vec2 DuelCutins::Centre(engine::Node* layer) {
  const engine::Size2 visible = engine::Stage::instance().view().visibleSize();
  return layer->toLocal({visible.w / 2, visible.h / 2});
}

engine::Node* DuelCutins::Backdrop(engine::Node* layer) {
  const engine::Size2 visible = engine::Stage::instance().view().visibleSize();
  engine::ColourLayer* black = engine::ColourLayer::create({0, 0, 0}, kBackdropOpacity, visible);
  black->setPosition(layer->toLocal({0, 0}));
  layer->add(black);
  return black;
}

engine::Sprite* DuelCutins::CutinPicture(int unitId) {
  return Api2::readImage("cutin", engine::strf("unit_cut_%05d.enc", unitId));
}

engine::TimedAction* DuelCutins::Finish(engine::Layer* layer) {
  // The layer is captured as a raw pointer, so it must outlive the action.
  return act::call([layer] {
    layer->clearChildren();
    layer->setVisible(false);
  });
}

// Four steps of 0.5 s make up kTurnBannerTime: squash, unfold, hold, fade. The plate is swapped
// while the banner is 1/32 of its height, which makes it look like a card turning over. For side 0
// it opens with main_plate_02.png and ends on main_plate_01.png.
engine::TimedAction* DuelCutins::GetChangeTurnAnim(int side) {
  engine::Sprite* banner = banner_.get();
  return act::onNode(banner, act::sequence({
                                 act::call([banner, side] {
                                   playSE(SoundManager::SE_SLIDE);
                                   banner->showFrame(PlateName(1 - side));
                                   banner->setScale(1);
                                   // The last run left the banner at opacity 0 and hidden, so
                                   // opacity and visibility are both restored here.
                                   banner->setOpacity(255);
                                   banner->setVisible(true);
                                 }),
                                 act::sineIn(act::scaleTo(kBannerStep, 1, kBannerSquash)),
                                 act::call([banner, side] { banner->showFrame(PlateName(side)); }),
                                 act::sineOut(act::scaleTo(kBannerStep, 1, 1)),
                                 act::delay(kBannerStep),
                                 act::fadeOut(kBannerStep),
                                 act::hide(),
                             }));
}

engine::TimedAction* DuelCutins::GetAttackCutinAnim(int unitId) {
  engine::Layer* layer = scene_.get_DirectionLayer();
  layer->stopActions();
  layer->clearChildren();
  layer->setZ(Z_DIRECTION);
  layer->setVisible(true);
  // With cascading on, opacity 0 hides all the children until the first step sets 255, and one
  // fade of the layer later takes them out together.
  layer->setOpacity(0);
  layer->setCascadeOpacity(true);
  Backdrop(layer);
  const engine::Vec2 c = Centre(layer);
  engine::Sprite* line = engine::Sprite::createNamed("whiteline.png");
  line->setScale(kLineScaleX, 1);
  line->setPosition(c.x + kLineReach, c.y);
  layer->add(line);
  // Four sweeps of 0.125 s (line in, line widened, picture in, fade out) and two holds of 0.5 s
  // give the 1.5 s of kAttackCutinTime.
  std::vector<engine::TimedAction*> steps = {
      act::call([layer] {
        playSE(SoundManager::SE_ATTACK_CUTIN);
        layer->setOpacity(255);
      }),
      act::onNode(line, act::moveBy(kSweep, {-kLineReach, 0})),
      act::onNode(line, act::scaleTo(kSweep, kLineScaleX, kLineScaleY)),
  };
  engine::Sprite* picture = CutinPicture(unitId);
  if (picture) {
    picture->setPosition(c.x + kPictureStep, c.y);
    picture->setScale(kPictureScale);
    picture->setOpacity(0);
    layer->add(picture);
    steps.push_back(act::onNode(picture, act::together({act::fadeIn(kSweep), act::moveBy(kSweep, {-kPictureStep, 0})})));
  } else {
    // Without a picture the same 0.125 s is waited, so the cut-in's length does not depend on the
    // image.
    steps.push_back(act::delay(kSweep));
  }
  steps.push_back(act::delay(kHold));
  std::vector<engine::TimedAction*> out = {act::onNode(layer, act::fadeOut(kSweep))};
  // The picture came in from 64 right of the centre and now leaves to 64 left of it, moving the
  // same way throughout.
  if (picture) out.push_back(act::onNode(picture, act::moveBy(kSweep, {-kPictureStep, 0})));
  steps.push_back(act::together(out));
  steps.push_back(act::delay(kHold));
  steps.push_back(Finish(layer));
  return act::sequence(steps);
}

engine::TimedAction* DuelCutins::GetSkillExeAnim(int side, int card) {
  engine::Layer* layer = scene_.get_DirectionLayer();
  layer->stopActions();
  layer->clearChildren();
  layer->setZ(Z_DIRECTION);
  // An attack cut-in leaves this layer at opacity 0 with cascading on, so both are set again.
  // Cascading stays off because the card and the name fade on their own.
  layer->setOpacity(255);
  layer->setCascadeOpacity(false);
  engine::Node* black = Backdrop(layer);
  const Unit* acting = scene_.getCard(side, card);
  // The copies are children of the backdrop, so the card's position goes from the unit layer
  // through world space into the backdrop's.
  const engine::Vec2 at = black->toLocal(scene_.getUnitLayer()->toWorld(acting->position()));
  // Two copies cover the real card above the dark sheet: the first stays still, while the second,
  // added after it, swells and fades.
  Unit* copies[2];
  for (Unit*& copy : copies) {
    copy = Unit::create();
    copy->SetUnitData(acting->getUnitId(), side, acting->getReleaseGrade(), acting->getfSkillOpen());
    copy->state().AtkNerf = acting->state().AtkNerf;
    copy->state().fSkillNerf = acting->state().fSkillNerf;
    copy->ChangeAwake();
    copy->SetUnitVisible(true, true, true, true, true);
    // SetUnitVisible was just called with every flag true, so the nerf marks are set afterwards
    // from the acting unit's state.
    for (int i = 0; i < 3; ++i) {
      if (copy->getAtkNerfSprite()[i]) copy->getAtkNerfSprite()[i]->setVisible(acting->state().AtkNerf[i]);
    }
    if (copy->getSkillNerfSprite()) copy->getSkillNerfSprite()->setVisible(acting->state().fSkillNerf);
    if (copy->getLockArmature()) copy->getLockArmature()->setVisible(false);
    // Side 1 is mirrored on the board, so its copies are turned upside down to match.
    if (side == 1) copy->setRotation(180);
    copy->setPosition(at);
    copy->setVisible(true);
    black->add(copy);
  }
  Unit* swelling = copies[1];
  std::vector<engine::TimedAction*> together;
  // The target count is read when the action is built, not when it plays. With targets the card
  // grows to 5 times its size and the name shrinks from 3 to 1; with none the card grows to 3 and
  // returns in 0.25 s each way, and no name is shown.
  if (scene_.SkillTargetCount(side, card) > 0) {
    engine::TextLabel* name = engine::TextLabel::create(acting->getSkillName(), kSkillNameFont, kSkillNameSize);
    name->setTextColour({255, 255, 255});
    name->enableOutline({0, 0, 0, 255}, kSkillNameOutline);
    name->setAnchor({0.5f, 0.5f});
    name->setPosition(at.x, at.y - kNameDrop);
    name->setScale(kNameStartScale);
    name->setOpacity(0);
    black->add(name);
    together.push_back(act::onNode(swelling, act::together({act::scaleTo(kSkillCutinTime, kSwellWithName),
                                                            act::fadeOut(kSkillCutinTime)})));
    together.push_back(act::onNode(
        name, act::sequence({act::together({act::scaleTo(kNameFade, 1), act::fadeIn(kNameFade)}), act::delay(kNameHold)})));
  } else {
    together.push_back(act::onNode(
        swelling, act::together({act::sequence({act::scaleTo(kSkillCutinTime / 2, kSwellAlone),
                                                act::scaleTo(kSkillCutinTime / 2, 1)}),
                                 act::fadeOut(kSkillCutinTime)})));
  }
  // The layer is made visible only when the action starts, so the prepared nodes stay hidden while
  // the layer is still hidden from an earlier Finish.
  return act::sequence({act::call([layer] {
                          layer->setVisible(true);
                          playSE(SoundManager::SE_DRAW);
                        }),
                        act::together(together), Finish(layer)});
}
