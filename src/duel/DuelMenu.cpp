/*
 * A drawer with the pass and retire buttons that slides in over a dimmed duel. A touch on the tab
 * drags openSprite_ and dims myLayer_ along with it; on release an open or close action on
 * myLayer_ finishes the move and sets the depth and isFullOpen_. While that action runs, new
 * touches are refused. Retiring goes from the dialog through its answer and a short delay to the
 * hub, while the help page stands apart with a listener of its own.
 */
#include "duel/DuelMenu.h"

#include <algorithm>
#include <cmath>

#include "data/GameStatus.h"
#include "duel/DuelHubReturn.h"
#include "engine/act/Act.h"
#include "engine/base/Make.h"
#include "engine/nodes/TextLabel.h"
#include "engine/stage/Stage.h"
#include "ui/DecorateLabel.h"
#include "ui/DialogLayer.h"
#include "ui/FlexibleWindow.h"
#include "ui/SoundManager.h"

namespace {

namespace act = engine::act;

constexpr engine::Rgb kBlack{0, 0, 0};
constexpr float kQuestionDrop = 40;
// Four lines between the window's top and the button row need a size below the template's.
constexpr float kQuestionSize = 26;
constexpr uint8_t kHelpDim = 200;
constexpr int kHelpLineWidth = 580;
constexpr uint16_t kHelpTextSize = 28;

constexpr const char* kHelpText =
    "＜ゲームの操作方法＞\n\n・基本的な操作方法\n画面中のユニットをタッチすることで、ユニットウィンドウが表示されます。\n"
    "ユニットウィンドウには、そのユニットの説明文や、スキルの効果などが表示され、ユニットが手札にある場合は「召喚」"
    "「特殊召喚」のボタンが、ユニットが場に出ている場合は「攻撃」「スキル」のボタンが表示されます。\n"
    "そのユニットにおこなわせたい行動のボタンをタッチしてください。\n"
    "※アクティブになっていないボタンは、その行動をおこなうことはできません。\n\n・山札の確認方法：\n"
    "山札のマークをタッチすることで、残りの山札の枚数が表示されます。\n\n・墓地の確認方法：\n"
    "墓地のマークをタッチすることで、墓地に送られたユニットが確認できます。\n\n・パスの操作方法：\n"
    "墓地のマークをタッチすると、ユニットの一覧の下に「パス」ボタンが表示されますので、任意にパスをおこなう場合は、"
    "このボタンをタッチしてください。\n\n・ショートカット操作：\n召喚 ⇒「召喚したい手札のユニットを上にフリック」\n"
    "特殊召喚 ⇒「特殊召喚したい手札のユニットを下にフリック」\n"
    "攻撃 ⇒「攻撃をおこないたい場にいるユニットを上にフリック」\n"
    "スキルを使用 ⇒「スキルを使用したい場にいるユニットを下にフリック」\n";

engine::Sprite* pictureOrEmpty(const char* name) {
  // The callers read sizes and add children without asking, so a missing picture becomes an empty
  // sprite and not null.
  engine::Sprite* sprite = engine::Sprite::createNamed(name);
  return sprite ? sprite : engine::Sprite::create();
}

}  // namespace

DuelMenu* DuelMenu::create(float closeZ, float openZ, PassFunction pass) {
  return engine::make<DuelMenu>(closeZ, openZ, std::move(pass));
}

DuelMenu::DuelMenu(float closeZ, float openZ, PassFunction pass)
    : ColourLayer(kBlack, 0, engine::Stage::instance().view().visibleSize()),
      openGlobalZ_(openZ),
      closeGlobalZ_(closeZ),
      passFunc_(std::move(pass)) {}

DuelMenu::~DuelMenu() {
  // The listener is registered with the stage's input and its callbacks hold a plain this, so it
  // has to go before the menu does.
  if (touchListener_) engine::Stage::instance().input().remove(touchListener_.get());
}

bool DuelMenu::init() {
  if (!ColourLayer::init()) return false;
  isFullOpen_ = false;
  setZ(int(openGlobalZ_));
  myLayer_ = engine::ColourLayer::create(kBlack, 0);
  if (!myLayer_) return false;
  add(myLayer_.get());
  buildTab(engine::Stage::instance().view().visibleSize().h);
  buildButtons();
  listen();
  SoundManager::GetInstance()->PreLoadSE({SoundManager::SE_DECIDE, SoundManager::SE_CANCEL});
  return true;
}

