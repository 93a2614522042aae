// The deck page's trade list and trade mode: a page per offered unit, the
// offered unit in the target panel once its page is tapped, the "交　換"
// button lit by a material of the unit's trade rarity and doing nothing, and
// a picture of the list.
#include "DeckPageFixture.h"
#include "NodeTexts.h"
#include "engine/nodes/MenuButton.h"
#include "ui/PageAndScrollLayer.h"

namespace {

engine::Vec2 centreOf(const engine::Node* node) {
  return node->toWorld({node->contentSize().w / 2, node->contentSize().h / 2});
}

class DeckTrade : public DeckPageTest {
 protected:
  ~DeckTrade() override { GameStatus::getInstance().tradeUnitIds.clear(); }

  static UnitData::UnitStatus2& unitRow(int id) {
    UnitData& units = UnitData::getInstance();
    return units.unitTable[static_cast<size_t>(units.SearchNum(id))];
  }
  // Shows page `page` of the trade list and taps its button.
  void pickOffer(SceneDeck* deck, int page) {
    PageAndScrollLayer* list = deck->tradeList();
    ASSERT_NE(list, nullptr);
    list->setPage(page);
    list->setCurrentPageVisivle();
    rig.h.tap(centreOf(list->getButtonSprite(page, 0)));
    rig.h.step();
  }
};

class DeckTradeGallery : public DeckTrade {
 protected:
  DeckTradeGallery() { useOffscreenRenderer(); }
};

}  // namespace

TEST_F(DeckTrade, TheListHasAPagePerOfferedUnitAndAPickOffersItInTradeMode) {
  own({2, 5, 9}, 1);
  own({14, 30});
  GameStatus::getInstance().tradeUnitIds = {1, 22, 47};
  SceneDeck* deck = open();
  deck->ModeSet(SceneDeck::MODE_TRADE_LIST);
  rig.h.step();
  EXPECT_EQ(deck->mode(), SceneDeck::MODE_TRADE_LIST);
  EXPECT_FALSE(deck->targetPanel()->isVisible());
  EXPECT_FALSE(deck->medalBox(DeckEditor::BOX_MAIN).layer->isVisible());
  PageAndScrollLayer* list = deck->tradeList();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->parent()->isVisible());
  ASSERT_EQ(list->pageCount(), 3);
  const char* labels[] = {"1", "22", "47"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(textsIn(list->getButtonSprite(i, 0)), std::vector<std::string>{labels[i]});

  pickOffer(deck, 2);
  EXPECT_EQ(deck->mode(), SceneDeck::MODE_TRADE);
  EXPECT_FALSE(list->parent()->isVisible());
  EXPECT_TRUE(deck->targetPanel()->isVisible());
  ASSERT_EQ(deck->editor().targetBox.size(), 1u);
  const GameStatus::PlayerCardData& offered = deck->editor().targetBox.front().card;
  EXPECT_EQ(offered.serial, 1002u);
  EXPECT_EQ(offered.unitId, 47);
  EXPECT_EQ(offered.currentGrade, 1);
  EXPECT_EQ(offered.skillOpenFlag, 0);
  EXPECT_EQ(offered.currentCost, 5);
  EXPECT_EQ(offered.protect, 0);
  EXPECT_EQ(offered.deckId, 0);
  EXPECT_TRUE(has(textsIn(deck->targetPanel()), UnitData::getInstance().getName(47)));
  // All owned units below, an empty material box above, only the trade button.
  EXPECT_EQ(deck->editor().mainBox.tabSize(0), 5);
  ASSERT_NE(deck->editor().subBox.currentTab(), nullptr);
  EXPECT_TRUE(deck->editor().subBox.currentTab()->medals.empty());
  for (int a = 0; a < SceneDeck::ACTION_COUNT; ++a)
    EXPECT_EQ(deck->actionButton(a)->isVisible(), a == SceneDeck::ACTION_TRADE) << a;
  EXPECT_FALSE(deck->actionButton(SceneDeck::ACTION_TRADE)->isEnabled());
  // The offered medal flies in to the target slot.
  settle();
  EXPECT_EQ(deck->targetMedal().root->position(), DeckEditor::kTargetSlot);

  // A second visit to the list shows what is offered now, and a pick
  // replaces the earlier offer.
  GameStatus::getInstance().tradeUnitIds = {96};
  deck->ModeSet(SceneDeck::MODE_TRADE_LIST);
  rig.h.step();
  EXPECT_TRUE(deck->editor().targetBox.empty());
  ASSERT_EQ(list->pageCount(), 1);
  pickOffer(deck, 0);
  ASSERT_EQ(deck->editor().targetBox.size(), 1u);
  EXPECT_EQ(deck->editor().targetBox.front().card.serial, 1000u);
  EXPECT_EQ(deck->editor().targetBox.front().card.unitId, 96);
}

TEST_F(DeckTrade, AMaterialOfTheTradeRarityLightsTheButtonWhichDoesNothing) {
  own({14, 30});
  unitRow(47).tradeRarity = 3;
  unitRow(30).rarity2 = 3;
  GameStatus::getInstance().tradeUnitIds = {47};
  SceneDeck* deck = open();
  deck->ModeSet(SceneDeck::MODE_TRADE_LIST);
  rig.h.step();
  pickOffer(deck, 0);
  settle();
  engine::MenuButton* trade = deck->actionButton(SceneDeck::ACTION_TRADE);
  // Unit 14 is not of the rarity asked for.
  flickUp(DeckEditor::BOX_MAIN, 0);
  settle();
  EXPECT_FALSE(trade->isEnabled());
  flickUp(DeckEditor::BOX_MAIN, 0);
  settle();
  ASSERT_EQ(deck->editor().subBox.currentTab()->medals.size(), 2u);
  EXPECT_TRUE(trade->isEnabled());
  rig.h.tap(centreOf(trade));
  settle();
  EXPECT_EQ(deck->mode(), SceneDeck::MODE_TRADE);
  EXPECT_EQ(deck->apiManager().getNetworkState(), NETWORK_IDLE);
  EXPECT_TRUE(deck->dialogLayer()->children().empty());
  EXPECT_EQ(GameStatus::getInstance().playerCards.size(), 2u);
  EXPECT_EQ(deck->editor().targetBox.front().card.unitId, 47);
}

TEST_F(DeckTradeGallery, TheTradeListAndTheTradeMode) {
  own({2, 5, 9, 14, 30, 47});
  unitRow(1).tradeRarity = 2;
  unitRow(2).rarity2 = 2;
  GameStatus::getInstance().tradeUnitIds = {1, 22, 47, 71, 96};
  SceneDeck* deck = open();
  deck->ModeSet(SceneDeck::MODE_TRADE_LIST);
  settle();
  shoot("deck_trade_list.png");
  pickOffer(deck, 0);
  settle();
  shoot("deck_trade.png");
  flickUp(DeckEditor::BOX_MAIN, 0);
  settle();
  shoot("deck_trade_button_lit.png");
}
