// The result dialog's frame: its making, the open and close actions, the
// windows and buttons its pages are built from, and the reveal both result
// pages start with.
#include "duel/DuelResultDialog.h"

#include "duel/DuelResultDialogInternal.h"
#include "engine/act/Act.h"
#include "engine/base/Log.h"
#include "engine/base/Make.h"
#include "engine/nodes/MenuButton.h"

using namespace DuelResultDialogInternal;
namespace act = engine::act;

// The list is copied into the dialog, so the caller's own may go away afterwards. The page is
// built by init() and stays hidden until the open action runs.
DuelResultDialog* DuelResultDialog::create(E_DIALOG_TYPE type, const _REWARD_LIST& list, float baseZ, bool won) {
  return engine::make<DuelResultDialog>(type, list, baseZ, won);
}

DuelResultDialog::DuelResultDialog(E_DIALOG_TYPE type, const _REWARD_LIST& list, float baseZ, bool won)
    : type_(type), baseGlobalZ_(baseZ), rewardList_(list), won_(won) {}

DuelResultDialog::~DuelResultDialog() {
  // Covers a dialog that was closed without removal, whose listener is still registered and whose
  // callbacks hold a plain pointer to it.
  if (touchListener_) engine::Stage::instance().input().remove(touchListener_.get());
}

// The order matters: the layer exists before the listener is attached to it, the picture sheet is
// loaded before a page looks its pictures up by name, and the per-frame update starts only once
// the page's labels and buttons are there.
bool DuelResultDialog::init() {
  if (!Layer::init()) return false;
  setVisible(false);
  layer_ = engine::Layer::create();
  if (!layer_) return false;
  add(layer_.get());
  engine::Stage& stage = engine::Stage::instance();
  stage.frames().addSheet(kMenuSheet, kMenuPicture);
  SoundManager::GetInstance()->PreLoadSE({SoundManager::SE_DECIDE, SoundManager::SE_CANCEL});

  touchListener_ = engine::TouchListener::create();
  touchListener_->setSwallow(true);
  touchListener_->onBegan = [this](const engine::Touch& t) { return onTouchBegan(t); };
  touchListener_->onEnded = [this](const engine::Touch& t) { onTouchEnded(t); };
  stage.input().addTouchListener(touchListener_.get(), layer_.get());
  // Hidden nodes still hear touches: the dialog keeps them only while it is shown.
  touchListener_->setEnabled(false);

  // The pages fill in the members that update() works on later. The continue pages have no reveal,
  // so their buttons answer from the start.
  switch (type_) {
    case E_DIALOG_QUEST_RESULT:
      buildQuestResult();
      break;
    case E_DIALOG_NORMAL_DUEL:
      buildNormalDuel();
      break;
    case E_DIALOG_QUEST_CONTINUE:
      // The last argument is false: this offer takes no crystal itself, and the payment is left to
      // the server call that follows the "はい".
      buildContinue("クリスタル#{i35}を1つ消費して\nコンティニューしますか？", "いいえ", "はい", E_PUSH_CONTINUE_NO,
                    E_PUSH_CONTINUE_YES, false);
      break;
    case E_DIALOG_DUEL_CONTINUE:
      buildContinue("クリスタル#{i35}を3つ消費して\nコンティニューしますか？", "諦める", "再挑戦",
                    E_PUSH_DUEL_GIVE_UP, E_PUSH_DUEL_RETRY, true);
      break;
  }
  stage.ticker().everyFrame(this);
  return true;
}

// Claiming each touch, together with the swallowing listener, keeps the duel below from reacting
// while the dialog is shown.
bool DuelResultDialog::onTouchBegan(const engine::Touch&) { return true; }

void DuelResultDialog::onTouchEnded(const engine::Touch&) {}

engine::TimedAction* DuelResultDialog::GetOpenAction() {
  // The steps hold a counted reference, so the dialog lives at least as long as an action that
  // still has to touch it.
  engine::RcPtr<DuelResultDialog> self(this);
  return act::onNode(this, act::sequence({
                               act::call([self] {
                                 // The scale drops to 0 before the dialog becomes visible; the
                                 // other way round it could show at full size before growing.
                                 self->setScale(0);
                                 self->setVisible(true);
                                 self->touchListener_->setEnabled(true);
                               }),
                               act::scaleTo(kOpenTime, 1),
                           }));
}

