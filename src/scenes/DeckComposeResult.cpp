/*
 * Builds the result screen of a strengthening and starts its animation. open creates the object
 * and build fills it from back to front: backdrop, cut-in, then a design layer with the gauge, the
 * skill name and the title. The gauge and title are made hidden for every kind, and growGauge or
 * popTitle then reveals what the kind calls for. The screen does not close itself: tap hands it to
 * the caller's callback, which can call close.
 */
#include "scenes/DeckComposeResult.h"

#include "engine/act/Act.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Make.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "scenes/DeckProduction.h"
#include "scenes/DeckStrengthening.h"
#include "ui/DecorateLabel.h"
#include "ui/DialogLayer.h"
#include "ui/ScreenSize.h"
#include "ui/SoundManager.h"

namespace {

constexpr engine::Vec2 kGaugeAt{320, 163};
constexpr engine::Vec2 kBarAt{32, 14};
constexpr engine::Vec2 kSkillFrameAt{320, 832};
constexpr float kSkillLabelX = 320;
constexpr int kSkillLabelWidth = 640;
constexpr engine::Vec2 kSynthesisTitleAt{320, 256};
constexpr engine::Vec2 kOtherTitleAt{320, 189};
constexpr const char* kFullBar = "unit_expbar_02_02.png";

// Falls back to a sprite without a picture when the file gives none, so callers can place the
// result without a null test.
engine::Sprite* picture(const std::string& file) {
  engine::Sprite* sprite = engine::Sprite::create(file);
  return sprite ? sprite : engine::Sprite::create();
}

// The maximum must not be 0; both callers test that first. A gauge of 5 out of 20 gives 0.25.
float ratio(int gauge, int maximum) { return static_cast<float>(gauge) / static_cast<float>(maximum); }

}  // namespace

std::string DeckComposeResult::skillName(const std::string& description) {
  const size_t open = description.find('<');
  if (open == std::string::npos) return "";
  // The search starts after the "<", so a ">" earlier in the text is passed over: "a>b<c>" gives
  // "c".
  const size_t close = description.find('>', open + 1);
  if (close == std::string::npos) return "";
  return description.substr(open + 1, close - open - 1);
}

DeckComposeResult* DeckComposeResult::open(Options options) {
  if (!options.parent) return nullptr;
  DeckComposeResult* result = engine::make<DeckComposeResult>(std::move(options));
  if (!result || !result->build()) return nullptr;
  return result;
}

bool DeckComposeResult::build() {
  if (engine::AudioEngine* audio = SoundManager::GetInstance()->GetAudioEngine()) audio->stopAllEffects();
  // Must succeed before anything else is built, as the size read next and the added nodes belong
  // to the covering screen.
  if (!cover(options_.parent, options_.z)) return false;
  const engine::Size2 size = contentSize();
  if (engine::ColourLayer* white = engine::ColourLayer::create({255, 255, 255}, 255, size)) {
    engine::Sprite* backdrop = picture("gousei_bg.png");
    backdrop->setPosition(size.w / 2, size.h / 2);
    white->add(backdrop);
    add(white);
  }
  if (engine::Sprite* cutin = DeckProduction::cutin(options_.targetUnitId)) {
    cutin->setAnchor({0.5f, 0.5f});
    cutin->setPosition(size.w / 2, size.h / 2);
    cutin->setScale(DeckProduction::kCutinScale);
    add(cutin);
  }
  engine::Layer* design = engine::Layer::create();
  ScreenSize::getInstance().setLayerRect(design, ScreenSize::LAYER_DESIGN);
  add(design);
  addGauge(design);
  if (options_.kind == DeckStrengthening::KIND_SKILL) addSkillName(design);
  addTitle(design);
  // The gauge and title exist by now, which the animations below rely on, as they use both without
  // null tests.
  takeTaps();
  if (options_.kind == DeckStrengthening::KIND_SYNTHESIS) {
    growGauge();
  } else {
    popTitle();
  }
  return true;
}

