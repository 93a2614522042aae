/*
 * Builds a window that shows a copy of one duel card with its texts and buttons. init makes the
 * nodes once, all below layer_, and must run before the other methods, which use those nodes
 * directly. Setting then refills the window in place, while the opening and closing actions change
 * its scale, visibility and touch listener. The caller has to run the action it gets; the close
 * button runs its own.
 */
#include "duel/UnitDialog.h"

#include <vector>

#include "engine/act/Act.h"
#include "engine/base/Make.h"
#include "engine/nodes/MenuButton.h"
#include "engine/stage/Stage.h"
#include "ui/SoundManager.h"

namespace {

namespace act = engine::act;

constexpr engine::Rgb kWhite{255, 255, 255};

}  // namespace

UnitDialog* UnitDialog::create(int, engine::Menu*, int z) { return engine::make<UnitDialog>(z); }

UnitDialog::~UnitDialog() {
  // The callbacks hold a bare this, so the listener leaves the stage's input before the dialog is
  // gone; it is null when init never reached it.
  if (touchListener_) engine::Stage::instance().input().remove(touchListener_.get());
}

bool UnitDialog::init() {
  if (!Layer::init()) return false;
  setVisible(false);
  layer_ = engine::Layer::create();
  add(layer_.get());

  window_ = engine::Sprite::createNamed(kWindowFrame);
  // An empty sprite stands in for a lacking frame picture, so the card, texts and buttons still
  // have a parent.
  if (!window_) window_ = engine::Sprite::create();
  layer_->add(window_.get());
  const engine::Size2 size = window_->contentSize();

  unitData_ = Unit::create();
  window_->add(unitData_.get());
  nameLabel_ = DecorateLabel::create();
  nameLabel_->setPosition(kTextX, size.h - kNameDrop);
  window_->add(nameLabel_.get());
  infoLabel_ = DecorateLabel::create();
  infoLabel_->setPosition(kTextX, size.h - kInfoDrop);
  infoLabel_->setWidth(kInfoWidth);
  window_->add(infoLabel_.get());
  buttons_ = engine::Menu::create();
  buttons_->setPosition(0, 0);
  window_->add(buttons_.get());

  engine::MenuButton* close = engine::MenuButton::fromSprites(
      engine::Sprite::createNamed(kCloseNormal), engine::Sprite::createNamed(kCloseSelected), nullptr,
      [this](engine::MenuButton* sender) { menuCloseCallback(sender); });
  closeButton_ = engine::Menu::create();
  closeButton_->setPosition(0, 0);
  window_->add(closeButton_.get());
  if (close) {
    const engine::Size2 button = close->contentSize();
    close->setPosition(size.w - button.w / 2, size.h - button.h / 2);
    closeButton_->add(close);
  }

  touchListener_ = engine::TouchListener::create();
  touchListener_->setSwallow(true);
  touchListener_->onBegan = [this](const engine::Touch& t) { return onTouchBegan(t); };
  touchListener_->onEnded = [this](const engine::Touch& t) { onTouchEnded(t); };
  engine::Stage::instance().input().addTouchListener(touchListener_.get(), layer_.get());
  // onTouchBegan does not look at visibility, so an enabled listener would swallow touches over
  // the hidden window.
  touchListener_->setEnabled(false);
  return true;
}

// The upper place keeps the bottom edge at 560 and the lower one the top edge at 464, whatever the
// height: a height of 200 gives y = 660 and 364, and 722 for the grave place.
engine::Vec2 UnitDialog::placeOf(E_POSITION_TYPE position) const {
  const float x = layer_->contentSize().w / 2;
  const float h = window_->contentSize().h;
  switch (position) {
    case POSITION_UPPER:
      return {x, kUpperBottom + h / 2};
    case POSITION_LOWER:
      return {x, kLowerTop - h / 2};
    case POSITION_GRAVE:
      return {x, kGraveBase + h};
  }
  return {0, 0};
}

