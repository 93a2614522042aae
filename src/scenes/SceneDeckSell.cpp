// Selling: the sale box's confirmation with its total, the sale call, and,
// once the server has paid, the units gone, the coins added and the notice.
#include "api/ApiCallType.h"
#include "data/GameStatus.h"
#include "data/UnitData.h"
#include "data/Utility.h"
#include "engine/base/Log.h"
#include "scenes/DeckDialogs.h"
#include "scenes/DeckSale.h"
#include "scenes/SceneDeck.h"
#include "ui/DecorateLabel.h"

namespace {

constexpr float kQuestionLift = 34;

}  // namespace

// The total is worked out for the question alone; an empty box asks nothing. The units and coins
// stay as they are until onSellDone.
void SceneDeck::CallBack_UnitSell() {
  DeckTab* box = editor_.subBox.currentTab();
  if (!box || box->medals.empty()) return;
  const int total = DeckSale::total(GameStatus::getInstance(), UnitData::getInstance(), box->medals);
  DeckDialogs::question(root_, engine::strf(kSellQuestion, total), kQuestionLift,
                        [this](int index) { onSellConfirmed(index); });
}

// Button 0 is the yes. The tab is fetched again and not carried over from the question, since the
// current tab may have changed while the dialog was up.
void SceneDeck::onSellConfirmed(int index) {
  const DeckTab* box = editor_.subBox.currentTab();
  if (index != 0 || !box) return;
  apiManager_.resetMember();
  apiManager_.addApiProcess(API_SELL_UNITS, DeckSale::ownedSerials(GameStatus::getInstance(), box->medals), "");
  apiManager_.setDLEndCallback([this] { onSellDone(); });
  apiManager_.setDLErrCallback([] {});
}

// The sum in the notice is what DeckSale::apply reports, not the total quoted in the question. The
// marquee text comes last because it describes the player's data after the sale.
void SceneDeck::onSellDone() {
  DeckTab* box = editor_.subBox.currentTab();
  if (!box) return;
  const int sum = DeckSale::apply(GameStatus::getInstance(), UnitData::getInstance(), box->medals);
  DeckDialogs::notice(root_, engine::strf(kSoldNotice, sum));
  if (marqueeLabel_) marqueeLabel_->setText(Utility::getPlayerUnitInfoString());
}
