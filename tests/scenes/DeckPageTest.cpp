// The deck page on screen: the menu and the modes, flicks and taps through
// the touches, the tutorial steps it moves on, the hub's step-10 route into
// it, and the leader and favourite calls against the local game server.
#include <algorithm>

#include "DeckPageFixture.h"
#include "HubOnServer.h"
#include "LocalServer.h"
#include "NodeTexts.h"
#include "api/ApiCallType.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/input/KeyCode.h"
#include "ui/PageAndScrollLayer.h"
#include "ui/SoundManager.h"
#include "engine/nodes/MenuButton.h"
#include "scenes/SceneTop.h"
#include "server/ControlInterface.h"

namespace {

// The qualified call reaches the global function over a list of texts; within this namespace the
// plain name would find only this overload.
bool has(engine::Node* node, const std::string& text) { return ::has(textsIn(node), text); }

// The dialogs on the page's dialog layer that are not closing.
std::vector<DialogLayer*> openDialogs(engine::Node* layer) {
  // The result keeps the order of the layer's children, and showing() takes its last entry as the
  // newest dialog.
  std::vector<DialogLayer*> open;
  for (const auto& child : layer->children())
    if (auto* dialog = dynamic_cast<DialogLayer*>(child.get()); dialog && !dialog->closing()) open.push_back(dialog);
  return open;
}

// Taps are given in world coordinates, so the middle of the node's own box is carried through its
// transform. A node of 80 by 40 is hit at its local point (40, 20).
engine::Vec2 centreOf(const engine::Node* node) {
  return node->toWorld({node->contentSize().w / 2, node->contentSize().h / 2});
}

class DeckPage : public DeckPageTest {
 protected:
  void closeDialogs() {
    // The loop runs over a separate list of pointers, so closing a dialog cannot upset it even if
    // the layer's children change.
    for (DialogLayer* dialog : openDialogs(shownDeck()->dialogLayer())) dialog->CloseDialog();
    rig.seconds(0.3);
  }
  // Whether the newest dialog of the page shows the lesson text.
  bool showing(const char* text) {
    // The lesson has to be in the last open dialog. With no dialog open the answer is false, and
    // back() is not reached.
    const std::vector<DialogLayer*> open = openDialogs(shownDeck()->dialogLayer());
    return !open.empty() && has(open.back(), shown(text));
  }
  // A decorated text as its label shows it.
  static std::string shown(const char* text) {
    // The expected text goes through the same kind of label as the dialog's, so both sides are
    // compared as displayed and not as the raw decorated string. The result is copied out before
    // the label is released, and the label must yield at least one text for front().
    engine::RcPtr<DecorateLabel> label(DecorateLabel::create());
    label->setText(text);
    return textsIn(label.get()).front();
  }
  bool anyDialog() { return !openDialogs(shownDeck()->dialogLayer()).empty(); }
  // The page of the test's own scene, or the one in a hub.
  SceneDeck* shownDeck() { return page ? page.get() : hubDeck; }

  // Set by startHub() in the server tests. It stays null where open() builds the page, and
  // shownDeck() prefers that page.
  SceneDeck* hubDeck = nullptr;
  // The extra frame lets the page act on the tap before the test looks at the result.
  void tapNode(engine::Node* node) {
    rig.h.tap(centreOf(node));
    rig.h.step();
  }
  int step() const { return GameStatus::getInstance().playerStatus.tutorialProgress; }
  // Progress is narrowed to a byte here, so a step has to lie within 0 to 255.
  void setStep(int s) { GameStatus::getInstance().playerStatus.tutorialProgress = static_cast<uint8_t>(s); }
};

}  // namespace