void UnitDialog::Setting(Unit* unit, engine::Menu* menu, E_POSITION_TYPE position, int) {
  window_->setPosition(placeOf(position));
  if (unit) showUnit(unit);
  // Emptied even when menu is null, so no button of the previous unit stays behind.
  buttons_->clearChildren();
  if (menu) takeButtons(menu);
}

void UnitDialog::showUnit(Unit* unit) {
  Unit* card = unitData_.get();
  card->SetUnitData(unit->getUnitId(), unit->getUnitSide(), unit->getReleaseGrade(), unit->getfSkillOpen());
  card->setPosition(kCardInset, window_->contentSize().h - kCardInset);
  card->setVisible(true);
  // Has to come before the copying below, as it shows every stone again.
  card->SetUnitVisible(true, true, true, true, false);
  card->getLockArmature()->setVisible(false);
  card->setColour(unit->colour());
  for (int i = 0; i < 3; ++i) {
    engine::Sprite* shown = unit->getAtkSprite()[i].get();
    if (shown) card->getAtkSprite()[i]->setVisible(shown->isVisible());
  }
  if (unit->getSkillSprite()) card->getSkillSprite()->setVisible(unit->getSkillSprite()->isVisible());
  if (unit->getSkillNerfSprite()) card->getSkillNerfSprite()->setVisible(unit->getSkillNerfSprite()->isVisible());
  nameLabel_->setText(unit->getName());
  infoLabel_->setColour(kWhite);
  infoLabel_->setText(unit->getInfoText());
}

void UnitDialog::takeButtons(engine::Menu* menu) {
  // removeChild changes the menu's own list, hence the copy, whose references also keep each item
  // alive between its two parents. The caller's menu ends up empty.
  std::vector<engine::RcPtr<engine::Node>> items(menu->children().begin(), menu->children().end());
  const float n = float(items.size());
  // Fewer buttons stand further apart: three are 192 apart, two 352. In a window 640 wide that
  // gives x = 128, 320, 512 or 144, 496, and a single button lands at 320.
  const float spacing = (3 - n) * kButtonStep + kButtonBase;
  const float first = window_->contentSize().w / 2 - spacing * (n - 1) / 2;
  for (size_t i = 0; i < items.size(); ++i) {
    menu->removeChild(items[i].get(), false);
    items[i]->setPosition(first + spacing * float(i), kButtonY);
    buttons_->add(items[i].get());
  }
}

int UnitDialog::GetNowUnitId() const { return unitData_->getUnitId(); }

engine::TimedAction* UnitDialog::GetOpenAction() {
  // The counted reference keeps the dialog alive as long as the action exists.
  engine::RcPtr<UnitDialog> self(this);
  return act::onNode(window_.get(), act::sequence({
                                        act::call([self] {
                                          self->window_->setScale(0);
                                          self->setVisible(true);
                                          self->touchListener_->setEnabled(true);
                                        }),
                                        act::scaleTo(kScaleTime, 1),
                                    }));
}

engine::TimedAction* UnitDialog::GetCloseAction() {
  engine::RcPtr<UnitDialog> self(this);
  return act::onNode(window_.get(), act::sequence({
                                        act::scaleTo(kScaleTime, 0),
                                        act::call([self] {
                                          // Comes after the shrinking, so the window still claims
                                          // touches while it closes.
                                          self->setVisible(false);
                                          self->touchListener_->setEnabled(false);
                                        }),
                                    }));
}

void UnitDialog::menuCloseCallback(engine::MenuButton*) {
  SoundManager::GetInstance()->PlaySE(SoundManager::SE_CANCEL);
  run(GetCloseAction());
}

bool UnitDialog::onTouchBegan(const engine::Touch& touch) {
  // The window's box is in the space of layer_, its parent, so the touch is converted first.
  return window_->boundingBox().contains(layer_->toLocal(touch.location));
}

void UnitDialog::onTouchEnded(const engine::Touch&) {}