void DuelMenu::buildTab(float height) {
  openSprite_ = pictureOrEmpty(kTab);
  openSprite_->setPosition(S_SCROLL_WIDTH_MIN, height / 2 + kTabLift);
  myLayer_->add(openSprite_.get());
  const engine::Size2 tab = openSprite_->contentSize();

  menuArrow_ = pictureOrEmpty(kArrow);
  menuArrow_->setPosition(tab.w, tab.h / 2);
  menuArrow_->setVisible(false);
  // The arrow and the belt hang on the tab, so moving openSprite_ alone carries the whole drawer.
  openSprite_->add(menuArrow_.get());

  beltSprite_ = pictureOrEmpty(kBelt);
  // A belt 400 wide is put at x = -200, half its width to the left of the tab's edge.
  beltSprite_->setPosition(-beltSprite_->contentSize().w / 2, tab.h / 2);
  openSprite_->add(beltSprite_.get());
}

void DuelMenu::buildButtons() {
  buttons_ = engine::Menu::create();
  buttons_->setPosition(0, 0);
  beltSprite_->add(buttons_.get());
  // Pass must stay the first child, because IsSelectedMenuButton looks at that one alone.
  buttons_->add(beltButton("パス", kPassX, [this](engine::MenuButton* sender) { menuPassCallback(sender); }));
  buttons_->add(beltButton("リタイア", kRetireX, [this](engine::MenuButton*) {
    SoundManager::GetInstance()->PlaySE(SoundManager::SE_DECIDE);
    RetireDialog(int(openGlobalZ_));
  }));
}

engine::MenuButton* DuelMenu::beltButton(const char* text, float x, engine::MenuButton::Callback callback) {
  engine::MenuButton* item = engine::MenuButton::fromSprites(pictureOrEmpty(kButtonNormal),
                                                             pictureOrEmpty(kButtonSelected), nullptr, std::move(callback));
  item->setPosition(x, beltSprite_->contentSize().h / 2);
  // Without a label the button is still made and still works.
  if (engine::TextLabel* label = engine::TextLabel::create(text, DialogLayer::kFontPath, DialogLayer::kFontSize)) {
    label->setAnchor({0.5f, 0.5f});
    label->setPosition(item->contentSize().w / 2, item->contentSize().h / 2);
    item->add(label);
  }
  return item;
}

void DuelMenu::listen() {
  touchListener_ = engine::TouchListener::create();
  touchListener_->setSwallow(true);
  touchListener_->onBegan = [this](const engine::Touch& t) { return onTouchBegan(t); };
  touchListener_->onMoved = [this](const engine::Touch& t) { onTouchMoved(t); };
  touchListener_->onEnded = [this](const engine::Touch& t) { onTouchEnded(t); };
  // A cancelled touch ends like a lifted one, so the drawer is not left standing halfway.
  touchListener_->onCancelled = [this](const engine::Touch& t) { onTouchEnded(t); };
  engine::Stage::instance().input().addTouchListener(touchListener_.get(), myLayer_.get());
  isFollowing_ = false;
  lastTouchPoint_ = oneBeforeLastTouchPoint_ = {0, 0};
}

void DuelMenu::SetCloseZ() { setZ(int(closeGlobalZ_)); }

void DuelMenu::SetOpenZ() { setZ(int(openGlobalZ_)); }

uint8_t DuelMenu::dimAt(float x) const {
  // At x = 24 the dim is 0, and half of S_SCROLL_WIDTH_MAX further on it is half of kOpenDim. Left
  // of 24 the value is negative, so it is clamped before the cast to uint8_t. At the fully open x
  // it stays just below kOpenDim, and the open action's fade makes up the rest.
  const float dim = std::floor((x - 24) / S_SCROLL_WIDTH_MAX * kOpenDim);
  return uint8_t(std::clamp(dim, 0.0f, 255.0f));
}

