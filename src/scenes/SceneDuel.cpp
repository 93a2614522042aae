/*
 * Builds the duel lobby under one retained root and leads the player from its start buttons into a
 * duel. The constructor adds the frames, two panels and a start layer, then Reflesh selects the
 * top mode; from there ModeChange decides which panel is visible. A start button goes through
 * MatchingStart to a confirmation window, whose first button enters the intro mode, and a timer
 * there calls startDuel. That last step writes the battle row into GameStatus, asks the
 * replaceable factory for a scene and fades over to it.
 */
#include "scenes/SceneDuel.h"

#include <algorithm>

#include "data/GameStatus.h"
#include "duel/DuelBaseScene.h"
#include "duel/DuelScene.h"
#include "engine/act/Act.h"
#include "engine/base/Log.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuButton.h"
#include "engine/nodes/Sprite.h"
#include "engine/stage/Stage.h"
#include "scenes/DeckNodes.h"
#include "ui/DecorateLabel.h"
#include "ui/PageAndScrollLayer.h"
#include "ui/ScreenSize.h"
#include "ui/SoundManager.h"

namespace {

constexpr engine::Vec2 kBottomLeft{0, 0};
constexpr engine::Vec2 kTopLeft{0, 1};
constexpr engine::Vec2 kMiddleTop{0.5f, 1};
constexpr engine::Vec2 kMiddle{0.5f, 0.5f};
// The top panel is the root less the title and marquee frames.
constexpr float kPanelCut = 96;
constexpr engine::Vec2 kRecordWindowAt{32, 288};
constexpr float kRecordTextInset = 32;
constexpr float kRecordTextDrop = 24;
// Nine lines in the record window, which the lottery reveal keeps low.
constexpr uint16_t kRecordTextSize = 20;
constexpr engine::Size2 kListSize{640, 560};
constexpr engine::Rgb kListWindowTint{255, 255, 172};
constexpr engine::Vec2 kRewardTableAt{32, 24};
constexpr engine::Vec2 kListCloseAt{240, 32};
constexpr float kStartTextSize = 60;
constexpr float kStartTextLift = 100;
constexpr engine::Rgb kSelectedTint{128, 128, 128};
constexpr engine::Rgb kStartBlue{0, 0, 255};
constexpr engine::Rgb kFadeWhite{255, 255, 255};
constexpr const char* kWindowButton = "button_win_01_01.png";
constexpr const char* kWindowButtonPressed = "button_win_01_02.png";

// A null action marks a start button: its row index is then passed to MatchingStart as the kind.
struct PanelButton {
  const char* normal;
  const char* pressed;
  engine::Vec2 at;
  void (SceneDuel::*action)();
};

// The factory lives in a function-local static, so it is set up on first use, and it is returned
// by reference so that setDuelFactory can assign to it.
SceneDuel::DuelFactory& duelFactory() {
  static SceneDuel::DuelFactory factory = &DuelScene::createScene;
  return factory;
}

engine::Menu* menuOn(engine::Node* parent) {
  engine::Menu* menu = engine::Menu::create();
  menu->setPosition(0, 0);
  parent->add(menu);
  return menu;
}

}  // namespace

// An empty function is swapped for the default before it is stored. startDuel relies on this, as
// calling an empty std::function would throw.
void SceneDuel::setDuelFactory(DuelFactory factory) {
  duelFactory() = factory ? std::move(factory) : DuelFactory(&DuelScene::createScene);
}

// The deck number is tested first, so a player who has not reached the duel's deck is refused
// without counting cards. The count must then match exactly: 23 cards fail, and so do 25.
bool SceneDuel::duelDeckReady() {
  GameStatus& game = GameStatus::getInstance();
  if (game.playerStatus.deckNumber < DuelBaseScene::kPlayerDeck) return false;
  const auto& cards = game.playerCards;
  return std::count_if(cards.begin(), cards.end(), [](const GameStatus::PlayerCardData& card) {
           return card.deckId == DuelBaseScene::kPlayerDeck;
         }) == kDeckSize;
}

