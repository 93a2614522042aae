/*
 * Shows the drawn units as a timed sequence that a tap can cut short. build lays out the name
 * frame, the window and the hidden caption, then addUnit gives each unit's parts their own delayed
 * fades, all counted from the same start. A separate action on the layer waits for revealTime,
 * clears running_ and pops the caption. complete reaches the same end state at once by stopping
 * these actions and setting the opacities directly. The flag running_ decides what a tap means.
 */
#include "scenes/LotteryReveal.h"

#include <algorithm>

#include "data/UnitData.h"
#include "data/UnitDrawing.h"
#include "engine/act/Act.h"
#include "engine/base/Log.h"
#include "engine/base/Make.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextLabel.h"
#include "ui/DialogLayer.h"
#include "ui/ScreenSize.h"
#include "ui/SoundManager.h"

namespace {

constexpr float kFrameInset = 16;
constexpr float kFrameMiddle = 40;
constexpr int kWindowZ = 2;
constexpr int kCaptionZ = 3;

// Falls back to an empty sprite when the file cannot be loaded, so callers can place and add the
// result without a check.
engine::Sprite* picture(const std::string& file) {
  engine::Sprite* sprite = engine::Sprite::create(file);
  return sprite ? sprite : engine::Sprite::create();
}

engine::Sprite* frame(const std::string& name) {
  engine::Sprite* sprite = engine::Sprite::createFromFrame(name);
  return sprite ? sprite : engine::Sprite::create();
}

}  // namespace

// The result screen's second row stands a medal's height below the first but for its rims,
// so that it leaves the first row's numbers in view.
const engine::Vec2 LotteryReveal::kPositions[20] = {
    {219, 580}, {424, 580}, {320, 457}, {219, 384}, {424, 384}, {219, 580}, {424, 580},
    {320, 457}, {219, 384}, {424, 384}, {288, 144}, {182, 144}, {395, 144}, {75, 144},
    {501, 144}, {288, 56},  {182, 56},  {395, 56},  {75, 56},   {501, 56}};

// One unit takes 2 seconds and ten take 1.5 * 9 + 2 = 15.5; more than ten count as ten. Zero is
// answered early because shown - 1 would wrap around in the unsigned type.
double LotteryReveal::revealTime(size_t n) {
  const size_t shown = std::min(n, kMaxUnits);
  if (shown == 0) return 0;
  return kUnitInterval * static_cast<double>(shown - 1) + kFadeInTime + kHoldTime + kFadeOutTime;
}

// The medal's pictures start at its bottom left; sized as the medal, it can
// be placed by its middle.
engine::Sprite* LotteryReveal::medalCentredAt(engine::Vec2 place, int unitId) {
  engine::Sprite* medal = engine::Sprite::create();
  medal->setContentSize(UnitDrawing::kMedalSize);
  // The result is null when the medal cannot be drawn, so callers must check it.
  if (!UnitData::getInstance().DrawUnitMedal(medal, {0, 0}, unitId, true)) return nullptr;
  medal->setAnchor({0.5f, 0.5f});
  medal->setPosition(place);
  return medal;
}

LotteryReveal* LotteryReveal::open(const std::vector<int>& units, Options options) {
  if (!options.parent) return nullptr;
  LotteryReveal* reveal = engine::make<LotteryReveal>(std::move(options));
  if (!reveal || !reveal->build(units)) return nullptr;
  return reveal;
}

bool LotteryReveal::build(const std::vector<int>& units) {
  if (!cover(options_.parent, options_.z)) return false;
  const engine::Size2 size = contentSize();
  if (engine::ColourLayer* white = engine::ColourLayer::create({255, 255, 255}, 255, size)) {
    engine::Sprite* background = picture("gacha_bg_02.png");
    background->setPosition(size.w / 2, size.h / 2);
    white->add(background);
    add(white);
  }
  design_ = engine::Layer::create();
  ScreenSize::getInstance().setLayerRect(design_, ScreenSize::LAYER_DESIGN);
  add(design_);
  // Must come before addUnit, which measures and fills nameFrame_ and adds the medals to window_.
  addFrames();
  const size_t shown = std::min(units.size(), kMaxUnits);
  // The last flag follows the number shown, not the number drawn: with 12 units the tenth is the
  // one that stays.
  for (size_t i = 0; i < shown; ++i) addUnit(i, units[i], i + 1 == shown);
  takeTaps();

  // Set before the timer starts, so a tap from now on completes the reveal. An empty list waits 0
  // seconds and goes on to the caption.
  running_ = true;
  // The callback's reference keeps the screen alive until it has run or its action is dropped.
  engine::RcPtr<LotteryReveal> self(this);
  run(engine::act::sequence({engine::act::delay(revealTime(units.size())), engine::act::call([self] {
                               self->running_ = false;
                               SoundManager::GetInstance()->PlaySE(SoundManager::SE_GACHA_RESULT);
                               self->showCaption(true);
                             })}));
  return true;
}

