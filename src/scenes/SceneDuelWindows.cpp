// The lobby's windows: the deck check and matching, the opponent's intro that
// starts the duel, and the record and reward texts.
#include "data/GameStatus.h"
#include "engine/act/Act.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuButton.h"
#include "engine/nodes/Sprite.h"
#include "scenes/DeckNodes.h"
#include "scenes/SceneDuel.h"
#include "ui/DecorateLabel.h"
#include "ui/DialogLayer.h"
#include "ui/FlexibleWindow.h"

namespace {

constexpr engine::Size2 kFramedWindow{576, 496};
constexpr engine::Vec2 kFramedTextAt{288, 348};
constexpr float kWindowButtonSpread = 100;
constexpr float kWindowButtonLift = 96;
constexpr engine::Size2 kNoDeckWindow{512, 256};
constexpr engine::Size2 kTextWindow{576, 704};
constexpr float kTextWindowInset = 32;
constexpr const char* kWindowButton = "button_win_01_01.png";
constexpr const char* kWindowButtonPressed = "button_win_01_02.png";

}  // namespace

// The duel plays deck 1, so that is the deck that must be full.
void SceneDuel::MatchingStart(int) {
  if (!duelDeckReady()) {
    DialogLayer* dialog = DialogLayer::create(true);
    dialog->makeTemplateDialogWithText(root_, kNoDeckWindow, kOkButton, kNoDeckText, nullptr);
    return;
  }
  FlexibleWindow* window = openFramedWindow(kMatchingText);
  engine::Menu* menu = engine::Menu::create();
  menu->setPosition(0, 0);
  window->add(menu);
  const float middle = window->contentSize().w / 2;
  engine::MenuButton* start = DeckNodes::button(kWindowButton, kWindowButtonPressed, [this] {
    closeWindow();
    ModeChange(MODE_INTRO);
  });
  start->setPosition(middle - kWindowButtonSpread, kWindowButtonLift);
  menu->add(start);
  engine::MenuButton* close = DeckNodes::button(kWindowButton, kWindowButtonPressed, [this] { closeWindow(); });
  close->setPosition(middle + kWindowButtonSpread, kWindowButtonLift);
  menu->add(close);
}

FlexibleWindow* SceneDuel::openFramedWindow(const std::string& text) {
  closeWindow();
  window_ = DialogLayer::create(false);
  window_->setOverlayLayer(root_, kDialogZ);
  FlexibleWindow* window = FlexibleWindow::create();
  window->setWindowSize(kFramedWindow);
  window->setAnchor({0.5f, 0.5f});
  const engine::Size2 screen = window_->contentSize();
  window->setPosition(screen.w / 2, screen.h / 2);
  window_->addNodeBGLayer(window);
  DecorateLabel* label = DecorateLabel::create();
  label->setAnchorPoint({0.5f, 0.5f});
  label->setPosition(kFramedTextAt);
  label->setText(text);
  window->add(label);
  return window;
}

void SceneDuel::closeWindow() {
  if (window_ && !window_->closing()) window_->CloseDialog();
  window_ = nullptr;
}

// The intro ends in a normal duel: the quest page's last battle row must not
// come along, or the duel would replay that battle with its rewards and clear call.
void SceneDuel::BattleIntro() {
  openFramedWindow(kIntroText);
  root_->run(engine::act::sequence({engine::act::delay(kIntroTime), engine::act::call([this] { startDuel(); })}));
}

void SceneDuel::openRecodeDialog() { openTextWindow(GameStatus::getInstance().duelRecordText); }

void SceneDuel::openRewardDialog() { openTextWindow(GameStatus::getInstance().winStreakRewardText); }

void SceneDuel::openTextWindow(const std::string& text) {
  DialogLayer* dialog = DialogLayer::create(true);
  FlexibleWindow* window = dialog->makeTemplateDialog(root_, kTextWindow, kCloseButton, nullptr);
  if (!window) return;
  DecorateLabel* label = DecorateLabel::create();
  label->setAnchorPoint({0, 1});
  label->setHorizon(engine::HAlign::Left);
  label->setPosition(kTextWindowInset, window->contentSize().h - kTextWindowInset);
  label->setText(text);
  window->add(label);
}