QuestData::QesStatus_Data SceneDuel::normalDuelRow() {
  QuestData::QesStatus_Data row;
  row.battleId = -1;
  return row;
}

SceneDuel::SceneDuel(engine::Vec2 origin) {
  engine::log("SceneDuel:Const");
  const engine::Rect2 main = ScreenSize::getInstance().getRect(ScreenSize::LAYER_MAIN);
  root_ = engine::Layer::create();
  // This reference belongs to the page itself, so the root does not depend on the parent that
  // setParent gives it later. The destructor passes the root to ReleaseLayer.
  root_->retain();
  root_->setContentSize({main.w, main.h});
  root_->setPosition(origin);
  root_->setCascadeOpacity(true);
  addFrames();
  addTopPanel();
  addSecondPanel();
  // Must follow addTopPanel, because the start layer takes its size from the top panel.
  addStartLayer();
  // Comes last because ModeChange touches all three layers without a null check. Called from a
  // constructor, it runs this class's version even if a subclass overrides it.
  Reflesh();
}

SceneDuel::~SceneDuel() { ReleaseLayer(root_); }

// The panel is 96 shorter than the root and lifted by 48, which leaves 48 free at each end. A root
// 800 high gives a panel 704 high, reaching from 48 to 752.
engine::Layer* SceneDuel::panel() {
  engine::Layer* layer = engine::Layer::create();
  layer->setCascadeOpacity(true);
  layer->setContentSize({root_->contentSize().w, root_->contentSize().h - kPanelCut});
  layer->setPosition(0, kPanelLift);
  root_->add(layer);
  return layer;
}

void SceneDuel::addFrames() {
  const float rootHeight = root_->contentSize().h;
  titleFrame_ = DeckNodes::picture("frame_title.png");
  // Subtracting the frame's own height puts its top edge on the root's top edge, whatever the size
  // of the picture.
  DeckNodes::placed(root_, titleFrame_, kBottomLeft, {0, rootHeight - titleFrame_->contentSize().h});
  titleLabel_ = DeckNodes::label(titleFrame_, kMiddleTop, {320, kLabelLift}, kTitle);
  marqueeFrame_ = DeckNodes::placed(root_, DeckNodes::picture("frame_marquee.png"), kBottomLeft, kBottomLeft);
  marqueeLabel_ = DeckNodes::label(marqueeFrame_, kTopLeft, {kMarqueeInset, kLabelLift}, kMarquee);
}

void SceneDuel::addTopPanel() {
  topPanel_ = panel();
  recordWindow_ = DeckNodes::placed(topPanel_, DeckNodes::picture("window_duel_info.png"), kBottomLeft, kRecordWindowAt);
  recordLabel_ = DeckNodes::label(recordWindow_, kTopLeft,
                       {kRecordTextInset, recordWindow_->contentSize().h - kRecordTextDrop}, kRecordText);
  recordLabel_->setHorizon(engine::HAlign::Left);
  recordLabel_->setTextSize(kRecordTextSize);
  recordLabel_->setText(kRecordText);
  // The two start rows must stay at index 0 and 1, since their index is the kind they pass on.
  static const PanelButton kButtons[] = {
      {"button_duel_start_01.png", "button_duel_start_02.png", {32, 32}, nullptr},
      {"button_grade_start_01.png", "button_grade_start_02.png", {336, 32}, nullptr},
      {"button_record_01.png", "button_record_02.png", {64, 160}, &SceneDuel::openRecodeDialog},
      {"button_reward_01.png", "button_reward_02.png", {368, 160}, &SceneDuel::openRewardDialog},
  };
  engine::Menu* menu = menuOn(topPanel_);
  // The bound is written out, so it has to change along with the number of rows above.
  for (int i = 0; i < 4; ++i) {
    const PanelButton& b = kButtons[i];
    // The two start buttons differ only in the kind they pass on.
    std::function<void()> action = b.action ? std::function<void()>([this, a = b.action] { (this->*a)(); })
                                            : std::function<void()>([this, i] { MatchingStart(i); });
    DeckNodes::placed(menu, DeckNodes::button(b.normal, b.pressed, std::move(action)), kBottomLeft, b.at);
  }
}