void DeckComposeResult::addGauge(engine::Node* design) {
  gaugeFrame_ = picture("unit_expframe_02.png");
  gaugeFrame_->setPosition(kGaugeAt);
  gaugeFrame_->setVisible(false);
  design->add(gaugeFrame_);
  gaugeBar_ = picture("unit_expbar_02_01.png");
  // Anchored at its lower left corner, so scaling in x moves only the right end of the bar.
  gaugeBar_->setAnchor({0, 0});
  gaugeBar_->setPosition(kBarAt);
  gaugeBar_->setVisible(false);
  // Starts the bar at the old gauge, so growGauge has only to scale it on to the new one. With a
  // maximum of 0 the scale is left alone.
  if (options_.maximum != 0) gaugeBar_->setScaleX(ratio(options_.oldGauge, options_.maximum));
  gaugeFrame_->add(gaugeBar_);
}

void DeckComposeResult::addSkillName(engine::Node* design) {
  engine::Sprite* frame = picture("frame_title.png");
  frame->setPosition(kSkillFrameAt);
  design->add(frame);
  skillLabel_ = DecorateLabel::create();
  if (!skillLabel_) return;
  skillLabel_->setAnchorPoint({0.5f, 0.5f});
  // The label is a child of the frame, so half the frame's height centres it vertically there.
  skillLabel_->setPosition(kSkillLabelX, frame->contentSize().h / 2);
  skillLabel_->setHorizon(engine::HAlign::Centre);
  skillLabel_->setWidth(kSkillLabelWidth);
  skillLabel_->setText(engine::strf(kSkillOpened, options_.skillName.c_str()));
  frame->add(skillLabel_);
}

void DeckComposeResult::addTitle(engine::Node* design) {
  title_ = picture(engine::strf("gousei_txt_%02d.png", options_.kind));
  title_->setPosition(options_.kind == DeckStrengthening::KIND_SYNTHESIS ? kSynthesisTitleAt : kOtherTitleAt);
  // Starts squashed and transparent; popTitle brings both the scale and the opacity to full.
  title_->setScale(kTitleStartScaleX, kTitleStartScaleY);
  title_->setOpacity(0);
  title_->setVisible(false);
  design->add(title_);
}

void DeckComposeResult::growGauge() {
  using namespace engine::act;
  gaugeFrame_->setVisible(true);
  gaugeBar_->setVisible(true);
  // Without a maximum there is no ratio to grow to: the bar stays as it is and the title is not
  // popped.
  if (options_.maximum == 0) return;
  std::vector<engine::TimedAction*> steps = {scaleTo(kBarTime, ratio(options_.gauge, options_.maximum), 1.0f)};
  // The title waits for a full gauge. From 5 to 15 out of 20 the bar grows from 0.25 to 0.75 and
  // the title stays hidden; at 20 the full bar's picture and the title follow the growth.
  if (options_.gauge == options_.maximum) {
    // The callback holds a counted reference, so this object stays alive for as long as the action
    // may still call it.
    engine::RcPtr<DeckComposeResult> self(this);
    steps.push_back(call([self] {
      self->gaugeBar_->showFile(kFullBar);
      self->popTitle();
    }));
  }
  gaugeBar_->run(sequence(steps));
}

void DeckComposeResult::popTitle() {
  using namespace engine::act;
  title_->setVisible(true);
  SoundManager::GetInstance()->PlaySE(SoundManager::SE_COMPOSE_RESULT);
  title_->run(together({fadeIn(kPopTime), backOut(scaleTo(kPopTime, 1.0f))}));
}

void DeckComposeResult::tap() {
  if (options_.onTap) options_.onTap(*this);
}

void DeckComposeResult::close() {
  // Taps are released first, so none reaches the callback once the dialog is closing.
  releaseTaps();
  if (dialog_) dialog_->CloseDialog();
}
