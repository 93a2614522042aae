#pragma once
// The hub's duel lobby: the player's duel record, two start buttons that look
// for a full deck, introduce the opponent and start a normal duel, and the
// record and win-streak reward windows. No menu button shows it; the normal
// duel's exits come back to it. It makes no server call.
#include <functional>
#include <string>

#include "data/QuestData.h"
#include "engine/base/Vec2.h"
#include "scenes/HubPage.h"

namespace engine {
class ColourLayer;
class Layer;
class MenuButton;
class Node;
class Scene;
class Sprite;
}  // namespace engine
class DecorateLabel;
class DialogLayer;
class FlexibleWindow;

class SceneDuel : public HubPage {
 public:
  // Modes: the top panel; the reward list's panel (1 and 2, which nothing
  // selects); the intro; 5 and any other value hide every panel.
  static constexpr int MODE_TOP = 0;
  static constexpr int MODE_LIST = 1;
  static constexpr int MODE_LIST_TOO = 2;
  static constexpr int MODE_INTRO = 4;
  static constexpr int MODE_HIDDEN = 5;
  static constexpr int kDeckSize = 24;
  static constexpr double kIntroTime = 5.0;
  static constexpr double kFadeTime = 1.0;
  static constexpr int kDialogZ = 90;
  static constexpr const char* kTitle = "#{c02}対戦";
  static constexpr const char* kMarquee = "現在の戦績です。";
  static constexpr const char* kRecordText =
      "#{c02}　　　現在 １０ 連勝中！！\n\n\t\tトータル勝利数　２５５勝\n\n\t\t段位：１級\n\t\t次の段位決定戦まで ９９９ point"
      "\n\n\t\tトータルＤＰ　１２３４";
  static constexpr const char* kRewardTable =
      "#{c02}10勝：スキル付き【3rd】トレード権利解放\n9勝：スキル付き【2nd】トレード権利解放\n"
      "8勝：スキル付き【1st】トレード権利解放\n7勝：【3rd】トレード権利解放\n6勝：【2nd】トレード権利解放\n"
      "5勝：【1st】トレード権利解放\n4勝：10000ゴールド\n3勝：1000ゴールド\n2勝：100ゴールド\n1勝：10ゴールド";
  static constexpr const char* kMatchingText = "#{c02}マッチング中です。";
  static constexpr const char* kIntroText = "#{c02}えねみー\n段位：１級\n\nまもなく試合が始まります";
  static constexpr const char* kNoDeckText = "２４枚組のデッキがありません。\nデッキを作成してください。";
  static constexpr const char* kOkButton = "O　K";
  static constexpr const char* kCloseButton = "閉じる";
  static constexpr const char* kStartText = "ばとるすた～と";

  using DuelFactory = std::function<engine::Scene*()>;
  // Null puts back the game's duel scene.
  static void setDuelFactory(DuelFactory factory);

  // Whether the deck the duel plays, the player's deck 1, holds exactly 24 units.
  static bool duelDeckReady();
  // The battle row of a lobby duel: no quest battle, so no rewards and no clear call.
  static QuestData::QesStatus_Data normalDuelRow();

  explicit SceneDuel(engine::Vec2 origin);
  ~SceneDuel() override;

  void setParent(engine::Node* node, int z) override;
  void setDisplay(bool on) override;
  void update(float) override {}
  void onTouchBegan(const engine::Touch&) override {}
  void onTouchMoved(const engine::Touch&) override {}
  void onTouchEnded(const engine::Touch&) override {}
  void onTouchCancelled(const engine::Touch&) override {}
  void ModeChange(int mode) override;
  void Reflesh() override;
  void BackKey() override { Reflesh(); }

  // kind: 0 the duel button, 1 the grade button; both look for the same deck.
  void MatchingStart(int kind);
  void BattleIntro();
  void openRecodeDialog();
  void openRewardDialog();
  // A one-picture button standing on its bottom left corner, the selected state tinted.
  engine::MenuButton* MenuItemCreate(const std::string& file, float x, float y);

  int mode() const { return mode_; }
  bool displayed() const { return displayed_; }
  engine::Layer* rootLayer() const { return root_; }
  engine::Layer* topPanel() const { return topPanel_; }
  engine::Layer* secondPanel() const { return secondPanel_; }
  engine::ColourLayer* startLayer() const { return startLayer_; }
  DialogLayer* openWindow() const { return window_; }

 private:
  static constexpr float kMarqueeInset = 8;
  static constexpr float kLabelLift = 40;
  static constexpr float kPanelLift = 48;

  void addFrames();
  void addTopPanel();
  void addSecondPanel();
  void addStartLayer();
  engine::Layer* panel();
  // The matching and intro window: a dialog over the whole screen holding a framed text.
  FlexibleWindow* openFramedWindow(const std::string& text);
  void openTextWindow(const std::string& text);
  void closeWindow();
  void startDuel();

  engine::Layer* root_ = nullptr;
  engine::Layer* topPanel_ = nullptr;
  engine::Layer* secondPanel_ = nullptr;
  engine::ColourLayer* startLayer_ = nullptr;
  engine::Sprite* titleFrame_ = nullptr;
  engine::Sprite* marqueeFrame_ = nullptr;
  engine::Sprite* recordWindow_ = nullptr;
  DecorateLabel* marqueeLabel_ = nullptr;
  DecorateLabel* titleLabel_ = nullptr;
  DecorateLabel* recordLabel_ = nullptr;
  DialogLayer* window_ = nullptr;
  int mode_ = MODE_TOP;
  bool displayed_ = false;
};
