#include "scenes/LotteryScreen.h"

#include "engine/stage/Stage.h"
#include "ui/DialogLayer.h"

LotteryScreen::~LotteryScreen() { releaseTaps(); }

bool LotteryScreen::cover(engine::Node* parent, int z) {
  if (!parent || !(dialog_ = DialogLayer::create(true))) return false;
  dialog_->setOverlayLayer(parent, z);
  setContentSize(dialog_->contentSize());
  setAnchor({0, 0});
  return true;
}

void LotteryScreen::takeTaps() {
  dialog_->addNodeBGLayer(this);
  touchListener_ = engine::TouchListener::create();
  touchListener_->setSwallow(true);
  touchListener_->onBegan = [](const engine::Touch&) { return true; };
  touchListener_->onEnded = [this](const engine::Touch&) { tap(); };
  engine::Stage::instance().input().addTouchListener(touchListener_.get(), this);
}

void LotteryScreen::releaseTaps() {
  if (touchListener_) engine::Stage::instance().input().remove(touchListener_.get());
  touchListener_ = nullptr;
}
