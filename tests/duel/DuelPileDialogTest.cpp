// The deck and grave lists: the frame and grid they share, closing by touches outside the
// window, the grave's newest-first cards, its unit window and its pass button.
#include <memory>

#include "DuelDialogFixture.h"
#include "duel/DeckDialog.h"
#include "duel/GraveDialog.h"
#include "engine/act/Act.h"
#include "engine/input/InputHub.h"

namespace {

using duelfixture::centreOf;
using duelfixture::labelsReading;
using unitfixture::played;
using unitfixture::shows;

// Opens deck and grave lists over the layer and checks their layout and what touches do to them.
// The open helper adds a list, runs its open action and steps until it stands at full size, so the
// taps that follow land on settled positions. Grave tests first fill a shared grave with units,
// which the fixture keeps alive for the dialog. Where a list is expected to close, the test holds
// a reference of its own to read the list afterwards.
class DuelPileDialogTest : public duelfixture::DuelDialogFixture {
 protected:
  template <class List>
  List* open(List* list) {
    EXPECT_TRUE(list);
    layer->add(list);
    list->run(list->GetOpenAction());
    // Twenty frames cover the opening, during which the window grows and a tap could miss what it
    // aims at.
    h.step(20);
    return list;
  }
  Unit* graveCard(int unitId) {
    Unit* unit = Unit::create();
    unit->SetUnitData(unitId, 1, 2, true);
    grave.push_back(unit);
    // The grave holds raw pointers as the dialog wants them; this reference keeps the unit alive
    // until the fixture goes.
    kept.emplace_back(unit);
    return unit;
  }
  GraveDialog* openGrave(GraveDialog::PassFunction pass) {
    // Adds to the grave and does not empty it, so a second call in the same test opens a list of
    // six cards.
    for (int id : {17, 40, 100}) graveCard(id);
    return open(GraveDialog::create(grave, 120, std::move(pass)));
  }
  // Outside both windows, in the dim above them.
  static constexpr engine::Vec2 kAbove{320, 900};

