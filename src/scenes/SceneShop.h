#pragma once
// The hub's shop page: a menu leading to the lotteries and, once the
// tutorial is over, to the crystal items. A lottery is confirmed with its
// price, checked against the wallet, drawn by the server together with a
// reload of the owned units, charged once the server agrees, and shown as a
// crystal that breaks under the player's taps and a reveal of the units.
// The items spend their crystal before the call, as the server's shop does.
#include <functional>
#include <string>
#include <vector>

#include "api/ApiManager.h"
#include "engine/base/RcPtr.h"
#include "engine/base/Size2.h"
#include "engine/base/Vec2.h"
#include "scenes/HubPage.h"

namespace engine {
class Layer;
class Node;
class Sprite;
}  // namespace engine
class DecorateLabel;
class DialogLayer;
class LotteryCrystal;
class LotteryReveal;
class PageAndScrollLayer;

class SceneShop : public HubPage {
 public:
  static constexpr int MODE_MENU = 0;
  static constexpr int MODE_GACHA = 1;
  static constexpr int MODE_ITEM = 2;
  static constexpr float kTitleLabelY = 40;
  static constexpr float kPanelLift = 48;
  static constexpr int kDialogZ = 90;
  // The lottery rows of the normal, rare and event pages.
  static constexpr int kNormalRow = 9;
  static constexpr int kNormalTenRow = 10;
  static constexpr int kRareRow = 11;
  static constexpr int kEventRow = 20;
  // The tutorial lottery's row is the starter colour's plus this.
  static constexpr int kTutorialRowOffset = 4;
  // Unit slots an item adds.
  static constexpr int kUnitSlotsPerItem = 6;

  static constexpr const char* kTitle = "#{c02}ショップ";
  static constexpr const char* kYes = "は　い";
  static constexpr const char* kNo = "い い え";
  static constexpr const char* kFailureButton = "Ｏ　Ｋ";
  static constexpr const char* kDoneButton = "O　K";
  static constexpr const char* kExplanationButton = "O K";
  static constexpr const char* kFailureText = "通信に失敗しました。";
  static constexpr const char* kStaminaFullText = "スタミナは最大値です。";
  static constexpr const char* kSlotsFullText = "ユニット数が上限を超えています。\n所持枠に空きをつくってください。";
  static constexpr const char* kSynthesisHint = "デッキ編集ボタンから、合成をおこないましょう。";
  static constexpr const char* kLotteryText =
      "-コインガチャを回す-\n\nコインガチャでユニットの増強をおこないましょう。\n\n[PACK]ボタンをタッチすることで\n"
      "コインを消費し、ユニットを5体\n追加することができます。";
  static constexpr const char* kUnitsAcquiredText =
      "-ユニットの獲得-\n\n今回は次で説明する合成と進化のために\nすべて初期ユニットと同じユニットが出る\n"
      "チュートリアル専用の\n特殊なガチャになっています。\n\nガチャなどで獲得したユニットは\n所持一覧BOX内に入ります。"
      "\n\nここで獲得したユニットを使用して\n#{i02}の合成と進化をおこなってみましょう。\n\n"
      "次に表示される画面下の#{i41}(デッキ)の\nメニューボタンをタッチし\n[ユニット合成]を選択してください。";

  // A crystal item: what it asks, what it does and what it says after.
  enum Item { ITEM_STAMINA, ITEM_UNIT_SLOTS, ITEM_TICKETS, ITEM_DECK_SLOT };

  explicit SceneShop(engine::Vec2 origin);
  ~SceneShop() override;

  void setParent(engine::Node* node, int z) override;
  void setDisplay(bool on) override;
  void update(float dt) override;
  void onTouchBegan(const engine::Touch&) override {}
  void onTouchMoved(const engine::Touch&) override {}
  void onTouchEnded(const engine::Touch&) override {}
  void onTouchCancelled(const engine::Touch&) override {}
  void ModeChange(int mode) override;
  void Reflesh() override;
  void BackKey() override { Reflesh(); }

