/*
 * Builds the small parts the dialog's pages and notices are put together from, so that they share
 * one look and one way of handling a missing picture. The helpers keep no state. Those that take a
 * parent add the new node to it and return it for further changes, while pictureOrEmpty() and
 * noticeFrame() hand back a node the caller still has to add.
 */
#pragma once
// The helpers that DuelResultDialog's files share: the screen's centre,
// pictures that fall back to an empty sprite, labels in the shared font, the
// notices' frame, the sound of a button and the EXP bar's percentage.
#include <string>

#include "duel/DuelResultDialog.h"
#include "engine/stage/Stage.h"
#include "ui/DecorateLabel.h"
#include "ui/ExtendScale9Sprite.h"
#include "ui/SoundManager.h"

namespace DuelResultDialogInternal {

constexpr engine::Rect2 kNoticeInsets{32, 32, 32, 32};
// Title and text are measured down from a frame's top edge, the button up from its bottom edge, so
// they hold for frames of different heights.
constexpr float kTitleDrop = 50;
constexpr float kTextDrop = 100;
constexpr float kNoticeButtonY = 50;

inline engine::Vec2 screenCentre() {
  const engine::Size2 screen = engine::Stage::instance().view().visibleSize();
  return {screen.w / 2, screen.h / 2};
}

// A missing picture gives an empty sprite instead of null, so callers can place it and add
// children without a check.
inline engine::Sprite* pictureOrEmpty(const std::string& name) {
  engine::Sprite* sprite = engine::Sprite::createNamed(name);
  return sprite ? sprite : engine::Sprite::create();
}

// A decorated label in the shared font, its anchor at the point.
inline DecorateLabel* addLabel(engine::Node* parent, const std::string& text, engine::Vec2 at, engine::Vec2 anchor,
                               engine::HAlign align, uint16_t size = DecorateLabel::kDefaultSize) {
  DecorateLabel* label = DecorateLabel::create();
  // Callers that go on using the label have to expect null here, as addButton() does.
  if (!label) return nullptr;
  label->setTextSize(size);
  label->setAnchorPoint(anchor);
  label->setHorizon(align);
  label->setPosition(at);
  parent->add(label);
  label->setText(text);
  return label;
}

inline DecorateLabel* centred(engine::Node* parent, const std::string& text, engine::Vec2 at,
                              uint16_t size = DecorateLabel::kDefaultSize) {
  return addLabel(parent, text, at, {0.5f, 0.5f}, engine::HAlign::Centre, size);
}

inline DecorateLabel* rightAligned(engine::Node* parent, const std::string& text, engine::Vec2 at) {
  // With the anchor on the right edge a growing number extends to the left, so its last digit
  // stays in place during a count-up.
  return addLabel(parent, text, at, {1, 0.5f}, engine::HAlign::Right);
}

inline DecorateLabel* leftAligned(engine::Node* parent, const std::string& text, engine::Vec2 at) {
  return addLabel(parent, text, at, {0, 0.5f}, engine::HAlign::Left);
}

inline engine::Sprite* addPicture(engine::Node* parent, const std::string& name, engine::Vec2 at) {
  engine::Sprite* sprite = pictureOrEmpty(name);
  sprite->setPosition(at);
  parent->add(sprite);
  return sprite;
}

inline ExtendScale9Sprite* noticeFrame(engine::Size2 size) {
  ExtendScale9Sprite* frame = ExtendScale9Sprite::createWithSpriteFrameName(DuelResultDialog::kNoticeWindow, kNoticeInsets);
  // Without the frame's picture the notice still gets its size, which its title, text and buttons
  // are placed by.
  if (!frame) frame = ExtendScale9Sprite::create();
  frame->setContentSize(size);
  return frame;
}

inline void playSE(SoundManager::E_SE_TYPE effect) { SoundManager::GetInstance()->PlaySE(effect); }

// 50 of 200 gives 25. A span of 0 or less counts as full, which avoids dividing by zero. The
// result can exceed 100, so the caller has to cap it.
inline float percentOf(float shown, int span) { return span > 0 ? shown / float(span) * 100 : 100; }

}  // namespace DuelResultDialogInternal