TEST_F(DeckPage, OpensOnTheMenuAndEachMenuButtonEntersItsMode) {
  own({1, 2, 3}, 1);
  own({4, 5});
  SceneDeck* deck = open();
  EXPECT_TRUE(rig.log.contains("SceneDeck:Const"));
  EXPECT_EQ(deck->mode(), SceneDeck::MODE_MENU);
  EXPECT_TRUE(deck->menuLayer(0)->isVisible());
  EXPECT_FALSE(deck->targetPanel()->isVisible());
  EXPECT_TRUE(has(deck->rootLayer(), SceneDeck::kTitle));
  // Each case names a mode and the action buttons that may show in it; the loop below expects the
  // others to be hidden.
  struct Case {
    int mode;
    std::vector<int> actions;
  } cases[] = {{SceneDeck::MODE_EDIT, {SceneDeck::ACTION_LEADER, SceneDeck::ACTION_FAVORITE}},
               {SceneDeck::MODE_COMPOSE, {SceneDeck::ACTION_COMPOSE, SceneDeck::ACTION_EVOLVE, SceneDeck::ACTION_SKILL}},
               {SceneDeck::MODE_SELL, {SceneDeck::ACTION_SELL}}};
  for (const Case& c : cases) {
    // The case before left the page in its own mode, so Refresh brings the menu back first.
    deck->Refresh();
    rig.h.step();
    auto* pages = dynamic_cast<PageAndScrollLayer*>(deck->menuLayer(0)->children().back().get());
    ASSERT_NE(pages, nullptr);
    // The pager counts from 0 and the modes behind the buttons from 1, so a mode's page is its
    // number less one. The page is set directly, without a swipe, and made visible before its
    // button is tapped.
    pages->setPage(c.mode - 1);
    pages->setCurrentPageVisivle();
    tapNode(pages->getButtonSprite(c.mode - 1, 0));
    EXPECT_EQ(deck->mode(), c.mode);
    EXPECT_FALSE(deck->menuLayer(0)->isVisible());
    EXPECT_TRUE(deck->targetPanel()->isVisible());
    EXPECT_TRUE(deck->medalBox(DeckEditor::BOX_MAIN).layer->isVisible());
    // Both directions are checked: a button missing from its mode fails, and so does one left
    // showing from the mode before.
    for (int a = 0; a < SceneDeck::ACTION_COUNT; ++a)
      EXPECT_EQ(deck->actionButton(a)->isVisible(),
                std::find(c.actions.begin(), c.actions.end(), a) != c.actions.end())
          << c.mode << " " << a;
    // Only at the end of the tutorial does the sort button show.
    EXPECT_TRUE(deck->sortButton()->isVisible());
  }
  setStep(TUTORIAL_BATTLE_3);
  // The mode is entered again so that the button's visibility is worked out under the new tutorial
  // step.
  deck->ModeSet(SceneDeck::MODE_EDIT);
  EXPECT_FALSE(deck->sortButton()->isVisible());
  // The back key takes the page back to its menu and first pages.
  setStep(TUTORIAL_END);
  deck->BackKey();
  EXPECT_EQ(deck->mode(), SceneDeck::MODE_MENU);
  EXPECT_EQ(deck->editor().mainBox.tab, 0);
}

// No letter of an action's label reaches the rim of its button.
TEST_F(DeckPage, EachActionLabelStandsInsideItsButtonClearOfTheRim) {
  // The room is taken off twice, once for each side: a button 200 wide leaves its label at most
  // 168.
  constexpr float kRoom = 16;  // on either side, past the button's rim
  SceneDeck* deck = open();
  for (int a = 0; a < SceneDeck::ACTION_COUNT; ++a) {
    engine::MenuButton* button = deck->actionButton(a);
    // The loop stops at the first child that is a decorated label. A failed cast leaves null, so a
    // button without such a label ends at the assertion below instead of using a stale pointer.
    DecorateLabel* label = nullptr;
    for (const auto& child : button->children())
      if ((label = dynamic_cast<DecorateLabel*>(child.get()))) break;
    ASSERT_NE(label, nullptr) << a;
    const float width = label->label()->contentSize().w;
    // An empty label would pass the upper limit without showing anything, so the width must also
    // be above zero.
    EXPECT_GT(width, 0) << a;
    EXPECT_LE(width, button->contentSize().w - 2 * kRoom) << a;
  }
}