  void BuyHPRecovery();
  void BuyUnitBox();
  void BuyBattleTicket();
  void BuyDeckPlus();

  void gachaDialog(int row);
  void checkNetWork(int lotteryId);
  void addCard(int, int lotteryId);
  void CardResult();
  void tapTutorialLottery();

  // "#{i34}を%u枚、#{i35}を%u個消費します..." for a row's prices.
  static std::string priceQuestion(int gold, int crystal);

  int mode() const { return mode_; }
  const ApiManager& apiManager() const { return apiManager_; }
  engine::Layer* rootLayer() const { return root_; }
  engine::Layer* menuPanel() const { return menuPanel_; }
  engine::Layer* lotteryPanel() const { return lotteryPanel_; }
  engine::Layer* tutorialPanel() const { return tutorialPanel_; }
  engine::Layer* itemPanel() const { return itemPanel_; }
  PageAndScrollLayer* menuList() const { return menuList_; }
  PageAndScrollLayer* lotteryPages() const { return lotteryPages_; }
  PageAndScrollLayer* itemList() const { return itemList_; }
  DecorateLabel* marqueeLabel() const { return marqueeLabel_; }
  const std::vector<int>& results() const { return results_; }
  LotteryCrystal* crystal() const { return crystal_.get(); }
  LotteryReveal* reveal() const { return reveal_.get(); }

 private:
  struct Prices {
    int gold = 0;
    int crystal = 0;
  };

  engine::Layer* panel(engine::Size2 size);
  void addFrames();
  void addMenu();
  void addArrows(engine::Node* panel);
  PageAndScrollLayer* clippedList(engine::Node* panel, engine::Size2 size);
  void refreshMarquee();

  // SceneShopItems.cpp
  void addItemPanel();
  void buy(Item item);
  void sendPurchase(Item item);
  void applyItem(Item item);

  // SceneShopLottery.cpp
  void addLotteryPanel();
  void addTutorialPanel();
  // Answers the page's index in the container.
  int addLotteryPage(PageAndScrollLayer* pages, int k);
  void addLotteryButton(PageAndScrollLayer* pages, int page, const std::string& image, engine::Vec2 at, int row);
  Prices pricesOf(int lotteryId) const;
  bool canPay(const Prices& prices);
  void onLotteryAnswered(int lotteryId);
  void onLotteryDrawn(int lotteryId);
  void onReloadFailed(int lotteryId);
  void charge(const Prices& prices);
  void closeReveal(LotteryReveal& reveal);

  // A dialog with its opening animation on the page root; one button per label.
  DialogLayer* showDialog(engine::Size2 size, const std::vector<std::string>& buttons, const std::string& text,
                          std::function<void(int)> onButton = [](int) {});
  DialogLayer* showDialogOn(engine::Node* parent, engine::Size2 size, const std::vector<std::string>& buttons,
                            const std::string& text, std::function<void(int)> onButton = [](int) {});

  engine::Layer* root_ = nullptr;
  engine::Sprite* titleFrame_ = nullptr;
  engine::Sprite* marqueeFrame_ = nullptr;
  DecorateLabel* marqueeLabel_ = nullptr;
  engine::Layer* menuPanel_ = nullptr;
  engine::Layer* lotteryPanel_ = nullptr;
  engine::Layer* tutorialPanel_ = nullptr;
  engine::Layer* itemPanel_ = nullptr;
  PageAndScrollLayer* menuList_ = nullptr;
  PageAndScrollLayer* lotteryPages_ = nullptr;
  PageAndScrollLayer* tutorialPages_ = nullptr;
  PageAndScrollLayer* itemList_ = nullptr;
  int mode_ = MODE_MENU;
  std::vector<int> results_;
  engine::RcPtr<LotteryCrystal> crystal_;
  engine::RcPtr<LotteryReveal> reveal_;
  ApiManager apiManager_;
};
