// The trade list and the trade mode: one page per offered unit, and a tap on
// a page puts that unit in the target panel beside all the owned units. The
// exchange itself has no call of its own: the "交　換" button only lights up.
#include <string>

#include "data/GameStatus.h"
#include "engine/nodes/Layer.h"
#include "scenes/DeckNodes.h"
#include "scenes/SceneDeck.h"
#include "ui/PageAndScrollLayer.h"

namespace {

using N = DeckNodes;

constexpr const char* kOfferWindow = "window_trade.png";
constexpr engine::Vec2 kOfferAt{32, 48};
// Offered units are not owned: their serials stand apart from the player's.
constexpr uint64_t kOfferSerialBase = 1000;
constexpr int kOfferGauge = 5;

}  // namespace

void SceneDeck::TradeLayerInit() {
  const engine::Size2 area = tradeListLayer_->contentSize();
  if (!tradeList_) {
    tradeList_ = PageAndScrollLayer::create();
    tradeList_->setContentSize(area);
    tradeList_->setCascadeOpacity(true);
    tradeList_->setClippingRect(area);
    tradeListLayer_->add(tradeList_);
  }
  tradeList_->PageClear();
  const std::vector<uint32_t>& offered = GameStatus::getInstance().tradeUnitIds;
  for (size_t i = 0; i < offered.size(); ++i) {
    tradeList_->addPageLayer(N::plainLayer(area));
    tradeList_->addButton(kOfferWindow, kOfferWindow, std::to_string(offered[i]), kOfferAt,
                          [this, i] { onTradeUnitPicked(i); });
  }
  // Also drops the pages of an earlier list when nothing is offered now.
  tradeList_->Reflesh();
}

void SceneDeck::onTradeUnitPicked(size_t index) {
  const std::vector<uint32_t>& offered = GameStatus::getInstance().tradeUnitIds;
  if (index >= offered.size()) return;
  DeckMedal offer;
  offer.card.serial = kOfferSerialBase + index;
  offer.card.unitId = static_cast<int>(offered[index]);
  offer.card.currentGrade = 1;
  offer.card.currentCost = kOfferGauge;
  offer.position = offer.targetPosition = {0, 0};
  editor_.targetBox.push_back(offer);
  ModeSet(MODE_TRADE);
}