// A box's page arrows, wherever their bounce takes them, leave its tab label and number clear.
TEST_F(DeckPage, TheBoxArrowsLeaveTheTabLabelsClear) {
  // The arrows and labels may hang under different parents, so their boxes are compared in world
  // coordinates, with scale and movement taken in.
  const auto worldBox = [](const engine::Node* n) {
    return n->worldTransform().boundingBox({0, 0, n->contentSize().w, n->contentSize().h});
  };
  // The comparisons are strict, so boxes that only share an edge do not overlap: one ending at x =
  // 10 and one starting at x = 10 give 10 < 10, which is false.
  const auto overlap = [](const engine::Rect2& a, const engine::Rect2& b) {
    return a.x < b.maxX() && b.x < a.maxX() && a.y < b.maxY() && b.y < a.maxY();
  };
  own({1, 2, 3}, 1);
  own({4, 5});
  SceneDeck* deck = open();
  deck->ModeSet(SceneDeck::MODE_COMPOSE);
  // Ten rounds of six frames follow the bounce over 60 frames. The step comes before the
  // measuring, so the round printed as frame 0 is measured after the sixth frame.
  for (int frame = 0; frame < 60; frame += 6) {
    rig.h.step(6);
    for (int b : {DeckEditor::BOX_SUB, DeckEditor::BOX_MAIN}) {
      const SceneDeck::MedalBox& box = deck->medalBox(b);
      for (const engine::Sprite* arrow : box.arrows) {
        EXPECT_FALSE(overlap(worldBox(arrow), worldBox(box.tabLabel))) << b << " at frame " << frame;
        EXPECT_FALSE(overlap(worldBox(arrow), worldBox(box.tabNumber))) << b << " at frame " << frame;
      }
    }
  }
}

TEST_F(DeckPage, FlicksAndTapsMoveUnitsPickTheTargetAndSwapTheBoxes) {
  // own() numbers serials in order of adding: deck 1 holds serials 1 and 2, and the units outside
  // it get 3, 4 and 5. Here they equal the unit ids.
  own({1, 2}, 1);
  own({3, 4, 5});
  SceneDeck* deck = open();
  deck->ModeSet(SceneDeck::MODE_EDIT);
  settle();
  flickDown(DeckEditor::BOX_SUB, 0);
  settle();
  EXPECT_EQ(deck->editor().mainBox.tabSize(0), 3);
  EXPECT_TRUE(rig.log.contains("sub to main"));
  // The deck is read back from GameStatus and not from the editor, so the move must already be
  // stored. The unit from the upper box, serial 3, stands first.
  EXPECT_EQ(GameStatus::getInstance().loadDeck(1)[0], 3u);
  // Slot 0 now holds serial 3, so slot 1 is one of the two units that began in the deck. Its
  // leaving gives 2 in the deck and 3 outside.
  flickUp(DeckEditor::BOX_MAIN, 1);
  settle();
  EXPECT_EQ(deck->editor().mainBox.tabSize(0), 2);
  EXPECT_EQ(deck->editor().subBox.tabSize(0), 3);
  // A tap on a medal of the front box fills the target panel, a second empties it.
  rig.h.tap(medalAt(DeckEditor::BOX_MAIN, 0));
  rig.h.step();
  // The target box is what the action buttons work on, so both the editor's list and the panel's
  // label have to follow the tap.
  ASSERT_EQ(deck->editor().targetBox.size(), 1u);
  EXPECT_TRUE(deck->targetLabel(0)->isVisible());
  rig.h.tap(medalAt(DeckEditor::BOX_MAIN, 0));
  rig.h.step();
  EXPECT_TRUE(deck->editor().targetBox.empty());
  // A tap on the back box's window where the front one does not reach.
  const engine::Sprite* sub = deck->medalBox(DeckEditor::BOX_SUB).window;
  // The y axis points up, so height less 20 is a spot just under the window's top edge. The
  // window's middle could be covered by the front box.
  rig.h.tap(sub->toWorld({sub->contentSize().w / 2, sub->contentSize().h - 20}));
  // The swap starts within the tap itself, before another frame has run; frontBox() is checked
  // only after it has settled.
  EXPECT_TRUE(deck->swapRunning());
  settle();
  EXPECT_EQ(deck->frontBox(), DeckEditor::BOX_SUB);
  EXPECT_FALSE(deck->swapRunning());
  EXPECT_GT(deck->medalBox(DeckEditor::BOX_SUB).layer->z(), deck->medalBox(DeckEditor::BOX_MAIN).layer->z());
}

TEST_F(DeckPage, ASwipeTurnsTheFrontBoxsPagesAndTabs) {
  // Three decks give the main box tabs 0 to 2, which the wrap at the end of the test needs. It is
  // set before open() builds the page.
  GameStatus::getInstance().playerStatus.deckNumber = 3;
  own({1}, 1);
  SceneDeck* deck = open();
  deck->ModeSet(SceneDeck::MODE_EDIT);
  settle();
  const engine::Sprite* window = deck->medalBox(DeckEditor::BOX_MAIN).window;
  const engine::Vec2 middle = window->toWorld({window->contentSize().w / 2, 100});
  // A flick to the left goes forward, from tab 0 to tab 1.
  flick(middle, {-120, 0});
  EXPECT_EQ(deck->editor().mainBox.tab, 1);
  const std::vector<std::string>& calls = rig.h.audio().calls();
  // Only the start of the logged call is compared, so whatever follows the file name does not
  // matter.
  EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const std::string& call) {
    return call.find("playEffect " + SoundManager::SEFile(SoundManager::SE_PAGE)) == 0;
  }));
  settle();
  flick(middle, {120, 0});
  // From tab 1 the first flick to the right reaches tab 0, and the second goes past the start to
  // tab 2.
  flick(middle, {120, 0});
  settle();
  EXPECT_EQ(deck->editor().mainBox.tab, 2) << "wraps to the last deck";
}

