// The shop's crystal items: stamina and unit slots behind buttons, the
// ticket refill and the deck slot as operations only. Each asks, checks,
// spends its crystal before the call and applies its effect once the server
// agrees; a failed call leaves the crystal spent until the hub reloads the
// player record.
#include <algorithm>
#include <string>

#include "api/ApiCallType.h"
#include "data/GameStatus.h"
#include "engine/nodes/Layer.h"
#include "scenes/DeckNodes.h"
#include "scenes/SceneShop.h"
#include "ui/PageAndScrollLayer.h"

namespace {

struct ItemRow {
  const char* shopId;
  const char* question;
  const char* done;
  bool showsCount;  // the new count follows the text
};

const ItemRow& rowOf(SceneShop::Item item) {
  static const ItemRow kRows[] = {
      {"1", "#{c02}クリスタル#{i35}を1個消費して\nスタミナを全回復します\nよろしいですか？", "スタミナを全回復しました。", false},
      {"4", "#{c02}クリスタル#{i35}を1個消費して\n所持枠を6増やします。\nよろしいですか？",
       "ユニット所持枠が追加されました。\n\n現在の最大ユニット所持枠：", true},
      {"3", "#{c02}クリスタル#{i35}を1個消費して\n対戦チケットを全回復します\nよろしいですか？",
       "対戦チケットを補充しました。", false},
      {"5", "#{c02}クリスタル#{i35}を1個消費して\nデッキ所持枠を１増やします。\nよろしいですか？",
       "セカンドデッキ枠が追加されました。\n\n現在の保有デッキ枠：", true},
  };
  return kRows[item];
}

constexpr engine::Size2 kMessageSize{512, 256};
constexpr engine::Size2 kItemPage{640, 400};
// The item panel is the root less the frames that overlap it.
constexpr float kItemPanelCut = 95;
constexpr int kItemPrice = 1;

PlayerStatus& player() { return GameStatus::getInstance().playerStatus; }

}  // namespace

void SceneShop::addItemPanel() {
  const engine::Size2 rootSize = root_->contentSize();
  itemPanel_ = panel({rootSize.w, rootSize.h - kItemPanelCut});
  itemList_ = clippedList(itemPanel_, itemPanel_->contentSize());
  itemList_->addPageLayer(DeckNodes::plainLayer(kItemPage));
  itemList_->addButton("button_menu_01.png", "button_menu_02.png", "スタミナ回復", {48, 144}, [this] { BuyHPRecovery(); });
  itemList_->addButton("button_menu_01.png", "button_menu_02.png", "ユニット所持枠追加", {48, 16},
                       [this] { BuyUnitBox(); });
}

void SceneShop::BuyHPRecovery() {
  if (player().stamina == player().staminaMax) {
    showDialog(kMessageSize, {kFailureButton}, kStaminaFullText);
    return;
  }
  buy(ITEM_STAMINA);
}

void SceneShop::BuyUnitBox() { buy(ITEM_UNIT_SLOTS); }
void SceneShop::BuyBattleTicket() { buy(ITEM_TICKETS); }
void SceneShop::BuyDeckPlus() { buy(ITEM_DECK_SLOT); }

void SceneShop::buy(Item item) {
  showDialog(kMessageSize, {kYes, kNo}, rowOf(item).question, [this, item](int button) {
    if (button == 0) sendPurchase(item);
  });
}

void SceneShop::sendPurchase(Item item) {
  PlayerStatus& me = player();
  if (item == ITEM_UNIT_SLOTS && !me.checkUnitLimit(root_, me.unitNumber + kUnitSlotsPerItem)) return;
  if (item == ITEM_DECK_SLOT && !me.checkDeckLimit(root_, me.deckNumber + 1)) return;
  if (!me.StoneUse(root_, kItemPrice)) return;
  apiManager_.resetMember();
  apiManager_.addApiProcess(API_BUY_ITEM, rowOf(item).shopId, "");
  apiManager_.setDLErrCallback([this] { showDialog(kMessageSize, {kFailureButton}, kFailureText); });
  apiManager_.setDLEndCallback([this, item] { applyItem(item); });
}

void SceneShop::applyItem(Item item) {
  PlayerStatus& me = player();
  int shown = 0;
  switch (item) {
    case ITEM_STAMINA: me.stamina = me.staminaMax; break;
    case ITEM_UNIT_SLOTS:
      me.unitNumber = std::clamp(me.unitNumber + kUnitSlotsPerItem, 1, std::max(1, me.unitMax));
      shown = me.unitNumber;
      refreshMarquee();
      break;
    case ITEM_TICKETS: me.ticket = me.ticketMax; break;
    case ITEM_DECK_SLOT:
      me.deckNumber = std::clamp(me.deckNumber + 1, 1, std::max(1, me.deckNumberMax));
      shown = me.deckNumber;
      break;
  }
  const ItemRow& row = rowOf(item);
  showDialog(kMessageSize, {kDoneButton}, row.done + (row.showsCount ? std::to_string(shown) : std::string()));
}
