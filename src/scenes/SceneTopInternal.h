#pragma once
// The helpers that SceneTop's files share: placed sheet frames and labels,
// the tutorial step and which pages have a page object.
#include <string>

#include "data/GameStatus.h"
#include "engine/nodes/Sprite.h"
#include "scenes/PageId.h"
#include "ui/DecorateLabel.h"

namespace SceneTopInternal {

inline bool isPageWithObject(int id) {
  return id == PAGE_QUEST || id == PAGE_DUEL || id == PAGE_DECK || id == PAGE_SHOP || id == PAGE_OTHER;
}

// A sheet frame; an empty sprite when the sheet lacks it.
inline engine::Sprite* frameSprite(const std::string& name) {
  engine::Sprite* sprite = engine::Sprite::createFromFrame(name);
  return sprite ? sprite : engine::Sprite::create();
}

inline engine::Sprite* placed(engine::Sprite* sprite, engine::Vec2 anchor, engine::Vec2 at) {
  sprite->setAnchor(anchor);
  sprite->setPosition(at);
  return sprite;
}

inline DecorateLabel* label(engine::Node* parent, engine::Vec2 anchor, engine::Vec2 at, const std::string& text = "") {
  DecorateLabel* label = DecorateLabel::create();
  if (!label) return nullptr;
  label->setAnchorPoint(anchor);
  label->setPosition(at);
  label->setText(text);
  parent->add(label);
  return label;
}

inline void show(DecorateLabel* label, const std::string& text) {
  if (label) label->setText(text);
}

inline int tutorialStep() { return GameStatus::getInstance().playerStatus.tutorialProgress; }

}  // namespace SceneTopInternal
