// The duel menu: its build, the drag with its bounds and dim, the slides and the touches
// refused during them, the pass through the given function, and the retire question.
#include "duel/DuelMenu.h"

#include <memory>

#include "DuelDialogFixture.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/stage/Stage.h"
#include "ui/SoundManager.h"

namespace {

using duelfixture::centreOf;
using unitfixture::played;

// Plays the duel menu by touch and checks where its tab stands, how dark its layer is, its z order
// and what it lets through. SetUp adds a closed menu and a counter for the touches that reach the
// board. The drag and open helpers bring the menu into the state a test needs, and most tests then
// step enough frames for the slide to end before they look. The pass function only counts, with a
// flag standing for whose turn it is.
class DuelMenuTest : public duelfixture::DuelDialogFixture {
 protected:
  void SetUp() override {
    DuelDialogFixture::SetUp();
    // Counts each request, but a pass only while playerTurn is set. The tests can so tell the menu
    // asking from the duel agreeing.
    menu = DuelMenu::create(10, 50, [this] {
      ++passesAsked;
      if (playerTurn) ++passes;
    });
    ASSERT_TRUE(menu);
    layer->add(menu);
    menu->SetCloseZ();
    board = std::make_unique<unitfixture::BoardTouches>(layer);
  }
  void TearDown() override {
    // The counter was made on the layer, so it goes before the base fixture is taken down.
    board.reset();
    DuelDialogFixture::TearDown();
  }
  int boardTouches() const { return board->count; }
  engine::Vec2 tabCentre() const { return centreOf(menu->getOpenSprite()); }
  float tabX() const { return menu->getOpenSprite()->position().x; }
  // Drags the tab from its centre through the x positions and lets go at the last.
  void drag(std::initializer_list<float> xs) {
    // The height is kept for the whole drag, so only the x positions given decide what the menu
    // does.
    const float y = tabCentre().y;
    float at = tabCentre().x;
    h.touchBegin(0, {at, y});
    h.step();
    for (float x : xs) {
      at = x;
      h.touchMove(0, {at, y});
      h.step();
    }
    h.touchEnd(0, {at, y});
    h.step();
  }
  void open() {
    // The last move goes right, from 200 to 400, so letting go opens the menu; the 20 frames cover
    // the rest of the slide.
    drag({200, 400});
    h.step(20);
    ASSERT_TRUE(menu->getIsFullOpen());
  }

  DuelMenu* menu = nullptr;
  std::unique_ptr<unitfixture::BoardTouches> board;
  int passesAsked = 0;
  int passes = 0;
  bool playerTurn = true;
};

}  // namespace

TEST_F(DuelMenuTest, ItIsBuiltClosedWithTheTabBeltAndTwoButtons) {
  const float height = engine::Stage::instance().view().visibleSize().h;
  EXPECT_EQ(menu->z(), 10);
  EXPECT_FALSE(menu->getIsFullOpen());
  EXPECT_EQ(menu->getMyLayer()->opacity(), 0);
  engine::Sprite* tab = menu->getOpenSprite();
  EXPECT_TRUE(unitfixture::shows(tab, "main_button_menu_01.png"));
  EXPECT_EQ(tab->position(), engine::Vec2(40, height / 2 + 48));
  const engine::Size2 t = tab->contentSize();
  EXPECT_FALSE(menu->getMenuArrow()->isVisible());
  EXPECT_EQ(menu->getMenuArrow()->position(), engine::Vec2(t.w, t.h / 2));
  engine::Sprite* belt = menu->getBeltSprite();
  EXPECT_EQ(belt->parent(), tab);
  EXPECT_EQ(belt->position(), engine::Vec2(-belt->contentSize().w / 2, t.h / 2));
  ASSERT_EQ(menu->getButtons()->children().size(), 2u);
  const float beltMiddle = belt->contentSize().h / 2;
  EXPECT_EQ(duelfixture::buttonLabelled(menu, "パス")->position(), engine::Vec2(150, beltMiddle));
  EXPECT_EQ(duelfixture::buttonLabelled(menu, "リタイア")->position(), engine::Vec2(350, beltMiddle));
  EXPECT_FALSE(menu->IsSelectedMenuButton());
}

