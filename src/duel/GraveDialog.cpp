/*
 * Builds the scrolling window of a grave and answers touches on its cards. init makes the frame
 * first, because the cards, the touch listener and the pass button all go on nodes that come with
 * it. The cards shown are new ones made from the states of the given units, so those units are not
 * moved. A touch is remembered by unit id when it begins; if it ends close by on a card with that
 * id, the list's single unit window is opened, refilled or closed.
 */
#include "duel/GraveDialog.h"

#include "duel/DuelPictures.h"
#include "engine/act/Act.h"
#include "engine/base/Make.h"
#include "engine/nodes/Sprite.h"
#include "engine/stage/Stage.h"
#include "ui/DialogLayer.h"
#include "ui/SoundManager.h"

namespace {

namespace act = engine::act;

float squaredDistance(engine::Vec2 a, engine::Vec2 b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

}  // namespace

GraveDialog* GraveDialog::create(const std::vector<Unit*>& units, int z, PassFunction passFunc) {
  return engine::make<GraveDialog>(units, z, std::move(passFunc));
}

GraveDialog::GraveDialog(const std::vector<Unit*>& units, int z, PassFunction passFunc)
    : grave_(units), z_(z), passFunc_(std::move(passFunc)) {}

// The listener's callbacks hold a bare pointer to this dialog, so the listener must leave the
// stage's input before the dialog is gone.
GraveDialog::~GraveDialog() {
  if (cardListener_) engine::Stage::instance().input().remove(cardListener_.get());
}

bool GraveDialog::init() {
  const int n = int(grave_.size());
  if (!buildFrame({kWindowHeight, kWindowY, 100, 80}, n)) return false;
  addCards(grave_);
  grave_.clear();
  listenToCards();
  addPassButton();
  unitDialogLayer_ = UnitDialog::create(-1, nullptr, z_ + kUnitWindowZAbove);
  if (!unitDialogLayer_) return false;
  get_Layer()->add(unitDialogLayer_.get());
  return true;
}

void GraveDialog::addCards(const std::vector<Unit*>& grave) {
  engine::Layer* content = getScrollLayer();
  const float height = content->contentSize().h;
  const int n = int(grave.size());
  for (int i = 0; i < n; ++i) {
    // The grave is read from its end: of 5 units, place 0 shows index 4 and place 4 shows index 0.
    const UnitState& source = grave[size_t(n - 1 - i)]->state();
    Unit* card = Unit::create();
    card->SetUnitData(source.UnitId, 0, source.ReleaseGrade, source.fSkillOpen);
    card->setVisible(true);
    // Stones that are not released appear here too, as empty ones: SetUnitData hid them, and this
    // call turns on every stone that has a colour.
    card->SetUnitVisible(true, true, true, true, false);
    card->getLockArmature()->setVisible(false);
    card->setPosition(GridPlace(i, height));
    pUnits_.push_back(card);
    content->add(card);
  }
}

void GraveDialog::addPassButton() {
  passButton_ = engine::MenuButton::fromSprites(DuelPictures::pictureOrEmpty(kPassNormal), DuelPictures::pictureOrEmpty(kPassSelected), nullptr,
                                                [this](engine::MenuButton* sender) { menuPassCallback(sender); });
  const engine::Size2 button = passButton_->contentSize();
  passButton_->setPosition(getS9Sprite()->contentSize().w / 2, button.h);
  if (engine::TextLabel* label = engine::TextLabel::create(kPassText, DialogLayer::kFontPath, DialogLayer::kFontSize)) {
    label->setAnchor({0.5f, 0.5f});
    label->setPosition(button.w / 2, button.h / 2);
    label->setVisible(bool(passFunc_));
    passButton_->add(label);
  }
  passButton_->setVisible(bool(passFunc_));
  engine::Menu* menu = engine::Menu::create();
  menu->setPosition(0, 0);
  menu->add(passButton_.get());
  getS9Sprite()->add(menu);
}

void GraveDialog::listenToCards() {
  cardListener_ = engine::TouchListener::create();
  cardListener_->onBegan = [this](const engine::Touch& t) {
    onCardTouchBegan(t);
    return true;
  };
  cardListener_->onEnded = [this](const engine::Touch& t) { onCardTouchEnded(t); };
  engine::Stage::instance().input().addTouchListener(cardListener_.get(), scrollView());
}

Unit* GraveDialog::cardAt(engine::Vec2 screenPoint) const {
  const engine::Vec2 local = getScrollLayer()->toLocal(screenPoint);
  for (Unit* card : pUnits_) {
    if (card->IsHit(local, Unit::HIT_UNIT_SPRITE)) return card;
  }
  return nullptr;
}

void GraveDialog::onCardTouchBegan(const engine::Touch& touch) {
  // -1 stands for no card, so a touch that starts beside the cards matches none when it ends, even
  // though touchStartPos_ still holds an older point.
  setTouchBeginId(-1);
  if (Unit* card = cardAt(touch.location)) {
    setTouchBeginId(card->getUnitId());
    touchStartPos_ = touch.location;
  }
}

void GraveDialog::onCardTouchEnded(const engine::Touch& touch) {
  // A move of 30 by 35 gives 2125 and still counts as a tap; 40 by 30 gives 2500 and is taken as
  // scrolling.
  if (squaredDistance(touch.location, touchStartPos_) > kTapSlopSquared) return;
  Unit* card = cardAt(touch.location);
  if (card && card->getUnitId() == getTouchBeginId()) toggleUnitWindow(card);
}

void GraveDialog::toggleUnitWindow(Unit* card) {
  UnitDialog* window = unitDialogLayer_.get();
  // The match is by unit id, so tapping another copy of the unit shown also closes the window.
  if (window->isVisible() && window->GetNowUnitId() == card->getUnitId()) {
    window->run(window->GetCloseAction());
    return;
  }
  const bool hidden = !window->isVisible();
  window->Setting(card, nullptr, UnitDialog::POSITION_GRAVE, 0);
  if (hidden) window->run(window->GetOpenAction());
}

void GraveDialog::menuPassCallback(engine::MenuButton*) {
  SoundManager::GetInstance()->PlaySE(SoundManager::SE_DECIDE);
  if (passFunc_) passFunc_();
  menuCloseCallback(nullptr);
}

engine::TimedAction* GraveDialog::scaleOutAction() {
  // init fails without the unit window, so the pointer is set by now; the window closes together
  // with the list.
  return act::together({DuelPileDialog::scaleOutAction(), unitDialogLayer_->GetCloseAction()});
}