TEST_F(DeckPage, EveryTutorialStepOfThePageFromTheStepBefore) {
  own({1, 2, 3});
  SceneDeck* deck = open();
  // A row gives the step to start from, the mode to enter, the step expected afterwards and the
  // lesson that must be showing. The rows can follow one another because each sets its own step.
  struct Case {
    int before;
    int mode;  // entered by the menu, 0 for none
    int after;
    const char* text;
  } cases[] = {{TUTORIAL_DECK_START, 0, TUTORIAL_DECK_SET, SceneDeck::lessonText(TUTORIAL_DECK_START)},
               {TUTORIAL_COMPOSE_START, SceneDeck::MODE_COMPOSE, TUTORIAL_COMPOSE_FIRST,
                SceneDeck::lessonText(TUTORIAL_COMPOSE_START)},
               {TUTORIAL_SKILL_START, SceneDeck::MODE_COMPOSE, TUTORIAL_SKILL_OPEN,
                SceneDeck::lessonText(TUTORIAL_SKILL_START)},
               {TUTORIAL_DECK_EDIT_START, SceneDeck::MODE_EDIT, TUTORIAL_BATTLE_3,
                SceneDeck::lessonText(TUTORIAL_DECK_EDIT)}};
  for (const Case& c : cases) {
    setStep(c.before);
    deck->Refresh();
    // The first row enters no mode by hand, because at TUTORIAL_DECK_START Refresh itself opens
    // deck editing, as the end of this test checks.
    if (c.mode) deck->ModeSet(c.mode);
    rig.h.step();
    EXPECT_EQ(step(), c.after) << c.before;
    EXPECT_TRUE(showing(c.text)) << c.before;
    // Three more frames run with the dialog still open; the step must neither move on again nor
    // fall back.
    rig.h.step(3);
    EXPECT_EQ(step(), c.after) << "shown once: " << c.before;
    // Closed here so that the next row is judged by its own dialog.
    closeDialogs();
  }
  // At step 10 the page opens in deck editing.
  setStep(TUTORIAL_DECK_START);
  deck->Refresh();
  EXPECT_EQ(deck->mode(), SceneDeck::MODE_EDIT);
}

TEST_F(DeckPage, TheSecondUnitInDeckOneEndsTheDeckLesson) {
  own({1, 2, 3, 4});
  // The step is in place before the page opens, so the deck is counted under this lesson from its
  // first frame.
  setStep(TUTORIAL_DECK_SET);
  SceneDeck* deck = open();
  deck->ModeSet(SceneDeck::MODE_EDIT);
  settle();
  flickDown(DeckEditor::BOX_SUB, 0);
  settle();
  // One unit in the deck is not enough, so the step has to stay where it is.
  EXPECT_EQ(step(), TUTORIAL_DECK_SET);
  // The count goes from 1 to 2, which moves the step on. One frame is enough to see it; the medal
  // need not have landed.
  flickDown(DeckEditor::BOX_SUB, 0);
  rig.h.step();
  EXPECT_EQ(step(), TUTORIAL_QUEST_START);
  EXPECT_TRUE(showing(SceneDeck::lessonText(TUTORIAL_DECK_SET)));
  // A third unit before the count is seen passes it: no lesson.
  closeDialogs();
  setStep(TUTORIAL_END);
  // The deck grows from 2 to 3 while the tutorial counts as finished, so the lesson is not
  // looking. When its step returns the count is already 3, and the lesson answers to exactly 2.
  flickDown(DeckEditor::BOX_SUB, 0);
  settle();
  setStep(TUTORIAL_DECK_SET);
  settle();
  EXPECT_EQ(step(), TUTORIAL_DECK_SET);
  EXPECT_FALSE(anyDialog());
}

