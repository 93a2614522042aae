/*
 * Builds the window around a list of cards and closes it on a button press or a touch outside.
 * buildFrame is the entry: it makes the layer, the window and its parts, and then starts
 * listening. The list itself fills the scroll layer, with GridPlace giving the places in content
 * as high as ContentHeight says. The button and the outside touch meet in menuCloseCallback, which
 * shrinks the window and then detaches the dialog.
 */
#include "duel/DuelPileDialog.h"

#include "duel/DuelPictures.h"
#include "engine/act/Act.h"
#include "engine/gfx/FrameAtlas.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/stage/Stage.h"
#include "ui/SoundManager.h"

namespace {

namespace act = engine::act;

constexpr const char* kSheet = "duel_dialog.plist";
constexpr const char* kSheetPicture = "duel_dialog.png";

}  // namespace

// Gives the middle of a cell, counting rows down from the top because y grows upwards. Card 7 in
// content 200 high is in column 1 of row 1, so it stands at x 150 and y 200 - 100 - 50 = 50.
engine::Vec2 DuelPileDialog::GridPlace(int i, float contentHeight) {
  return {float(i % kPerRow) * kCell + kCell / 2, contentHeight - float(i / kPerRow) * kCell - kCell / 2};
}

// The division drops the remainder and one row is added, so 13 cards give 300 and an empty list
// still gives 100.
float DuelPileDialog::ContentHeight(int n) { return float(n / kPerRow) * kCell + kCell; }

DuelPileDialog::~DuelPileDialog() {
  // The listener's callbacks hold a plain pointer to this dialog, so they must not stay registered
  // after it is gone.
  if (touchListener_) engine::Stage::instance().input().remove(touchListener_.get());
  // buildFrame sets layer_ after adding the sheet, so a dialog whose init failed early has no
  // sheet to remove.
  if (layer_) engine::Stage::instance().frames().removeSheet(kSheet);
}

bool DuelPileDialog::buildFrame(const Shape& shape, int n) {
  if (!Layer::init()) return false;
  engine::Stage& stage = engine::Stage::instance();
  stage.frames().addSheet(kSheet, kSheetPicture);
  SoundManager::GetInstance()->PreLoadSE({SoundManager::SE_DECIDE, SoundManager::SE_CANCEL});
  const engine::Size2 screen = stage.view().visibleSize();
  layer_ = engine::Layer::create();
  add(layer_.get());
  fTouchBG_ = false;

  engine::ColourLayer* dim = engine::ColourLayer::create({0, 0, 0}, kDim, screen);
  layer_->add(dim);
  // The window comes before the view, the button and the count, since these read its size and
  // become its children.
  buildWindow(shape, screen);
  buildView(shape, n);
  buildCloseButton();
  buildCount(n);
  listen();
  return true;
}

void DuelPileDialog::buildWindow(const Shape& shape, engine::Size2 screen) {
  s9Sprite_ = DuelPictures::frameOrEmpty(kWindowFrame, kInset);
  s9Sprite_->setContentSize({screen.w, shape.windowHeight});
  s9Sprite_->setPosition(screen.w / 2, screen.h * shape.windowY);
  layer_->add(s9Sprite_.get());
}

void DuelPileDialog::buildView(const Shape& shape, int n) {
  const engine::Size2 window = s9Sprite_->contentSize();
  const engine::Size2 view{window.w - kViewSideLess, window.h - shape.viewHeightLess};
  scrollLayer_ = engine::Layer::create();
  scrollLayer_->setContentSize({view.w, ContentHeight(n)});
  scrollView_ = engine::Scroller::create(view, scrollLayer_.get());
  scrollView_->setPosition(kViewX, shape.viewY);
  s9Sprite_->add(scrollView_.get());
  scrollView_->scrollToTop();
}

void DuelPileDialog::buildCloseButton() {
  engine::MenuButton* close =
      engine::MenuButton::fromSprites(DuelPictures::pictureOrEmpty(kCloseNormal), DuelPictures::pictureOrEmpty(kCloseSelected), nullptr,
                                      [this](engine::MenuButton* sender) { menuCloseCallback(sender); });
  const engine::Size2 window = s9Sprite_->contentSize();
  const engine::Size2 button = close->contentSize();
  close->setPosition(window.w - button.w / 2, window.h - button.h / 2);
  engine::Menu* menu = engine::Menu::create();
  menu->setPosition(0, 0);
  menu->add(close);
  s9Sprite_->add(menu);
}

void DuelPileDialog::buildCount(int n) {
  numLabel_ = engine::TextLabel::create(std::to_string(n), kFontPath, kCountSize);
  // Anchored at the bottom right, so a longer number grows to the left and keeps its margin.
  numLabel_->setAnchor({1, 0});
  numLabel_->setPosition(s9Sprite_->contentSize().w - kCountInset, kCountInset);
  numLabel_->setTextColour(kCountColour);
  numLabel_->enableShadow({0, 0, 0, 255}, {2, -2});
  s9Sprite_->add(numLabel_.get());
}

void DuelPileDialog::listen() {
  touchListener_ = engine::TouchListener::create();
  touchListener_->setSwallow(true);
  touchListener_->onBegan = [this](const engine::Touch& t) { return onTouchBegan(t); };
  touchListener_->onEnded = [this](const engine::Touch& t) { onTouchEnded(t); };
  // A cancelled touch counts as an ended one, so fTouchBG_ is cleared in either case.
  touchListener_->onCancelled = [this](const engine::Touch& t) { onTouchEnded(t); };
  engine::Stage::instance().input().addTouchListener(touchListener_.get(), layer_.get());
}

bool DuelPileDialog::onTouchBegan(const engine::Touch& touch) {
  // The window is a child of layer_, so its bounding box is in that layer's coordinates and the
  // touch has to be converted first.
  fTouchBG_ = !s9Sprite_->boundingBox().contains(layer_->toLocal(touch.location));
  return true;
}

void DuelPileDialog::onTouchEnded(const engine::Touch& touch) {
  const bool outside = !s9Sprite_->boundingBox().contains(layer_->toLocal(touch.location));
  // Both ends of the touch must lie outside: a drag that starts on the cards and leaves the window
  // does not close it.
  if (outside && fTouchBG_) menuCloseCallback(nullptr);
  fTouchBG_ = false;
}

engine::TimedAction* DuelPileDialog::GetOpenAction() {
  engine::RcPtr<DuelPileDialog> self(this);
  return act::sequence({
      act::call([self] {
        self->s9Sprite_->setScale(0);
        self->setVisible(true);
      }),
      act::onNode(s9Sprite_.get(), act::scaleTo(kScaleTime, 1)),
  });
}

engine::TimedAction* DuelPileDialog::scaleOutAction() { return act::onNode(s9Sprite_.get(), act::scaleTo(kScaleTime, 0)); }

engine::TimedAction* DuelPileDialog::GetCloseAction() {
  engine::RcPtr<DuelPileDialog> self(this);
  return act::sequence({scaleOutAction(), act::call([self] { self->menuCloseCallback(nullptr); })});
}

void DuelPileDialog::menuCloseCallback(engine::MenuButton*) {
  SoundManager::GetInstance()->PlaySE(SoundManager::SE_CANCEL);
  // Detaching may drop the last other reference, so the action holds one of its own until the call
  // is over.
  engine::RcPtr<DuelPileDialog> self(this);
  run(act::sequence({
      act::onNode(s9Sprite_.get(), act::scaleTo(kScaleTime, 0)),
      act::call([self] { self->detach(); }),
  }));
}
