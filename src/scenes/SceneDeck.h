#pragma once
// The hub's deck page: the five decks and the owned units as medals in two
// overlapping paged boxes, the target panel above them and the unit panel,
// a menu of the page's modes (deck editing, strengthening, selling), the sort
// dialog, the leader and favourite calls, and the tutorial texts of the deck
// lessons. The rules live in DeckEditor, DeckSort, DeckButtons, DeckProtect
// and DeckText; this class places and animates what they decide.
//
// Split by topic: SceneDeck.cpp (frame, modes, per-frame step),
// SceneDeckBoxes.cpp (boxes, medals, paging), SceneDeckTouch.cpp (touches,
// flicks, panels), SceneDeckSort.cpp (sort dialog), SceneDeckProtect.cpp
// (leader and favourite), SceneDeckTutorial.cpp (the lessons' texts),
// SceneDeckSell.cpp (selling), SceneDeckCompose.cpp (synthesis, evolution and
// skill opening), SceneDeckProduction.cpp (their productions and results) and
// SceneDeckTrade.cpp (the trade list and the trade mode).
#include <array>
#include <string>
#include <vector>

#include "api/ApiManager.h"
#include "engine/base/RcPtr.h"
#include "engine/base/Size2.h"
#include "engine/base/Vec2.h"
#include "engine/input/TouchListener.h"
#include "scenes/DeckEditor.h"
#include "scenes/DeckSort.h"
#include "scenes/DeckComposeResult.h"
#include "scenes/DeckProduction.h"
#include "scenes/HubPage.h"
#include "scenes/TutorialStep.h"
#include "ui/DialogLayer.h"

namespace engine {
class Layer;
class MenuButton;
class Node;
class Sprite;
}  // namespace engine
class DecorateLabel;
class PageAndScrollLayer;

class SceneDeck : public HubPage {
 public:
  static constexpr int MODE_EDIT = DeckEditor::MODE_EDIT;
  static constexpr int MODE_COMPOSE = DeckEditor::MODE_COMPOSE;
  static constexpr int MODE_SELL = DeckEditor::MODE_SELL;
  static constexpr int MODE_LIST = DeckEditor::MODE_LIST;
  static constexpr int MODE_TRADE = DeckEditor::MODE_TRADE;
  static constexpr int MODE_TRADE_LIST = DeckEditor::MODE_TRADE_LIST;
  static constexpr int MODE_MENU = DeckEditor::MODE_MENU;
  // The target panel's buttons, in the order they are built.
  enum Action { ACTION_LEADER, ACTION_FAVORITE, ACTION_COMPOSE, ACTION_EVOLVE, ACTION_SKILL, ACTION_SELL,
                ACTION_TRADE, ACTION_COUNT };
  static constexpr int kMedalSets = DeckBox::kPageSlots + 1;
  static constexpr float kEaseStep = 1.0f;
  static constexpr double kBoxSlideTime = 0.15;
  static constexpr float kSwipeDistance = 48;
  static constexpr float kRefusedJump = 48;
  static constexpr const char* kTitle = "デッキ";
  static constexpr const char* kLeaderRefusal = "図鑑の詳細が解放されているユニットのみ\nリーダーに設定できます。";
  static constexpr const char* kRefusalButton = "Ｏ　Ｋ";
  static constexpr const char* kTutorialButton = "O K";
  static constexpr const char* kSellQuestion = "#{c02}#{i34}%d枚で\nユニットを売却します\nよろしいですか？";
  static constexpr const char* kSoldNotice = "#{i34}%d枚で売却しました";
  static constexpr const char* kComposeQuestion = "コインを消費して合成を行います。\n\n消費#{i34}：%d\n";
  static constexpr const char* kEvolutionQuestion = "コインを消費して進化を行います。\n\n消費#{i34}：%d\n";
  static constexpr const char* kGaugeFigure = "現在の魔力 : %d";
  static constexpr const char* kGaugeLeftFigure = "MAXまで : %d";
  static constexpr const char* kCostFigure = "消費#{i34} : %d";
  static constexpr const char* kSkillQuestion = "コインを消費してスキル解放を行います。\n\n消費#{i34}：%d\n";

  // The sprites of one drawn medal; the root's colour reaches the face and
  // what sits on it, not the protect badge.
  struct DrawMedalSprite {
    engine::Sprite* root = nullptr;
    engine::Sprite* face = nullptr;
    engine::Sprite* frame = nullptr;
    std::array<engine::Sprite*, 3> stones = {};
    engine::Sprite* skillIcon = nullptr;
    engine::Sprite* protectBadge = nullptr;
    // What the set shows, so an unchanged medal is not drawn again.
    GameStatus::PlayerCardData shown;
    bool drawn = false;
  };
  // The pictures of one box; its tabs and pages are DeckEditor's.
  struct MedalBox {
    engine::Layer* layer = nullptr;
    engine::Sprite* window = nullptr;
    engine::Sprite* tabLabel = nullptr;
    engine::Sprite* tabNumber = nullptr;
    std::array<engine::Sprite*, 2> arrows = {};
    std::vector<DrawMedalSprite> medalSprites;
  };