TEST_F(DeckPage, TheSortDialogSortsBothBoxesAndItsCloseButtonForgetsTheRules) {
  // Serials follow the order of adding and not the unit ids: the deck gets 1, 2 and 3 for ids 3, 1
  // and 2, and the other box gets 4, 5 and 6.
  own({3, 1, 2}, 1);
  own({40, 20, 30});
  SceneDeck* deck = open();
  deck->ModeSet(SceneDeck::MODE_EDIT);
  settle();
  rig.h.tap(centreOf(deck->sortButton()));
  // The dialog needs a moment to open before its icons can be tapped.
  rig.seconds(0.3);
  ASSERT_NE(deck->sortDialog(), nullptr);
  // The serial icon, then the colour icon.
  tapNode(deck->sortIcon(4));
  // The newest rule stands at the front of the history.
  EXPECT_EQ(deck->sorter().history()[0], DeckSort::RULE_SERIAL);
  // Reads the serials from the editor's current tab, so it shows the sorted data itself and not
  // where the medals are drawn.
  const auto order = [&](int box) {
    std::vector<uint64_t> out;
    for (const DeckMedal& m : deck->editor().box(box).currentTab()->medals) out.push_back(m.card.serial);
    return out;
  };
  EXPECT_EQ(order(DeckEditor::BOX_MAIN), (std::vector<uint64_t>{1, 2, 3}));
  // A second tap on the same icon turns its rule round, so serials 4, 5 and 6 come out as 6, 5 and
  // 4.
  tapNode(deck->sortIcon(4));
  EXPECT_EQ(deck->sorter().history()[0], DeckSort::RULE_SERIAL_DESCENDING);
  EXPECT_EQ(order(DeckEditor::BOX_SUB), (std::vector<uint64_t>{6, 5, 4}));
  rig.h.pressKey(engine::kKeyBack);
  rig.seconds(0.3);
  // After 0.3 seconds the dialog may still be closing or may already have left its layer; either
  // counts as closed.
  EXPECT_TRUE(deck->sortDialog()->closing() || !deck->sortDialog()->parent());
}

