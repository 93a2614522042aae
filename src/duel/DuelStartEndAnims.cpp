/*
 * Builds the duel's opening and ending on the scene's direction layer. Both methods first stop and
 * empty that layer and set its depth, opacity and cascading, then add their sprites at once and
 * return the action that animates them, with done as its last step. A call therefore wipes
 * whatever the layer was showing, even before the returned action runs. The opening fades the
 * layer out itself, while the ending leaves its picture up until ClearEndAnim.
 */
#include "duel/DuelStartEndAnims.h"

#include "api/Api2.h"
#include "duel/DuelBaseScene.h"
#include "duel/DuelCutins.h"
#include "engine/act/Act.h"
#include "engine/base/Log.h"
#include "engine/nodes/TextLabel.h"
#include "ui/SoundManager.h"

namespace {

namespace act = engine::act;

// The opening adds up to kStartTime in the header: lines, swell and fade-in 0.25 each, hold 1.0,
// exit 0.25, tail 0.5, in all 2.5 s. Keep them in step.
constexpr double kStep = 0.25;
constexpr double kStartHold = 1.0;
constexpr double kStartTail = 0.5;
constexpr float kLineOffsetY = 224;
constexpr float kLabelInset = 50;
constexpr float kPictureWidth = 512;
constexpr float kYouY = -24, kEnemyY = 280;

void addLabel(engine::Sprite* picture, const char* text, bool mine) {
  engine::TextLabel* label = engine::TextLabel::create(text, DuelStartEndAnims::kLabelFont, DuelStartEndAnims::kLabelSize);
  label->enableOutline({0, 0, 0, 255}, 1);
  label->setAnchor({0.5f, 0.5f});
  const float half = label->contentSize().w / 2;
  // The anchor is the label's centre, so half its width is added to the inset. A label 100 wide
  // sits at x 412 for the player and 100 for the enemy.
  label->setPosition(mine ? engine::Vec2{kPictureWidth - half - kLabelInset, kYouY} : engine::Vec2{half + kLabelInset, kEnemyY});
  picture->add(label);
}

}  // namespace

engine::TimedAction* DuelStartEndAnims::GetStartAnim(std::function<void()> done) {
  engine::Layer* layer = scene_.get_DirectionLayer();
  layer->stopActions();
  layer->clearChildren();
  layer->setZ(DuelCutins::Z_DIRECTION);
  layer->setVisible(true);
  // Needed on each start, because this sequence ends by fading the same layer to 0.
  layer->setOpacity(255);
  layer->setCascadeOpacity(true);
  DuelCutins::Backdrop(layer);
  const engine::Vec2 c = DuelCutins::Centre(layer);
  engine::Sprite* versus = engine::Sprite::createNamed("VS.png");
  versus->setPosition(c);
  versus->setOpacity(0);
  layer->add(versus);
  std::vector<engine::TimedAction*> lines, swells, fadeIns = {act::onNode(versus, act::fadeIn(kStep))}, goes;
  for (int side = 0; side < 2; ++side) {
    const float toward = side == 0 ? -1.0f : 1.0f;  // the player's line comes from the right
    const float y = side == 0 ? c.y - kLineOffsetY : c.y + kLineOffsetY;
    engine::Sprite* line = engine::Sprite::createNamed("whiteline.png");
    line->setScale(DuelCutins::kLineScaleX, 1);
    // Starts one reach off centre and moves by the same reach, so it ends exactly on c.x.
    line->setPosition(c.x - toward * DuelCutins::kLineReach, y);
    layer->add(line);
    lines.push_back(act::onNode(line, act::moveBy(kStep, {toward * DuelCutins::kLineReach, 0})));
    swells.push_back(act::onNode(line, act::scaleTo(kStep, DuelCutins::kLineScaleX, DuelCutins::kLineScaleY)));
    engine::Sprite* picture = DuelCutins::CutinPicture(scene_.board().LeaderId[side]);
    // Without a leader picture the side still gets its line. The action lists cannot end up empty,
    // since "VS" and the layer's own fade are in them.
    if (!picture) continue;
    picture->setPosition(c.x - toward * DuelCutins::kPictureStep, y);
    picture->setScale(DuelCutins::kPictureScale);
    picture->setOpacity(0);
    addLabel(picture, side == 0 ? "You" : "Enemy", side == 0);
    layer->add(picture);
    // Used twice: one step brings the picture to the centre, a second carries it on the same way
    // as it leaves. The player's goes from c.x + step to c.x to c.x - step.
    const engine::Vec2 step{toward * DuelCutins::kPictureStep, 0};
    fadeIns.push_back(act::onNode(picture, act::together({act::fadeIn(kStep), act::moveBy(kStep, step)})));
    goes.push_back(act::onNode(picture, act::moveBy(kStep, step)));
  }
  goes.push_back(act::onNode(layer, act::fadeOut(kStep)));
  return act::sequence({act::together(lines), act::together(swells), act::together(fadeIns), act::delay(kStartHold),
                        act::together(goes), act::delay(kStartTail), DuelCutins::Finish(layer),
                        act::call(std::move(done))});
}

engine::TimedAction* DuelStartEndAnims::GetEndAnim(int unitId, int type, std::function<void()> done) {
  engine::Layer* layer = scene_.get_DirectionLayer();
  layer->stopActions();
  layer->clearChildren();
  layer->setZ(Z_END);
  layer->setVisible(true);
  // Starts clear; with cascading on, one fade of the layer brings in picture and banner together.
  layer->setOpacity(0);
  layer->setCascadeOpacity(true);
  const engine::Vec2 c = DuelCutins::Centre(layer);
  engine::Sprite* banner = engine::Sprite::createNamed(engine::strf("main_result_%02d.png", type));
  // A missing picture leaves the banner alone at the centre.
  if (engine::Sprite* picture = Api2::readImage("FullSizeUnit", engine::strf("unit_illust_%05d.enc", unitId))) {
    picture->setPosition(c);
    layer->add(picture);
    // In the picture's own space: centred across and half the banner's height up, so a centred
    // banner rests on the bottom edge.
    banner->setPosition(picture->contentSize().w / 2, banner->contentSize().h / 2);
    picture->add(banner);
  } else {
    banner->setPosition(c);
    layer->add(banner);
  }
  // Only E_RESULT_LOSE plays the losing sound; every other type gets the winning one.
  const bool lost = type == DuelBaseScene::E_RESULT_LOSE;
  return act::sequence({act::onNode(layer, act::fadeIn(kEndFadeIn)),
                        act::call([lost] { SoundManager::GetInstance()->PlaySE(lost ? SoundManager::SE_LOSE : SoundManager::SE_WIN); }),
                        act::delay(kEndHold), act::call(std::move(done))});
}

// Empties the layer but stops no action, so a pending done still runs.
void DuelStartEndAnims::ClearEndAnim() { scene_.get_DirectionLayer()->clearChildren(); }