  // The tutorial text the page shows at a step, null for none.
  static const char* lessonText(int step);

  explicit SceneDeck(engine::Vec2 origin);
  ~SceneDeck() override;

  void setParent(engine::Node* node, int z) override;
  void setDisplay(bool on) override;
  void update(float dt) override;
  void onTouchBegan(const engine::Touch& touch) override;
  void onTouchMoved(const engine::Touch& touch) override;
  void onTouchEnded(const engine::Touch& touch) override;
  void onTouchCancelled(const engine::Touch& touch) override;
  void ModeChange(int mode) override { ModeSet(mode); }
  void Reflesh() override { Refresh(); }
  void BackKey() override { Refresh(); }

  void ModeSet(int mode);
  void Refresh();
  void TabRefresh();
  void ReloadMedal(int mode);
  void setMedalMoveStop();
  void updataButton();
  void setTabPage(int page, int direction, int box);
  void setFrontTab(int box, bool animate);
  void setStatusView(bool show);
  void setTargetView(bool show);
  void CallBack_SortRule(int rule);
  void setLeader(uint64_t serial, bool leader);
  // 0 none, else 1 up, 2 left, 4 down, 8 right.
  int checkSwipe(const engine::Sprite* sprite, const engine::Touch& touch);
  int getTouchMedalinTab(const engine::Touch& touch);

  // The sale box's confirmation (SceneDeckSell.cpp).
  void CallBack_UnitSell();
  // The strengthening confirmations (SceneDeckCompose.cpp).
  void CallBack_UnitCompose();
  void CallBack_UnitEvolution();
  void CallBack_UnitSkill();
  // The production of a DeckStrengthening::Kind, then its result screen (SceneDeckProduction.cpp).
  void UnitComposeProduction(int kind);
  void UnitComposeResult(int kind);
  // The trade list's pages, one per offered unit (SceneDeckTrade.cpp).
  void TradeLayerInit();

  int mode() const { return editor_.mode; }
  int frontBox() const { return frontBox_; }
  bool swapRunning() const { return swapRunning_; }
  bool displayed() const { return displayed_; }
  DeckEditor& editor() { return editor_; }
  const DeckSort& sorter() const { return sort_; }
  const ApiManager& apiManager() const { return apiManager_; }
  engine::Layer* rootLayer() const { return root_; }
  engine::Layer* dialogLayer() const { return dialogLayer_; }
  engine::Node* targetPanel() const { return targetPanel_; }
  engine::Node* statusPanel() const { return statusPanel_; }
  engine::Sprite* sortButton() const { return sortButton_; }
  engine::Layer* menuLayer(int which) const { return menus_[which]; }
  // Null until the trade list is first shown.
  PageAndScrollLayer* tradeList() const { return tradeList_; }
  engine::MenuButton* actionButton(int action) const { return actions_[action]; }
  const MedalBox& medalBox(int box) const { return boxes_[box]; }
  const DrawMedalSprite& targetMedal() const { return targetMedal_; }
  DecorateLabel* targetLabel(int i) const { return targetLabels_[i]; }
  engine::Sprite* targetGauge() const { return targetGauge_; }
  DialogLayer* sortDialog() const { return sortDialog_.get(); }
  engine::Sprite* sortIcon(int k) const { return sortIcons_[k]; }
  // The production or the result screen while one is open, else null.
  DeckProduction* production() const { return production_.get(); }
  DeckComposeResult* composeResult() const { return composeResult_.get(); }