  std::vector<Unit*> grave;
  std::vector<engine::RcPtr<Unit>> kept;
};

TEST_F(DuelPileDialogTest, TheDeckListShowsOneBackPerCardSixToARowAndTheCount) {
  struct Case {
    int count;
    float contentHeight;
    engine::Vec2 last;
  };
  // The content is 100 x (count / 6 + 1) high in whole numbers: 0 cards give 100, 6 give 200, 7
  // give 200 and 13 give 300. A full last row so leaves an empty one below it, and the sixth of
  // six cards stands at y 150, not 50.
  for (const Case& c : {Case{0, 100, {}}, Case{6, 200, {550, 150}}, Case{7, 200, {50, 50}}, Case{13, 300, {50, 50}}}) {
    DeckDialog* list = open(DeckDialog::create(c.count, 120));
    engine::Layer* content = list->getScrollLayer();
    EXPECT_EQ(content->contentSize(), engine::Size2(600, c.contentHeight)) << c.count;
    ASSERT_EQ(int(content->children().size()), c.count);
    for (const auto& back : content->children()) EXPECT_TRUE(shows(back.get(), "unit_unlock_back.png"));
    if (c.count > 0) {
      EXPECT_EQ(content->children().back()->position(), c.last) << c.count;
      // Rows fill from the top, so the first card's centre is 50 below the upper edge however high
      // the content is.
      EXPECT_EQ(content->children().front()->position(), engine::Vec2(50, c.contentHeight - 50));
    }
    EXPECT_EQ(list->getNumLabel()->text(), std::to_string(c.count));
    // Two above the 120 the list was created with.
    EXPECT_FLOAT_EQ(content->globalZ(), 122);
    list->detach();
  }
}

TEST_F(DuelPileDialogTest, BothFramesStandWhereTheyShouldWithTheCountInTheCorner) {
  // Thirty cards give 30 / 6 + 1 = 6 rows, 600 high, in a view of 410, so showing the top row
  // needs an offset of -190.
  DeckDialog* deck = open(DeckDialog::create(30, 120));
  ExtendScale9Sprite* window = deck->getS9Sprite();
  EXPECT_EQ(window->contentSize(), engine::Size2(640, 490));
  EXPECT_EQ(window->position(), engine::Vec2(320, 480));
  EXPECT_FLOAT_EQ(window->scale(), 1);
  EXPECT_EQ(deck->scrollView()->viewSize(), engine::Size2(600, 410));
  EXPECT_EQ(deck->scrollView()->position(), engine::Vec2(20, 60));
  // Thirty cards are taller than the view: it opens on the first row.
  EXPECT_EQ(deck->scrollView()->offset().y, 410 - 600);
  engine::TextLabel* count = deck->getNumLabel();
  // Anchored at its right end, the count keeps its place in the corner and grows to the left with
  // more digits.
  EXPECT_EQ(count->anchor(), engine::Vec2(1, 0));
  EXPECT_EQ(count->position(), engine::Vec2(610, 30));
  EXPECT_EQ(count->textColour(), engine::Rgb(0, 60, 230));
  EXPECT_TRUE(count->hasShadow());
  EXPECT_TRUE(deck->touchListener()->swallows());
  EXPECT_FALSE(deck->getMyScrollBarView());
  // -1 stands for no card touched.
  EXPECT_EQ(deck->getTouchBeginId(), -1);

  GraveDialog* graveList = openGrave(nullptr);
  EXPECT_EQ(graveList->getS9Sprite()->contentSize(), engine::Size2(640, 540));
  EXPECT_EQ(graveList->getS9Sprite()->position(), engine::Vec2(320, 336));
  EXPECT_EQ(graveList->scrollView()->viewSize(), engine::Size2(600, 440));
  EXPECT_EQ(graveList->scrollView()->position(), engine::Vec2(20, 80));
  EXPECT_EQ(graveList->getNumLabel()->text(), "3");
}

TEST_F(DuelPileDialogTest, OnlyATouchThatBeginsAndEndsOutsideTheWindowClosesTheList) {
  struct Case {
    engine::Vec2 from, to;
    bool closes;
  };
  const engine::Vec2 inside{320, 480};
  // Covers a touch that leaves the window, one that enters it and one that stays outside; only the
  // last closes the list.
  for (const Case& c : {Case{inside, kAbove, false}, Case{kAbove, inside, false}, Case{kAbove, kAbove, true}}) {
    DeckDialog* list = open(DeckDialog::create(3, 120));
    // The closing case removes the list from its parent, and without this reference the checks
    // below could read a dead object.
    engine::RcPtr<DeckDialog> held(list);
    h.audio().clearCalls();
    h.touchBegin(0, c.from);
    h.step();
    EXPECT_EQ(list->getfTouchBG(), c.from == kAbove);
    h.touchEnd(0, c.to);
    h.step(20);
    // The mark is cleared at the end of the touch in all three cases, so it can't carry over to
    // the next one.
    EXPECT_FALSE(list->getfTouchBG());
    EXPECT_EQ(list->parent() == nullptr, c.closes) << c.from.y << " to " << c.to.y;
    EXPECT_EQ(played(h.audio(), "se_010"), c.closes);
    // Takes away the lists that stayed open, so that the next case starts with its own list alone.
    list->detach();
  }
}

TEST_F(DuelPileDialogTest, TheListsOpenFromNothingAndTheCloseButtonRemovesThem) {
  // Built without the open helper, whose 20 frames would skip the first frame that is checked
  // here.
  DeckDialog* list = DeckDialog::create(2, 120);
  engine::RcPtr<DeckDialog> held(list);
  layer->add(list);
  list->run(list->GetOpenAction());
  h.step();
  EXPECT_LT(list->getS9Sprite()->scale(), 0.2f);
  h.step(20);
  EXPECT_FLOAT_EQ(list->getS9Sprite()->scale(), 1);
  h.audio().clearCalls();
  // The button carries a picture and no text, so it is found by the image on its first child.
  engine::MenuButton* close = duelfixture::findNode<engine::MenuButton>(
      list, [](engine::MenuButton* b) { return shows(b->children().front().get(), "button_win_close_01.png"); });
  ASSERT_TRUE(close);
  h.tap(centreOf(close));
  EXPECT_TRUE(played(h.audio(), "se_010"));
  // Still attached right after the tap: the list goes only when its closing has run.
  EXPECT_TRUE(list->parent());
  h.step(20);
  EXPECT_FALSE(list->parent());
}

TEST_F(DuelPileDialogTest, TheGraveShowsItsCardsNewestFirstFaceUpAndUnlocked) {
  GraveDialog* list = openGrave(nullptr);
  const std::vector<Unit*> cards = list->getpUnits();
  ASSERT_EQ(cards.size(), 3u);
  const float height = list->getScrollLayer()->contentSize().h;
  const int expected[] = {100, 40, 17};
  for (size_t i = 0; i < cards.size(); ++i) {
    EXPECT_EQ(cards[i]->getUnitId(), expected[i]);
    EXPECT_EQ(cards[i]->getUnitSide(), 0) << "drawn as the player's, whoever's grave";
    // Counts from the end: for i = 0 and three cards it is index 2, unit 100, the last one added.
    const Unit* source = grave[grave.size() - 1 - i];
    EXPECT_EQ(cards[i]->getReleaseGrade(), source->getReleaseGrade());
    EXPECT_EQ(cards[i]->getfSkillOpen(), source->getfSkillOpen());
    EXPECT_TRUE(cards[i]->isVisible());
    EXPECT_TRUE(cards[i]->getUnitSprite()->isVisible());
    EXPECT_FALSE(cards[i]->getLockArmature()->isVisible());
    EXPECT_EQ(cards[i]->parent(), list->getScrollLayer());
    EXPECT_EQ(cards[i]->position(), DuelPileDialog::GridPlace(int(i), height));
  }
  // The cards are reached through getpUnits() here; this other list stays empty.
  EXPECT_TRUE(list->getUnits().empty());
  UnitDialog* unitWindow = list->getUnitDialogLayer();
  EXPECT_EQ(unitWindow->parent(), list->get_Layer());
  // Ten above the 120 given to the list, so the unit window stands in front of the cards.
  EXPECT_EQ(unitWindow->getBaseZOrder(), 130);
  EXPECT_FALSE(unitWindow->isVisible());
}

TEST_F(DuelPileDialogTest, ACardTappedTwiceOpensThenClosesTheUnitWindowAndADragOpensNothing) {
  GraveDialog* list = openGrave(nullptr);
  UnitDialog* unitWindow = list->getUnitDialogLayer();
  // Both centres are read once, since the cards stay where they are while the unit window opens
  // and closes.
  const engine::Vec2 newest = centreOf(list->getpUnits()[0]->getUnitSprite());
  const engine::Vec2 oldest = centreOf(list->getpUnits()[2]->getUnitSprite());

  // Begins 30 left of the centre and ends 30 right of it, on the same card both times, so the
  // distance alone keeps the window shut.
  h.touchBegin(0, {newest.x - 30, newest.y});
  h.step();
  EXPECT_EQ(list->getTouchBeginId(), 100);
  h.touchEnd(0, {newest.x + 30, newest.y});
  h.step(20);
  EXPECT_FALSE(unitWindow->isVisible()) << "a move of 60 is a scroll";

  h.tap(newest);
  h.step(20);
  ASSERT_TRUE(unitWindow->isVisible());
  EXPECT_EQ(unitWindow->GetNowUnitId(), 100);
  EXPECT_EQ(unitWindow->getButtons()->children().size(), 0u);
  EXPECT_EQ(unitWindow->GetPosition().y, UnitDialog::kGraveBase + unitWindow->getWindow()->contentSize().h);

  // Another card while the window is open changes the unit shown; only a tap on the card already
  // shown closes it.
  h.tap(oldest);
  h.step(20);
  EXPECT_TRUE(unitWindow->isVisible());
  EXPECT_EQ(unitWindow->GetNowUnitId(), 17);

  h.tap(oldest);
  h.step(20);
  EXPECT_FALSE(unitWindow->isVisible());
  EXPECT_TRUE(list->parent()) << "taps on cards keep the list open";

  // 50 right and 50 up from the centre is the corner of the card's 100 wide cell, where the touch
  // meets no card.
  h.tap({newest.x + 50, newest.y + 50});
  h.step(20);
  EXPECT_EQ(list->getTouchBeginId(), -1);
  EXPECT_FALSE(unitWindow->isVisible());
}

TEST_F(DuelPileDialogTest, ThePassButtonPassesAndClosesAndAComputersGraveHasNone) {
  int passes = 0;
  GraveDialog* own = openGrave([&] { ++passes; });
  engine::RcPtr<GraveDialog> held(own);
  ASSERT_TRUE(own->passButton()->isVisible());
  EXPECT_TRUE(shows(own->passButton()->children().front().get(), "button_win_duel_03_01.png"));
  EXPECT_EQ(own->passButton()->position(),
            engine::Vec2(320, own->passButton()->contentSize().h));
  h.audio().clearCalls();
  h.tap(centreOf(own->passButton()));
  // The function has run by the end of the tap, before the list has finished closing.
  EXPECT_EQ(passes, 1);
  EXPECT_TRUE(played(h.audio(), "se_009"));
  h.step(20);
  EXPECT_FALSE(own->parent());

  // No pass function means no pass button.
  GraveDialog* computers = openGrave(nullptr);
  EXPECT_FALSE(computers->passButton()->isVisible());
  // A label may still be there, but it has to be hidden along with its button.
  for (engine::Node* label : labelsReading(computers, "パス")) EXPECT_FALSE(label->isVisible());
}

TEST_F(DuelPileDialogTest, TheCloseActionClosesTheUnitWindowWithTheList) {
  GraveDialog* list = openGrave(nullptr);
  engine::RcPtr<GraveDialog> held(list);
  h.tap(centreOf(list->getpUnits()[1]->getUnitSprite()));
  h.step(20);
  ASSERT_TRUE(list->getUnitDialogLayer()->isVisible());
  // Run directly, without a tap, to show that the action itself also closes the unit window.
  list->run(list->GetCloseAction());
  h.step(40);
  EXPECT_FALSE(list->getUnitDialogLayer()->isVisible());
  EXPECT_FALSE(list->parent());
}

}  // namespace