engine::TimedAction* DuelMenu::GetOpenAction() {
  // The action holds the menu, so the callback still finds it if its parent lets go during the
  // slide.
  engine::RcPtr<DuelMenu> self(this);
  // The slide's length is fixed from this position, so the action should run at once.
  // AUTO_SCROLL_SPEED is a duration: from halfway the slide takes half of it, and a larger value
  // makes it slower.
  const engine::Vec2 at = openSprite_->position();
  const engine::Vec2 open{S_SCROLL_WIDTH_MAX, at.y};
  return act::sequence({
      act::call([self] {
        self->SetOpenZ();
        self->isFullOpen_ = true;
      }),
      act::fadeTo(kDimTime, kOpenDim),
      act::onNode(openSprite_.get(), act::moveTo((S_SCROLL_WIDTH_MAX - at.x) / S_SCROLL_WIDTH_MAX * AUTO_SCROLL_SPEED, open)),
      act::onNode(openSprite_.get(), act::place(open)),
  });
}

engine::TimedAction* DuelMenu::GetCloseAction() {
  engine::RcPtr<DuelMenu> self(this);
  const engine::Vec2 at = openSprite_->position();
  const engine::Vec2 closed{S_SCROLL_WIDTH_MIN, at.y};
  // The reverse of opening: the drawer slides back and the dim fades first, and the depth drops at
  // the end, so the menu stays in front for as long as it shows.
  return act::sequence({
      act::onNode(openSprite_.get(), act::moveTo(at.x / S_SCROLL_WIDTH_MAX * AUTO_SCROLL_SPEED, closed)),
      act::fadeTo(kDimTime, 0),
      act::call([self] {
        self->SetCloseZ();
        self->isFullOpen_ = false;
      }),
      act::onNode(openSprite_.get(), act::place(closed)),
  });
}

void DuelMenu::menuPassCallback(engine::MenuButton*) {
  // The pass function may be empty. It runs before the close action is made, so it must leave the
  // menu alive.
  if (passFunc_) passFunc_();
  myLayer_->run(GetCloseAction());
}

void DuelMenu::RetireDialog(int z) {
  DialogLayer* dialog = DialogLayer::create(true);
  if (!dialog) return;
  // The question is a child of the menu: a plain pointer, so that it does not hold the menu.
  FlexibleWindow* window = dialog->makeTemplateDialogWithText(
      myLayer_.get(), {512, 256}, std::vector<std::string>{"は　い", "いいえ"}, kRetireQuestion,
      [this](int index) { onRetireAnswer(index); });
  if (!window) return;
  dialog->setZ(z);
  // If the window has no such text, the template's look stays.
  if (auto* text = dynamic_cast<engine::TextLabel*>(window->childByName("text"))) {
    text->setFont(DialogLayer::kFontPath, kQuestionSize);
    text->setAnchor({0.5f, 1});
    // Anchored at its top middle, the text hangs down from 40 below the window's top edge: y = 216
    // in a window 256 high.
    text->setPosition(window->contentSize().w / 2, window->contentSize().h - kQuestionDrop);
  }
}

void DuelMenu::onRetireAnswer(int index) {
  // Index 0 is the first button, the yes; other answers only play the cancel sound and leave the
  // menu as it is.
  if (index != 0) {
    SoundManager::GetInstance()->PlaySE(SoundManager::SE_CANCEL);
    return;
  }
  SoundManager::GetInstance()->PlaySE(SoundManager::SE_DECIDE);
  GameStatus::getInstance().setContinue(0);
  engine::RcPtr<DuelMenu> self(this);
  // Runs on the menu itself and not on myLayer_, so it does not count as a slide in onTouchBegan.
  // The held pointer keeps the menu alive through the delay.
  run(act::sequence({act::delay(kRetireDelay), act::call([self] { self->retire(); })}));
}

void DuelMenu::retire() {
  SoundManager::GetInstance()->StopBGM();
  DuelHubReturn::toHub(kRetirePage);
}

void DuelMenu::ShowMenuArrow() {
  const engine::Size2 tab = openSprite_->contentSize();
  // An earlier loop must end first, or two would move the arrow together.
  menuArrow_->stopActions();
  menuArrow_->setVisible(true);
  const bool open = isFullOpen_;
  menuArrow_->setRotation(open ? 180 : 0);
  // With a tab 50 wide and a travel of 20, the arrow runs from 50 to 70 when the menu is closed,
  // and turned round from 70 to 50 when it is open.
  const engine::Vec2 start{open ? tab.w + kArrowTravel : tab.w, tab.h / 2};
  const engine::Vec2 travel{open ? -kArrowTravel : kArrowTravel, 0};
  // moveBy is relative, so the arrow is put back at the start of each round and does not drift
  // away.
  menuArrow_->run(act::repeatForever(act::sequence({act::place(start), act::moveBy(kArrowTime, travel)})));
}