 private:
  // SceneDeck.cpp
  void addHeader();
  void addMenus();
  void addMenu(int which, const std::vector<int>& modes);
  void addListeners();
  void showMenuFor(int step);
  void hideModeParts();
  void updateIdle();
  // SceneDeckBoxes.cpp
  void addBoxes();
  void addBox(int which);
  DrawMedalSprite makeMedalSprites(engine::Node* parent);
  void DrawTabMedals(int box);
  void DrawMedalFrame(DrawMedalSprite& sprites, const GameStatus::PlayerCardData& card);
  void hideMedal(DrawMedalSprite& sprites);
  void DrawExpBer(engine::Sprite* frame, const GameStatus::PlayerCardData& card);
  void easeMedals();
  static void setMedalPosition(DeckMedal& medal);
  void placeTargetMedal();
  void showArrows();
  void tintWindows();
  void showTabLabels(int box);
  void slideOldPage(int box, int direction, const std::vector<GameStatus::PlayerCardData>& cards);
  // SceneDeckTouch.cpp
  void addPanels();
  void addTargetPanel();
  void addStatusPanel();
  void addActionButtons(engine::Node* panel);
  bool onPanelTouchBegan(engine::Node* window, const engine::Touch& touch);
  void onTouchMoved_Targetview(const engine::Touch& touch);
  void flickFromMain(const engine::Touch& touch);
  void flickFromSub(const engine::Touch& touch);
  void pickMedal();
  void popMedal(const DrawMedalSprite& sprites);
  void jump(int box, int slot, float dy);
  bool startsOnFace(const DrawMedalSprite& sprites, const engine::Touch& touch) const;
  static bool startsInside(const engine::Node* node, const engine::Touch& touch);
  void showTargetTexts(const GameStatus::PlayerCardData& card);
  // SceneDeckSort.cpp
  void onTouchEnded_SortButton(const engine::Touch& touch);
  void onSortIconTapped(const engine::Touch* touch);
  // SceneDeckProtect.cpp
  void onProtectSaved(uint64_t serial, bool leader);
  // SceneDeckSell.cpp
  void onSellConfirmed(int index);
  void onSellDone();
  // SceneDeckCompose.cpp
  void confirmStrengthening(int kind);
  void onStrengtheningConfirmed(int kind);
  void onComposeDone(int sum);
  void onEvolutionDone(uint64_t material);
  void onSkillOpenDone(uint64_t material);
  void finishStrengthening(TutorialEvent event);
  // The target panel in synthesis: the gauge, what is missing and the cost.
  void showComposeFigures(const GameStatus::PlayerCardData& card);
  // SceneDeckProduction.cpp
  void onComposeResultTouched();
  // SceneDeckTrade.cpp
  void onTradeUnitPicked(size_t index);
  // SceneDeckTutorial.cpp
  // Shows the step's text, on the dialog layer or the given parent, and moves the step on.
  void showTutorialText(int step, engine::Node* parent = nullptr);
  void advanceTutorial();

  engine::Layer* root_ = nullptr;
  engine::Layer* dialogLayer_ = nullptr;
  engine::Sprite* marqueeFrame_ = nullptr;
  engine::Sprite* titleFrame_ = nullptr;
  DecorateLabel* marqueeLabel_ = nullptr;
  DecorateLabel* titleLabel_ = nullptr;
  engine::Sprite* sortButton_ = nullptr;

  engine::Node* statusPanel_ = nullptr;
  engine::Sprite* statusWindow_ = nullptr;
  DrawMedalSprite statusMedal_;
  engine::Sprite* statusRarity_ = nullptr;
  engine::Sprite* statusGauge_ = nullptr;
  DecorateLabel* statusName_ = nullptr;
  DecorateLabel* statusDescription_ = nullptr;

  engine::Node* targetPanel_ = nullptr;
  engine::Sprite* targetWindow_ = nullptr;
  DrawMedalSprite targetMedal_;
  engine::Sprite* targetRarity_ = nullptr;
  engine::Sprite* targetGauge_ = nullptr;
  std::array<DecorateLabel*, 4> targetLabels_ = {};
  std::array<engine::MenuButton*, ACTION_COUNT> actions_ = {};

  // Deck menu, synthesis menu, edit menu.
  std::array<engine::Layer*, 3> menus_ = {};
  engine::Layer* tradeListLayer_ = nullptr;
  PageAndScrollLayer* tradeList_ = nullptr;
  std::array<MedalBox, 2> boxes_;

  // Kept past its closing, so the page never holds a freed dialog.
  engine::RcPtr<DialogLayer> sortDialog_;
  std::array<engine::Sprite*, DeckSort::kIcons> sortIcons_ = {};

  engine::RcPtr<engine::TouchListener> statusListener_;
  engine::RcPtr<engine::TouchListener> targetListener_;
  engine::RcPtr<engine::TouchListener> sortListener_;

  engine::RcPtr<DeckProduction> production_;
  engine::RcPtr<DeckComposeResult> composeResult_;

  int frontBox_ = DeckEditor::BOX_MAIN;
  bool firstEntry_ = false;
  bool swapRunning_ = false;
  int touchedSlot_ = 0;
  // The target's gauge before the last synthesis, for its result's bar.
  int oldGauge_ = 0;
  bool swipeDone_ = false;
  bool displayed_ = false;
  std::vector<DeckMedal> statusBox_;
  DeckEditor editor_;
  DeckSort sort_;
  ApiManager apiManager_;
};