// With remove false the dialog stays in the tree, hidden and with its listener switched off, so it
// can be opened again. With remove true it also gives up the listener and leaves its parent.
engine::TimedAction* DuelResultDialog::GetCloseAction(bool remove) {
  engine::RcPtr<DuelResultDialog> self(this);
  std::vector<engine::TimedAction*> steps{act::call([self] { self->setScale(1); }), act::scaleTo(kCloseTime, 0),
                                          act::call([self] {
                                            self->setVisible(false);
                                            // Switched off only after the shrink, so touches are
                                            // still kept from the duel while the window closes.
                                            self->touchListener_->setEnabled(false);
                                          })};
  if (remove) {
    steps.push_back(act::call([self] {
      engine::Stage::instance().input().remove(self->touchListener_.get());
      self->detach();
    }));
  }
  return act::onNode(this, act::sequence(steps));
}

// --- building blocks

engine::Sprite* DuelResultDialog::addWindow(const char* picture, engine::Vec2 at) {
  engine::Sprite* window = pictureOrEmpty(picture);
  window->setPosition(at);
  layer_->add(window);
  return window;
}

engine::Menu* DuelResultDialog::addButtons(engine::Node* window) {
  engine::Menu* menu = engine::Menu::create();
  menu->setPosition(0, 0);
  menu->setCascadeColour(true);
  window->add(menu);
  return menu;
}

engine::MenuButton* DuelResultDialog::addButton(engine::Menu* menu, const std::string& text, engine::Vec2 at,
                                                engine::MenuButton::Callback callback, uint16_t textSize) {
  // No picture is given for the disabled state; a button that waits is shown by the grey tint of
  // its menu instead.
  engine::MenuButton* item = engine::MenuButton::fromSprites(pictureOrEmpty(kButtonNormal),
                                                             pictureOrEmpty(kButtonSelected), nullptr, std::move(callback));
  item->setPosition(at);
  item->setCascadeColour(true);
  const engine::Size2 size = item->contentSize();
  // The letters grey with their button while it waits for the reveal.
  if (DecorateLabel* label = centred(item, text, {size.w / 2, size.h / 2}, textSize)) label->setCascadeColour(true);
  menu->add(item);
  return item;
}

// Works on the page's whole menu, so questButton_ must have been set by the page's build method
// first.
void DuelResultDialog::setButtonsLive(bool live) {
  questButton_->setEnabled(live);
  // The menu's tint reaches its buttons and their letters; tinting both would grey twice.
  questButton_->setColour(live ? kWhite : kGrey);
}

// The time step is ignored: the reveal advances by frames, so its length depends on the frame
// rate.
void DuelResultDialog::update(float) {
  if (type_ == E_DIALOG_QUEST_RESULT) updateQuestResult();
  if (type_ == E_DIALOG_NORMAL_DUEL) updateNormalDuel();
}

// With 60 frames and an amount of 100, the first call shows 0, the 31st shows 50, and the 61st
// shows 100, resets count_ for the next user and returns true. The label must exist.
bool DuelResultDialog::countUp(DecorateLabel* label, const char* format, int amount) {
  label->setText(engine::strf(format, int(count_ / float(animFrame_) * float(amount))));
  count_ += 1;
  if (count_ <= float(animFrame_)) return false;
  // Writes the exact amount once more, so that rounding in the float steps cannot leave the label
  // one short.
  label->setText(engine::strf(format, amount));
  count_ = 0;
  return true;
}

// Both result pages wait half a count-up, then count the basic reward up.
bool DuelResultDialog::revealBasicReward() {
  switch (updateState_) {
    case 0:
      count_ += 1;
      // With the default of 60 frames this waits 30 frames.
      if (count_ >= float(animFrame_ / 2)) {
        count_ = 0;
        updateState_ = 1;
      }
      break;
    case 1:
      // An amount of 0 skips the count at once. The test must come first, since a normal duel
      // without coins has no gold label to count on.
      if (questGoldNum_ <= 0 || countUp(questGoldLabel_.get(), "%d枚", questGoldNum_)) updateState_ = 2;
      break;
    default:
      return false;
  }
  return true;
}