TEST_F(DuelMenuTest, ADragEndingRightwardSlidesTheRestOpenAndDims) {
  const float y = tabCentre().y;
  h.touchBegin(0, tabCentre());
  h.step();
  EXPECT_EQ(menu->z(), 50);
  EXPECT_TRUE(menu->getMenuArrow()->isVisible());
  h.touchMove(0, {200, y});
  h.step();
  // The tab follows the finger by equal distances, so moving on from its present centre by 300 -
  // tabX() brings it to exactly 300.
  h.touchMove(0, {tabCentre().x + (300 - tabX()), y});
  h.step();
  EXPECT_FLOAT_EQ(tabX(), 300);
  EXPECT_EQ(menu->getMyLayer()->opacity(), 71);  // (300 - 24) / 496 x 128
  // Let go where the last move ended, so this adds no movement of its own and the direction stays
  // rightward.
  h.touchEnd(0, tabCentre());
  h.step();
  EXPECT_FALSE(menu->getMenuArrow()->isVisible());
  EXPECT_TRUE(menu->getIsFullOpen());
  h.step(6);  // the dim, 0.1 s
  EXPECT_EQ(menu->getMyLayer()->opacity(), 128);
  // The dim runs first and the slide after it, so the tab is still short of its end when the dim
  // is complete.
  EXPECT_LT(tabX(), 496);
  h.step(3);  // 196 / 496 x 0.125 s = 0.049 s
  EXPECT_FLOAT_EQ(tabX(), 496);
  EXPECT_EQ(menu->getMyLayer()->runningActionCount(), 0);
  EXPECT_EQ(menu->z(), 50);
}

TEST_F(DuelMenuTest, TheTabIsHeldBetweenItsBoundsAndALeftwardEndCloses) {
  const float y = tabCentre().y;
  h.touchBegin(0, tabCentre());
  h.step();
  // Far beyond the right bound: the tab stops at 496 and the dim follows the tab, not the finger.
  // (496 - 24) / 496 x 128 = 121.8, cut to 121.
  h.touchMove(0, {900, y});
  h.step();
  EXPECT_FLOAT_EQ(tabX(), 496);
  EXPECT_EQ(menu->getMyLayer()->opacity(), 121);
  // The same at the left bound: (40 - 24) / 496 x 128 = 4.1, cut to 4.
  h.touchMove(0, {-400, y});
  h.step();
  EXPECT_FLOAT_EQ(tabX(), 40);
  EXPECT_EQ(menu->getMyLayer()->opacity(), 4);
  // The finger comes back a little and then goes left again while the tab stays at its bound. The
  // last move alone, from -300 to -350, is leftward and closes the menu.
  h.touchMove(0, {-300, y});
  h.step();
  h.touchMove(0, {-350, y});
  h.step();
  h.touchEnd(0, {-350, y});
  h.step(20);
  EXPECT_FALSE(menu->getIsFullOpen());
  EXPECT_EQ(menu->getMyLayer()->opacity(), 0);
  EXPECT_FLOAT_EQ(tabX(), 40);
  EXPECT_EQ(menu->z(), 10);
  EXPECT_EQ(boardTouches(), 0);
}

TEST_F(DuelMenuTest, TouchesDuringASlideAndOnTheClosedScreenPassToTheBoard) {
  h.tap({320, 200});
  EXPECT_EQ(boardTouches(), 1);  // closed: only the tab is the menu's
  drag({200, 400});
  // Makes sure that the slide is still running, as the next tap would otherwise prove nothing
  // about touches during it.
  ASSERT_GT(menu->getMyLayer()->runningActionCount(), 0);
  // On the tab itself, which the menu would take for its own if it were at rest.
  h.tap(tabCentre());
  EXPECT_EQ(boardTouches(), 2);
  h.step(20);
  EXPECT_TRUE(menu->getIsFullOpen());
}

TEST_F(DuelMenuTest, ATapOnTheDimmedScreenClosesButOneOnTheBeltDoesNot) {
  open();
  const engine::Sprite* belt = menu->getBeltSprite();
  h.tap(belt->toWorld({20, 10}));  // the belt, between the buttons
  h.step(20);
  EXPECT_TRUE(menu->getIsFullOpen());
  h.tap({320, 100});
  h.step(20);
  EXPECT_FALSE(menu->getIsFullOpen());
  EXPECT_EQ(boardTouches(), 0);
}

TEST_F(DuelMenuTest, PassAsksThePassFunctionAndClosesTheMenuEitherWay) {
  for (bool turn : {true, false}) {
    // The second round refuses the pass, to show that the menu closes without regard to the
    // answer.
    playerTurn = turn;
    open();
    tapButton(menu, "パス");
    h.step(20);
    EXPECT_FALSE(menu->getIsFullOpen()) << turn;
    EXPECT_FLOAT_EQ(tabX(), 40);
  }
  // Two requests and one pass: the menu asks out of turn as well and leaves the decision to the
  // function.
  EXPECT_EQ(passesAsked, 2);
  EXPECT_EQ(passes, 1);
}