namespace {

// The deck page inside a hub whose player lives on the local game server.
class DeckPageOnServer : public DeckPage {
 protected:
  // The order matters: the player must be registered before a hub can start for it, and the grant
  // needs the id that registration gave. The units reach the server after this hub has loaded, so
  // a test sees them only after calling startHub() again.
  void SetUp() override {
    useLocalServer();
    Api2::start(API_REGISTER_USER, "デッキ", "");
    ASSERT_TRUE(rig.h.advanceUntilReal([] { return Api2::statusOf(API_REGISTER_USER) == API_STATUS_FINISHED; }));
    ASSERT_EQ(Api2::errorOf(API_REGISTER_USER), API_ERROR_NONE);
    // A failed ASSERT inside a helper returns from the helper alone. This wrapper also stops the
    // caller, which would otherwise go on with null pointers.
    ASSERT_NO_FATAL_FAILURE(startHub(TUTORIAL_END));
    ControlInterface control(loopbackServer().core());
    ASSERT_EQ(control.grant("{\"id_str\":\"" + GameStatus::getInstance().userIdStr + "\",\"units\":\"1,2,3\"}"),
              "{\"ok\":true}");
  }
  void startHub(int step) {
    // Each start replaces hub, deck and hubDeck together. Pointers into the former page, such as
    // its medals or buttons, must not be kept across this call.
    hub = startHubAt(rig, step);
    ASSERT_NE(hub, nullptr);
    deck = dynamic_cast<SceneDeck*>(hub->page(PAGE_DECK));
    ASSERT_NE(deck, nullptr);
    hubDeck = deck;
  }
  // Deck editing with the owned unit of that serial as the target.
  void choose(uint64_t serial) {
    // The unit must be outside the current deck, since it is looked up in the upper box. The
    // switch to the page has to finish before the mode is set.
    hub->SceneIDChanger(PAGE_DECK);
    ASSERT_TRUE(rig.h.advanceUntilReal([&] { return hub->currentPage() == PAGE_DECK && !hub->switchLocked(); }));
    deck->ModeSet(SceneDeck::MODE_EDIT);
    settle();
    const DeckTab* box = deck->editor().subBox.currentTab();
    // The medal is found by serial because its place depends on loading and sorting. Its index in
    // the tab then serves as the slot of its sprite.
    const auto at = std::find_if(box->medals.begin(), box->medals.end(),
                                 [serial](const DeckMedal& m) { return m.card.serial == serial; });
    ASSERT_NE(at, box->medals.end());
    // The upper box comes to the front first; then the medal is picked.
    const engine::Sprite* sub = deck->medalBox(DeckEditor::BOX_SUB).window;
    rig.h.tap(sub->toWorld({sub->contentSize().w / 2, sub->contentSize().h - 20}));
    // The swap must be over before the tap, since the medal's position is read from the sprite at
    // that moment.
    settle();
    rig.h.tap(faceOf(DeckEditor::BOX_SUB, static_cast<int>(at - box->medals.begin())));
    rig.h.step();
    // Shows that the tap hit a medal, so that a later press() has a unit to act on.
    ASSERT_EQ(deck->editor().targetBox.size(), 1u);
  }
  engine::Vec2 faceOf(int box, int slot) const {
    const engine::Sprite* face = deck->medalBox(box).medalSprites[static_cast<size_t>(slot)].face;
    return face->toWorld({face->contentSize().w / 2, face->contentSize().h / 2});
  }
  // Taps the button, gives the page a frame to send its call, waits in real time for the answer
  // and gives one more frame to apply it. It does not tell whether the server agreed; the caller
  // checks that.
  void press(int action) {
    rig.h.tap(centreOf(deck->actionButton(action)));
    rig.h.step();
    ASSERT_TRUE(rig.h.advanceUntilReal([&] { return deck->apiManager().getNetworkState() == NETWORK_IDLE; }));
    rig.h.step();
  }
  // A fresh hub, and its first owned unit made the leader through the page.
  void leadWithTheFirstUnit() {
    // The hub from SetUp started before the grant; this one loads the three units.
    ASSERT_NO_FATAL_FAILURE(startHub(TUTORIAL_END));
    GameStatus& game = GameStatus::getInstance();
    ASSERT_EQ(game.playerCards.size(), 3u);
    // Serials are kept instead of references to the cards, as later starts load the cards again.
    first = game.playerCards[0].serial;
    second = game.playerCards[1].serial;
    // The page refuses a leader whose book page is not open, so it is opened here first.
    game.setUnitRecode(game.playerCards[0].unitId, GameStatus::RECODE_DETAIL);
    ASSERT_NO_FATAL_FAILURE(choose(first));
    press(SceneDeck::ACTION_LEADER);
    ASSERT_EQ(game.leaderSerial, first);
  }
  // A frame runs between touch down, move and release, so the hub meets them one at a time. The
  // finger goes 100 down, and half a second lets the medal land.
  void flickDownThroughHub(engine::Vec2 at) {
    rig.h.touchBegin(0, at);
    rig.h.step();
    rig.h.touchMove(0, at + engine::Vec2{0, -100});
    rig.h.step();
    rig.h.touchEnd(0, at + engine::Vec2{0, -100});
    rig.seconds(0.5);
  }
  // The serial must belong to an owned unit, as the result is used directly.
  int protectOf(uint64_t serial) { return GameStatus::getInstance().searchPlayerUnit(serial)->protect; }
  // Reads the number after the key in the server's state text. The key with its quotes and colon
  // is 14 characters long, so "request_log":7 is read from the 7 on; without the key the answer is
  // 0.
  size_t requests() {
    ControlInterface control(loopbackServer().core());
    const std::string state = control.state(GameStatus::getInstance().userIdStr);
    const size_t at = state.find("\"request_log\":");
    return at == std::string::npos ? 0 : std::stoul(state.substr(at + 14));
  }

  SceneTop* hub = nullptr;
  SceneDeck* deck = nullptr;
  uint64_t first = 0;
  uint64_t second = 0;
};

}  // namespace

TEST_F(DeckPageOnServer, TheLeaderAndFavouritesAreSentAndShownOnceTheServerAgrees) {
  ASSERT_NO_FATAL_FAILURE(leadWithTheFirstUnit());
  GameStatus& game = GameStatus::getInstance();
  EXPECT_EQ(protectOf(first), GameStatus::PROTECT_LEADER);
  EXPECT_EQ(deck->targetMedal().protectBadge->isVisible(), true);
  // The favourite bit flips with each answer.
  ASSERT_NO_FATAL_FAILURE(choose(second));
  press(SceneDeck::ACTION_FAVORITE);
  EXPECT_EQ(protectOf(second), GameStatus::PROTECT_FAVORITE);
  // The unit stays the target between presses, so the same button takes the bit off again.
  press(SceneDeck::ACTION_FAVORITE);
  EXPECT_EQ(protectOf(second), 0);
  // A third press leaves the bit set, so the restart has a favourite to read back.
  press(SceneDeck::ACTION_FAVORITE);
  // The next start reads the same bits from the server.
  ASSERT_NO_FATAL_FAILURE(startHub(TUTORIAL_END));
  EXPECT_EQ(game.leaderSerial, first);
  EXPECT_EQ(protectOf(first), GameStatus::PROTECT_LEADER);
  EXPECT_EQ(protectOf(second), GameStatus::PROTECT_FAVORITE);
}

