/*
 * Shows a text in which tags stand for icons and letter animations. LabelTags turns the raw text
 * into one 16-bit attribute per letter and into the text to display; setText then creates an
 * ordinary label and walks through its letters, putting icons over placeholders and starting
 * animations. Attributes and letters are matched purely by position, so both must come from the
 * same text.
 */
#include "ui/DecorateLabel.h"

#include "engine/act/Act.h"
#include "engine/base/Log.h"
#include "engine/base/Make.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextLabel.h"
#include "engine/stage/Stage.h"

namespace {

// The position in this table is the icon's number in a tag, counted from 1. Add new frames at the
// end, as inserting one would shift every icon behind it.
const char* const kIconFrames[] = {
    "echar_00_01.png",    "echar_00_02.png",   "echar_00_03.png",     "echar_01_01.png",    "echar_01_02.png",
    "echar_01_03.png",    "echar_02_01.png",   "echar_02_02.png",     "echar_02_03.png",    "echar_03_01.png",
    "echar_03_02.png",    "echar_03_03.png",   "echar_04_01.png",     "echar_04_02.png",    "echar_04_03.png",
    "echar_unit_00.png",  "echar_unit_01.png", "echar_unit_02.png",   "echar_unit_03.png",  "echar_unit_04.png",
    "echart_heart.png",   "echar_skill_01.png", "echar_skill_02.png", "echar_skill_03.png", "echar_skill_04.png",
    "echar_skill_05.png", "echar_skill_06.png", "echar_deck.png",     "echar_grave.png",    "echar_hand.png",
    "echar_touch.png",    "echar_swipeup.png", "echar_swipedown.png", "echar_coin.png",     "echar_item.png",
    "echar_ticket.png",   "echar_rank.png",    "echar_exp.png",       "echar_stamina.png",  "echar_quwst.png",
    "echar_deck2.png",    "echar_gshop.png",   "echar_attack.png",    "echar_skill_07.png", "echar_other.png",
};
constexpr int kIconCount = int(sizeof(kIconFrames) / sizeof(kIconFrames[0]));

}  // namespace

DecorateLabel* DecorateLabel::create() { return engine::make<DecorateLabel>(); }

bool DecorateLabel::init() {
  // Without the sheet the text still shows; its icons stay away.
  engine::Stage::instance().frames().addSheet(kIconSheet, kIconPicture);
  setFontData(kDefaultFont);
  textSize_ = kDefaultSize;
  labelAnchor_ = {0, 1};
  align_ = engine::HAlign::Left;
  // No width limit: createLabel passes on a width only if it is larger than the text size.
  width_ = -1;
  textGlobalZ_ = 0;
  return true;
}

std::string DecorateLabel::IconFilename(int icon) {
  // 1 gives echar_00_01.png and 45 gives echar_other.png; 0, 46 or a negative number gives an
  // empty name, which decorate takes as no icon.
  return icon >= 1 && icon <= kIconCount ? kIconFrames[icon - 1] : "";
}

// Rebuilds everything from nothing. The old children go first, so no icon of the previous text
// remains, and the attributes must be ready before ReplaceToIcon, which reads them letter by
// letter.
void DecorateLabel::setText(const std::string& text) {
  clearChildren();
  label_ = nullptr;
  attributes_.clear();
  CommandoAnalyze(text);
  ReplaceToIcon(text);
}

void DecorateLabel::CommandoAnalyze(const std::string& text) { attributes_ = LabelTags::attributes(text); }

void DecorateLabel::createLabel(const std::string& shown) {
  // With size 24 a width of 300 gives a 300 x 0 box, while 20 or -1 gives an empty one, because a
  // line narrower than a letter can't hold text.
  const engine::Size2 box = textSize_ < width_ ? engine::Size2(float(width_), 0) : engine::Size2();
  label_ = engine::TextLabel::create(shown, fontPath_, textSize_, box, engine::HAlign::Left, engine::VAlign::Top);
  if (!label_) return;
  label_->setTextColour({255, 255, 255});
  label_->setAnchor(labelAnchor_);
  label_->setPosition(0, 0);
  label_->setHAlign(align_);
  label_->setGlobalZ(textGlobalZ_);
  label_->enableShadow({0, 0, 0, 255}, {1, -1});
  add(label_, kLabelZ);
}

// Two counters run here: k counts the label's letters including line feeds, index only those with
// an attribute. In a text of A, line feed, B, the B has k = 2 but index 1.
void DecorateLabel::ReplaceToIcon(const std::string& text) {
  createLabel(LabelTags::shownText(text));
  if (!label_) return;
  int index = 0;
  for (int k = 0; k < label_->letterCount(); ++k) {
    engine::Node* letter = label_->letter(k);
    if (!letter) continue;  // a line feed
    // Letters beyond the last attribute stay undecorated; the check keeps the lookup below inside
    // the vector.
    if (index >= int(attributes_.size())) {
      engine::log(" _textcommando out of range ");
      continue;
    }
    decorate(letter, attributes_[index], index);
    ++index;
  }
  // Takes over the label's size, so that whoever places this node can measure it.
  setContentSize(label_->contentSize());
}

void DecorateLabel::decorate(engine::Node* letter, uint16_t attribute, int index) {
  engine::Sprite* icon = nullptr;
  // One attribute carries both the icon number and the animation, each under its own mask.
  if (const int number = attribute & ATTR_ICON_MASK) {
    const std::string frame = IconFilename(number);
    if (!frame.empty()) icon = engine::Sprite::createFromFrame(frame);
    if (icon) {
      const engine::Size2 size = label_->contentSize();
      // A letter's position counts from the label's corner, but the icon is a child of this node,
      // where the label's anchor lies at (0, 0). For a 200 x 48 label anchored at (0, 1), a letter
      // at (30, 24) puts its icon at (30, 24 - 48 = -24).
      icon->setPosition(letter->position() -
                        engine::Vec2(size.w * labelAnchor_.x, size.h * labelAnchor_.y));
      icon->setGlobalZ(textGlobalZ_);
      add(icon, kIconZ);
    }
    // The placeholder never shows, whether or not its icon does.
    letter->setOpacity(0);
  }
  const bool placeholder = attribute & ATTR_ICON_MASK;
  switch (attribute & ATTR_ANIM_MASK) {
    case ATTR_ANIM_JUMP: {
      engine::Action* jump = engine::act::repeatForever(engine::act::jumpBy(kJumpTime, {0, 0}, kJumpHeight, 1));
      letter->run(jump);
      // An action drives one node only, so the icon runs a copy and jumps in step with its letter.
      if (icon) icon->run(jump->clone());
      break;
    }
    case ATTR_ANIM_FADE_IN: {
      // A placeholder stays hidden under its icon; only the icon fades in.
      if (engine::Node* appearing = placeholder ? icon : letter) {
        // Hidden at once, since the fade starts only after the delay.
        appearing->setOpacity(0);
        // The delay grows with the index, so the letters appear one after another: the first
        // starts at once, the tenth after nine delays.
        appearing->run(
            engine::act::sequence({engine::act::delay(index * kLetterDelay), engine::act::fadeIn(kFadeInTime)}));
      }
      break;
    }
    default:
      break;
  }
}