void LotteryReveal::addFrames() {
  const engine::Size2 size = design_->contentSize();
  nameFrame_ = picture("frame_unit_name.png");
  nameFrame_->setAnchor({0, 0});
  // Positions count from the bottom left, so the frame's height is taken off to bring it against
  // the top edge.
  nameFrame_->setPosition(0, size.h - nameFrame_->contentSize().h);
  design_->add(nameFrame_);
  window_ = picture("window_duel_info.png");
  window_->setAnchor({0.5f, 0.5f});
  window_->setPosition(size.w / 2, window_->contentSize().h / 2);
  design_->add(window_, kWindowZ);
  caption_ = picture("gacha_txt.png");
  caption_->setAnchor({0.5f, 0.5f});
  // Centres the caption on the window's upper edge.
  caption_->setPosition(window_->contentSize().w / 2, window_->contentSize().h);
  caption_->setOpacity(0);
  // Starts the caption transparent and squashed to 0.8 by 0.2; showCaption brings it to full size.
  caption_->setScale(kCaptionStartScaleX, kCaptionStartScaleY);
  window_->add(caption_, kCaptionZ);
}

void LotteryReveal::addUnit(size_t i, int unitId, bool last) {
  using namespace engine::act;
  const UnitData::UnitStatus2& unit = UnitData::getInstance().getUnitStatus(unitId);
  const engine::Size2 frameSize = nameFrame_->contentSize();
  std::vector<engine::Node*> parts;
  if (engine::TextLabel* name = engine::TextLabel::create(unit.name, kFont, kNameSize)) {
    name->setAnchor({0.5f, 0.5f});
    name->setTextColour({255, 255, 255});
    name->enableShadow({0, 0, 0, 255}, {1, -1});
    name->setPosition(frameSize.w / 2, frameSize.h / 2);
    nameFrame_->add(name);
    parts.push_back(name);
  }
  // Three rarities share one picture: 1 to 3 give "unit_rarity_01.png" and 4 to 6 give
  // "unit_rarity_02.png".
  engine::Sprite* rarity = frame(engine::strf("unit_rarity_%02d.png", (unit.rarity + 2) / 3));
  rarity->setAnchor({0, 0.5f});
  rarity->setPosition(kFrameInset, kFrameMiddle);
  nameFrame_->add(rarity);
  parts.push_back(rarity);
  engine::Sprite* colour = frame(engine::strf("echar_%02d_%02d.png", unit.colorId, unit.grade));
  colour->setAnchor({1, 0.5f});
  colour->setPosition(frameSize.w - kFrameInset, kFrameMiddle);
  nameFrame_->add(colour);
  parts.push_back(colour);
  // The illustration is optional: without a reader, or when the reader returns null, the unit
  // shows only its name, rank and colour.
  if (engine::Sprite* illustration = options_.readIllustration ? options_.readIllustration(unitId) : nullptr) {
    illustration->setAnchor({0, 1});
    // Anchored by its top left corner, the illustration hangs directly below the name frame.
    illustration->setPosition(0, design_->contentSize().h - frameSize.h);
    design_->add(illustration);
    parts.push_back(illustration);
  }
  // Unit i starts at 1.5 * i seconds. The third (i = 2) fades in from 3.0 to 3.5, holds to 4.5 and
  // is gone at 5.0. The fourth also starts at 4.5, so the two cross-fade.
  const double start = kUnitInterval * static_cast<double>(i);
  for (engine::Node* part : parts) {
    part->setOpacity(0);
    if (last) {
      part->run(sequence({delay(start), fadeIn(kFadeInTime)}));
      // The last unit gets no fade-out, and its own list lets complete leave it visible while the
      // others are hidden.
      lastParts_.push_back(part);
    } else {
      part->run(sequence({delay(start), fadeIn(kFadeInTime), delay(kHoldTime), fadeOut(kFadeOutTime)}));
      parts_.push_back(part);
    }
  }
  // The second half of the table is used, and build's limit keeps i below 10. The first medal
  // lands mid-row at (288, 144), the next ones alternate left and right, and the sixth begins the
  // row at y 56.
  if (engine::Sprite* medal = medalCentredAt(kPositions[10 + i], unitId)) {
    medal->setCascadeOpacity(true);
    medal->setOpacity(0);
    window_->add(medal);
    // Medals have no fade-out, so the rows fill up as the units pass.
    medal->run(sequence({delay(start), fadeIn(kFadeInTime)}));
    medals_.push_back(medal);
  }
}

void LotteryReveal::tap() {
  if (running_) {
    complete();
  } else if (options_.onClosingTap) {
    options_.onClosingTap(*this);
  }
}

// Everything where the reveal would have left it.
void LotteryReveal::complete() {
  running_ = false;
  // Drops the pending timer on this layer; otherwise the sound and the caption animation would
  // still come later.
  stopActions();
  for (engine::Node* part : parts_) {
    part->stopActions();
    part->setOpacity(0);
  }
  for (engine::Node* part : lastParts_) {
    part->stopActions();
    part->setOpacity(255);
  }
  for (engine::Node* medal : medals_) {
    medal->stopActions();
    medal->setOpacity(255);
  }
  showCaption(false);
}

void LotteryReveal::showCaption(bool animated) {
  using namespace engine::act;
  // Ends a running pop first, so that it cannot overwrite the values set below.
  caption_->stopActions();
  if (!animated) {
    caption_->setScale(1.0f);
    caption_->setOpacity(255);
    return;
  }
  caption_->run(together({fadeIn(kCaptionTime), backOut(scaleTo(kCaptionTime, 1.0f))}));
}

void LotteryReveal::close() {
  // The listener goes first, so no further tap reaches a screen whose dialog is closing.
  releaseTaps();
  if (dialog_) dialog_->CloseDialog();
}