TEST_F(DeckPageOnServer, UnitsWithSerialsPastSixteenBitsAreReadSortedAndProtected) {
  ControlInterface control(loopbackServer().core());
  GameStatus& game = GameStatus::getInstance();
  // The two new units take serials 99999 and 100000, both above 65535, the largest sixteen-bit
  // number.
  ASSERT_EQ(control.grant("{\"id_str\":\"" + game.userIdStr + "\",\"next_serial\":99999,\"units\":\"4,5\"}"),
            "{\"ok\":true}");
  ASSERT_NO_FATAL_FAILURE(startHub(TUTORIAL_END));
  ASSERT_EQ(game.playerCards.size(), 5u);
  // As text, "100000" comes before "10001": the first four characters agree, then 0 is less than
  // 1. The largest serial is therefore the first row.
  EXPECT_EQ(game.playerCards.front().serial, 100000u) << "the server's rows come in the text order of their keys";
  ASSERT_NO_FATAL_FAILURE(choose(100000));
  // The unit is picked before the sort, so the leader call below also shows that the target keeps
  // its serial when the medals change places.
  deck->CallBack_SortRule(DeckSort::RULE_SERIAL_DESCENDING);
  std::vector<uint64_t> order;
  for (const DeckMedal& m : deck->editor().subBox.currentTab()->medals) order.push_back(m.card.serial);
  // A sort by text would put 99999 first, and a serial cut to sixteen bits would show 34464 in
  // place of 100000.
  EXPECT_EQ(order, (std::vector<uint64_t>{100000, 99999, 10003, 10002, 10001}));
  game.setUnitRecode(game.playerCards.front().unitId, GameStatus::RECODE_DETAIL);
  press(SceneDeck::ACTION_LEADER);
  ASSERT_EQ(game.leaderSerial, 100000u);
  ASSERT_NO_FATAL_FAILURE(choose(99999));
  press(SceneDeck::ACTION_FAVORITE);
  EXPECT_EQ(protectOf(99999), GameStatus::PROTECT_FAVORITE);
  // The next start reads the same bits from the server.
  ASSERT_NO_FATAL_FAILURE(startHub(TUTORIAL_END));
  EXPECT_EQ(game.leaderSerial, 100000u);
  EXPECT_EQ(protectOf(100000), GameStatus::PROTECT_LEADER);
  EXPECT_EQ(protectOf(99999), GameStatus::PROTECT_FAVORITE);
}

TEST_F(DeckPageOnServer, ALeaderWithoutItsBookPageIsRefusedHereOrByTheServer) {
  ASSERT_NO_FATAL_FAILURE(leadWithTheFirstUnit());
  GameStatus& game = GameStatus::getInstance();
  // Not open here: the page's refusal, and nothing is sent.
  game.setUnitRecode(game.playerCards[1].unitId, GameStatus::RECODE_SEEN);
  ASSERT_NO_FATAL_FAILURE(choose(second));
  // Counted after choose(), so that only requests caused by the button can make a difference.
  const size_t before = requests();
  // The button is tapped directly instead of through press(), since no call is expected and the
  // refusal dialog needs time to open.
  rig.h.tap(centreOf(deck->actionButton(SceneDeck::ACTION_LEADER)));
  rig.seconds(0.3);
  EXPECT_TRUE(has(deck->dialogLayer(), SceneDeck::kLeaderRefusal));
  EXPECT_EQ(deck->apiManager().getNetworkState(), NETWORK_IDLE);
  EXPECT_EQ(requests(), before);
  closeDialogs();
  // Open here but not on the server: the server refuses and nothing changes.
  game.setUnitRecode(game.playerCards[1].unitId, GameStatus::RECODE_DETAIL);
  // The second unit is still the target, so this time the call goes out and the server decides.
  press(SceneDeck::ACTION_LEADER);
  EXPECT_EQ(game.leaderSerial, first);
  EXPECT_EQ(protectOf(first), GameStatus::PROTECT_LEADER);
  EXPECT_EQ(protectOf(second), 0);
  // A new start shows the server's own data, so the refusal is checked there and not just in what
  // the page kept.
  ASSERT_NO_FATAL_FAILURE(startHub(TUTORIAL_END));
  EXPECT_EQ(game.leaderSerial, first);
  EXPECT_EQ(protectOf(second), 0);
}