void DuelMenu::HideMenuArrow() {
  menuArrow_->setVisible(false);
  menuArrow_->stopActions();
}

bool DuelMenu::onTouchBegan(const engine::Touch& touch) {
  // A running open or close action would pull the drawer against the finger.
  if (myLayer_->runningActionCount() > 0) return false;
  const engine::Vec2 local = myLayer_->toLocal(touch.location);
  if (openSprite_->boundingBox().contains(local)) {
    lastTouchPoint_ = touch.location;
    isFollowing_ = true;
    SetOpenZ();
    ShowMenuArrow();
    return true;
  }
  // While the layer is dimmed it takes touches beside the tab, so they do not reach the duel
  // below; at opacity 0 they pass through.
  if (myLayer_->hit(local) && myLayer_->opacity() != 0) {
    lastTouchPoint_ = touch.location;
    isFollowing_ = false;
    return true;
  }
  return false;
}

void DuelMenu::onTouchMoved(const engine::Touch& touch) {
  if (!isFollowing_) return;
  const float dx = touch.location.x - lastTouchPoint_.x;
  // Two points are kept because the last move often lies where the finger lifts, which would give
  // no direction.
  oneBeforeLastTouchPoint_ = lastTouchPoint_;
  lastTouchPoint_ = touch.location;
  engine::Vec2 at = openSprite_->position();
  at.x = std::clamp(at.x + dx, S_SCROLL_WIDTH_MIN, S_SCROLL_WIDTH_MAX);
  openSprite_->setPosition(at);
  myLayer_->setOpacity(dimAt(at.x));
}

void DuelMenu::onTouchEnded(const engine::Touch& touch) {
  HideMenuArrow();
  if (isFollowing_) {
    // Moves at 300 and 340 and a release at 340 compare 340 with 300, so the drawer opens. After a
    // tap without a move the older point is still 0, so this counts as rightward and opens too.
    const bool leftward = touch.location.x < oneBeforeLastTouchPoint_.x;
    myLayer_->run(leftward ? GetCloseAction() : GetOpenAction());
  } else if (!beltSprite_->boundingBox().contains(openSprite_->toLocal(touch.location))) {
    // Reached by a touch that began on the dimmed layer: lifting off the belt closes the drawer,
    // lifting on it leaves it open.
    myLayer_->run(GetCloseAction());
  }
  isFollowing_ = false;
  lastTouchPoint_ = oneBeforeLastTouchPoint_ = {0, 0};
}

bool DuelMenu::IsSelectedMenuButton() const {
  const auto& items = buttons_->children();
  if (items.empty()) return false;
  auto* first = dynamic_cast<engine::MenuButton*>(items.front().get());
  return first && first->isSelected();
}

bool DuelMenu::AddButton(engine::MenuButton*) { return true; }

void DuelMenu::HelpDialog(int z) {
  engine::ColourLayer* help = engine::ColourLayer::create(kBlack, kHelpDim);
  if (!help) return;
  myLayer_->add(help, z);
  DecorateLabel* text = DecorateLabel::create();
  if (text) {
    text->setTextSize(kHelpTextSize);
    text->setWidth(kHelpLineWidth);
    text->setAnchorPoint({0.5f, 0.5f});
    text->setPosition(help->contentSize().w / 2, help->contentSize().h / 2);
    help->add(text);
    text->setText(kHelpText);
  }
  engine::RcPtr<engine::TouchListener> listener(engine::TouchListener::create());
  listener->setSwallow(true);
  // Claims each touch while the page is up; with the swallowing this keeps them from what lies
  // below.
  listener->onBegan = [](const engine::Touch&) { return true; };
  // The listener goes with the page, so it holds the page by a plain pointer.
  engine::TouchListener* raw = listener.get();
  listener->onEnded = [help, raw](const engine::Touch&) {
    SoundManager::GetInstance()->PlaySE(SoundManager::SE_CANCEL);
    // The listener is bound to the page, so it is removed before the page is detached.
    engine::Stage::instance().input().remove(raw);
    help->detach();
  };
  engine::Stage::instance().input().addTouchListener(listener.get(), help);
}