TEST_F(DuelMenuTest, RetireAsksAndNoKeepsTheDuel) {
  open();
  h.audio().clearCalls();
  tapButton(menu, "リタイア");
  EXPECT_TRUE(played(h.audio(), "se_009"));
  auto* dialog = duelfixture::findNode<DialogLayer>(menu, [](DialogLayer*) { return true; });
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->parent(), menu->getMyLayer());
  engine::Node* frame = dialog->windowLayer()->childByName("frame");
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->contentSize(), engine::Size2(512, 256));
  engine::Node* text = frame->childByName("text");
  ASSERT_TRUE(text);
  EXPECT_EQ(duelfixture::textOf(text), DuelMenu::kRetireQuestion);
  // Anchored at the middle of its top edge, the text hangs from 216, which is 40 below the top of
  // the 256 high frame.
  EXPECT_EQ(text->position(), engine::Vec2(256, 216));
  EXPECT_EQ(text->anchor(), engine::Vec2(0.5f, 1));
  // Lets the dialog finish opening before its button is tapped.
  h.step(10);
  h.audio().clearCalls();
  tapButton(dialog, "いいえ");
  EXPECT_TRUE(played(h.audio(), "se_010"));
  // Well past the half second or so after which a yes makes the hub, so a late return would show
  // here.
  h.step(90);
  EXPECT_EQ(hubsMade, 0);
  EXPECT_EQ(GameStatus::getInstance().returnPage, 0);
}

TEST_F(DuelMenuTest, RetireYesClearsTheResumeAndReturnsToTheQuestPageThroughWhite) {
  // A value other than 0, so that the check after the tap proves it was cleared.
  GameStatus::getInstance().setContinue(7);
  open();
  tapButton(menu, "リタイア");
  auto* dialog = duelfixture::findNode<DialogLayer>(menu, [](DialogLayer*) { return true; });
  ASSERT_TRUE(dialog);
  h.step(10);
  h.audio().clearCalls();
  tapButton(dialog, "は　い");
  // Cleared by the tap itself, before the wait and the change of scene.
  EXPECT_EQ(GameStatus::getInstance().getContinue(), 0);
  h.step(27);  // the tap's two frames and 27 more: 0.48 s
  EXPECT_EQ(hubsMade, 0);
  EXPECT_FALSE(played(h.audio(), "stopMusic"));
  // Three more frames make 32, or 0.53 s, so the hub is made between 0.48 s and 0.53 s after the
  // tap.
  h.step(3);
  EXPECT_EQ(hubsMade, 1);
  EXPECT_EQ(GameStatus::getInstance().returnPage, 2);
  const auto& calls = h.audio().calls();
  // Compares only the beginning of each recorded call, so whatever follows the name does not
  // matter.
  EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("stopMusic", 0) == 0; }));
  h.step(2);
  EXPECT_TRUE(engine::Stage::instance().fading());
  // The hub becomes the running scene while the fade is still going on; the fade's end is waited
  // for separately.
  EXPECT_TRUE(h.advanceUntil([this] { return engine::Stage::instance().runningScene() == hub; }, 70));
  EXPECT_TRUE(h.advanceUntil([] { return !engine::Stage::instance().fading(); }, 70));
}

TEST_F(DuelMenuTest, TheHelpPageKeepsTouchesUntilATapRemovesIt) {
  menu->HelpDialog(60);
  // The search includes its root, the menu's own layer, which is a colour layer too and has to be
  // left out. The page is known by its opacity of 200.
  auto* help = duelfixture::findNode<engine::ColourLayer>(menu->getMyLayer(), [this](engine::ColourLayer* l) {
    return l != menu->getMyLayer() && l->opacity() == 200;
  });
  ASSERT_TRUE(help);
  // Keeps the page alive after the tap has removed it, so that its parent can still be read.
  const engine::RcPtr<engine::ColourLayer> held(help);
  EXPECT_EQ(help->z(), 60);
  EXPECT_EQ(duelfixture::textOf(help).rfind("＜ゲームの操作方法＞", 0), 0u);
  h.audio().clearCalls();
  h.tap({320, 200});
  EXPECT_EQ(boardTouches(), 0);
  EXPECT_TRUE(played(h.audio(), "se_010"));
  EXPECT_EQ(help->parent(), nullptr);
  // The same tap again: with the page gone and the menu closed, it reaches the board.
  h.tap({320, 200});
  EXPECT_EQ(boardTouches(), 1);
}