TEST_F(DeckPageOnServer, AHubAtStepTenOpensTheDeckPageInDeckEditingWithItsFirstLesson) {
  // SetUp has already granted the three units, so this hub loads them and has enough for the
  // lesson.
  ASSERT_NO_FATAL_FAILURE(startHub(TUTORIAL_DECK_START));
  rig.h.step();
  EXPECT_EQ(hub->currentPage(), PAGE_DECK);
  EXPECT_EQ(deck->mode(), SceneDeck::MODE_EDIT);
  EXPECT_EQ(step(), TUTORIAL_DECK_SET);
  EXPECT_TRUE(showing(SceneDeck::lessonText(TUTORIAL_DECK_START)));
  // Two units down into deck 1 through the hub's touches, and the lesson ends.
  closeDialogs();
  // Slot 0 is looked up again for each flick, as the next unit moves up once the first has left.
  for (int i = 0; i < 2; ++i) flickDownThroughHub(faceOf(DeckEditor::BOX_SUB, 0));
  EXPECT_EQ(deck->editor().mainBox.tabSize(0), 2);
  EXPECT_EQ(step(), TUTORIAL_QUEST_START);
  EXPECT_TRUE(showing(SceneDeck::lessonText(TUTORIAL_DECK_SET)));
  // The quest button leads on once every unit is in deck 1.
  closeDialogs();
  flickDownThroughHub(faceOf(DeckEditor::BOX_SUB, 0));
  const engine::Node* quest = hub->menuItem(SceneTop::MENU_QUEST);
  rig.h.tap(centreOf(quest));
  ASSERT_TRUE(rig.h.advanceUntilReal([&] { return hub->currentPage() == PAGE_QUEST && !hub->switchLocked(); }));
  // A stored deck has 24 places with 0 for an empty one: three units leave 21 zeros.
  const std::vector<uint64_t> deckOne = GameStatus::getInstance().loadDeck(1);
  EXPECT_EQ(deckOne.size(), 24u);
  EXPECT_EQ(std::count(deckOne.begin(), deckOne.end(), 0u), 21);
}

TEST_F(DeckPage, WhileACallRunsThePageOnlyPumpsItAndAFailureChangesNothing) {
  own({1, 2}, 1);
  own({3});
  SceneDeck* deck = open();
  deck->ModeSet(SceneDeck::MODE_EDIT);
  settle();
  // The failing answer is set before the call goes out, so setLeader() is bound to meet it.
  rig.h.http().setFallback({400, "", 120});
  deck->setLeader(1, false);
  rig.h.step(2);
  // The call must still be running here, or the checks that follow would prove nothing about
  // waiting.
  ASSERT_NE(deck->apiManager().getNetworkState(), NETWORK_IDLE);
  setStep(TUTORIAL_DECK_START);
  DeckMedal& medal = deck->editor().mainBox.currentTab()->medals[0];
  // Puts the medal away from its place, so that a page free to run would start easing it back.
  // Together with the step set above, this gives the page two things to do that it has to leave
  // alone.
  medal.position = {0, 0};
  rig.h.step(30);
  EXPECT_EQ(step(), TUTORIAL_DECK_START) << "no lesson while the call runs";
  EXPECT_EQ(medal.position, (engine::Vec2{0, 0})) << "no medal moves while the call runs";
  ASSERT_TRUE(rig.h.advanceUntil([&] { return deck->apiManager().getNetworkState() == NETWORK_IDLE; }, 600));
  // One frame after the call ends, both held-back pieces of work go on: the lesson moves the step
  // and the medal leaves the origin.
  rig.h.step();
  EXPECT_EQ(step(), TUTORIAL_DECK_SET);
  EXPECT_NE(medal.position, (engine::Vec2{0, 0}));
  EXPECT_EQ(GameStatus::getInstance().searchPlayerUnit(1)->protect, 0);
}