void SceneDuel::addSecondPanel() {
  secondPanel_ = panel();
  PageAndScrollLayer* list = PageAndScrollLayer::create();
  list->setContentSize(kListSize);
  list->setCascadeOpacity(true);
  list->setClippingRect(kListSize);
  secondPanel_->add(list);
  engine::Layer* page = engine::Layer::create();
  page->setContentSize(kListSize);
  list->addPageLayer(page);
  // Centred on the page: a list of 640 by 560 gives the point (320, 280).
  engine::Sprite* window = DeckNodes::placed(page, DeckNodes::picture("window_quest_info.png"), kMiddle,
                                  {kListSize.w / 2, kListSize.h / 2});
  window->setColour(kListWindowTint);
  DeckNodes::label(window, kBottomLeft, kRewardTableAt, kRewardTable)->setHorizon(engine::HAlign::Left);
  list->addButton(kWindowButton, kWindowButtonPressed, kCloseButton, kListCloseAt, [this] { Reflesh(); });
}

void SceneDuel::addStartLayer() {
  const engine::Size2 size = topPanel_->contentSize();
  startLayer_ = engine::ColourLayer::create(kStartBlue, 255, size);
  startLayer_->setPosition(0, kPanelLift);
  root_->add(startLayer_);
  engine::Menu* menu = menuOn(startLayer_);
  DeckNodes::placed(menu, DeckNodes::button("button_quest_start_01.png", "button_quest_start_02.png", [this] { ModeChange(MODE_HIDDEN); }),
         kMiddle, {size.w / 2, size.h / 2});
  DecorateLabel* text = DeckNodes::label(startLayer_, kMiddle, {size.w / 2, size.h / 2 + kStartTextLift}, "");
  text->setTextSize(kStartTextSize);
  text->setText(kStartText);
}

void SceneDuel::setParent(engine::Node* node, int z) { node->add(root_, z); }

// Showing the page also withdraws a pending remove_ mark; hiding it leaves the mark as it was.
void SceneDuel::setDisplay(bool on) {
  root_->setVisible(on);
  displayed_ = on;
  if (on) remove_ = false;
}

void SceneDuel::Reflesh() {
  mode_ = MODE_TOP;
  ModeChange(MODE_TOP);
}

// Hiding everything first means that at most one panel is visible afterwards. The intro mode shows
// no panel; it opens a window over the page and queues a delayed startDuel, so enter it once per
// duel.
void SceneDuel::ModeChange(int mode) {
  mode_ = mode;
  topPanel_->setVisible(false);
  secondPanel_->setVisible(false);
  startLayer_->setVisible(false);
  if (mode == MODE_TOP) {
    topPanel_->setVisible(true);
  } else if (mode == MODE_LIST || mode == MODE_LIST_TOO) {
    secondPanel_->setVisible(true);
  } else if (mode == MODE_INTRO) {
    BattleIntro();
  }
}

void SceneDuel::startDuel() {
  closeWindow();
  SoundManager::GetInstance()->StopBGM();
  // Written before the factory runs, so a scene that reads the current battle while it is being
  // built already finds the normal duel's row.
  GameStatus::getInstance().currentBattle = normalDuelRow();
  // The first pair of brackets fetches the stored function and the second calls it. If it returns
  // null, the lobby stays on stage.
  if (engine::Scene* duel = duelFactory()()) engine::Stage::instance().replaceWithFade(duel, kFadeTime, kFadeWhite);
}

engine::MenuButton* SceneDuel::MenuItemCreate(const std::string& file, float x, float y) {
  // The same picture is loaded into two sprites because the tint is set on the sprite itself;
  // sharing one would darken the normal state as well.
  engine::Sprite* selected = DeckNodes::picture(file);
  selected->setColour(kSelectedTint);
  engine::MenuButton* button = engine::MenuButton::fromSprites(DeckNodes::picture(file), selected, nullptr, [](engine::MenuButton*) {});
  button->setAnchor(kBottomLeft);
  button->setPosition(x, y);
  return button;
}
