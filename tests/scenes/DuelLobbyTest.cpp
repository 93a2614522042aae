// The hub's duel lobby: the deck check of the duel's own deck, the matching
// window and its two buttons, the intro that starts a normal duel whatever
// battle the quest page left, the record and reward windows, and its place in
// the hub behind a hidden menu button.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HubOnServer.h"
#include "LocalServer.h"
#include "NodeTexts.h"
#include "OpenDialogs.h"
#include "SceneRig.h"
#include "engine/Resources.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuButton.h"
#include "engine/nodes/Sprite.h"
#include "scenes/SceneDuel.h"
#include "scenes/SceneTop.h"
#include "ui/FlexibleWindow.h"

namespace {

// The `::` is needed: inside this namespace the new name hides the global overload, which takes
// the list of texts that textsIn gathers under the node.
bool has(engine::Node* node, const std::string& text) { return ::has(textsIn(node), text); }

// A text as its label shows it: without its leading colour tag.
std::string shown(const std::string& text) { return text.rfind("#{c", 0) == 0 ? text.substr(6) : text; }

// Maps the middle of the node's own box to world coordinates, so a tap lands on it wherever its
// parents have been placed.
engine::Vec2 centreOf(const engine::Node* node) {
  return node->toWorld({node->contentSize().w / 2, node->contentSize().h / 2});
}

// The menu buttons under a node, depth first.
void buttonsIn(engine::Node* node, std::vector<engine::MenuButton*>& out) {
  // A button is pushed before its children are walked and siblings keep their child order; the
  // button numbers used by the tap helpers rest on this order.
  if (auto* button = dynamic_cast<engine::MenuButton*>(node)) out.push_back(button);
  for (const auto& child : node->children()) buttonsIn(child.get(), out);
}

std::vector<engine::MenuButton*> buttonsIn(engine::Node* node) {
  std::vector<engine::MenuButton*> out;
  buttonsIn(node, out);
  return out;
}

// Owned units: `count` of them in each listed deck.
std::vector<GameStatus::PlayerCardData> decks(const std::vector<std::pair<int, int>>& decksAndCounts) {
  std::vector<GameStatus::PlayerCardData> cards;
  uint64_t serial = 1;
  for (const auto& [deck, count] : decksAndCounts) {
    for (int i = 0; i < count; ++i) {
      GameStatus::PlayerCardData card;
      card.serial = serial++;
      // `serial` has already been raised on the line above, so the first card has serial 1 and
      // unit 1 + 2 % 40 = 3. Ids stay within 1 to 40 and repeat after 40 cards, while serials run
      // on from deck to deck and stay unique.
      card.unitId = 1 + static_cast<int>(serial % 40);
      card.deckId = deck;
      cards.push_back(card);
    }
  }
  return cards;
}

// Runs the page alone, without the hub, and puts an empty scene in place of the real duel. The
// page lives in the fixture, not in the scene, so the teardown order matters.
class DuelLobby : public ::testing::Test {
 protected:
  DuelLobby() {
    SceneDuel::setDuelFactory([this] {
      ++duelsMade;
      battleAtDuel = GameStatus::getInstance().currentBattle;
      return engine::Scene::create();
    });
  }
  ~DuelLobby() override {
    // The page goes first, while the rig and the scene it is attached to still exist and before
    // the data it shows is cleared.
    page.reset();
    // The factory captured `this`; dropping it keeps later tests from calling into a destroyed
    // fixture.
    SceneDuel::setDuelFactory(nullptr);
    // GameStatus is a singleton that outlives the test, so cards, battle and texts left here would
    // leak into the next one.
    GameStatus& game = GameStatus::getInstance();
    game.playerCards.clear();
    game.currentBattle = {};
    game.duelRecordText.clear();
    game.winStreakRewardText.clear();
  }

  // The page on a base layer where the hub puts it.
  SceneDuel* open() {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* base = engine::Layer::create();
    ScreenSize::getInstance().setLayerRect(base, ScreenSize::LAYER_MAIN);
    scene->add(base, 10);
    rig.h.run(scene);
    const engine::Vec2 origin{ScreenSize::getInstance().getRect(ScreenSize::LAYER_MAIN).x, 0};
    // The new page is built before the assignment destroys an older one, so tests that open twice
    // reset `page` first to keep the two from overlapping.
    page = std::make_unique<SceneDuel>(origin);
    page->setParent(base, 12);
    page->setDisplay(true);
    rig.h.step();
    // The fixture keeps ownership; the returned pointer is good only until `page` is reset or
    // replaced.
    return page.get();
  }
  // Taps the n-th button of the top panel: duel, grade, record, reward.
  void tapPanelButton(int n) {
    auto buttons = buttonsIn(page->topPanel());
    // A failed ASSERT leaves only this helper, not the calling test. The exact count also makes
    // the index valid for n from 0 to 3.
    ASSERT_EQ(buttons.size(), 4u);
    rig.h.tap(centreOf(buttons[static_cast<size_t>(n)]));
    rig.seconds(0.2);
  }
  // Taps the n-th button of the open matching window: start, close.
  void tapWindowButton(int n) {
    // openWindow() is null when no matching window is up, so this must hold before its buttons are
    // collected.
    ASSERT_NE(page->openWindow(), nullptr);
    auto buttons = buttonsIn(page->openWindow());
    ASSERT_EQ(buttons.size(), 2u);
    rig.h.tap(centreOf(buttons[static_cast<size_t>(n)]));
    rig.seconds(0.2);
  }

  // Declared before `page`, so it is destroyed after it.
  SceneRig rig;
  std::unique_ptr<SceneDuel> page;
  int duelsMade = 0;
  QuestData::QesStatus_Data battleAtDuel;
};

}  // namespace

// The duel plays deck 1, so only a full deck 1 lets it start.
TEST_F(DuelLobby, OnlyAFullDeckOneOpensTheMatchingWindow) {
  // The limit is exactly 24 units in deck 1: 23 and 25 are both refused. The chosen deck may be 2,
  // even a short one, but a deck number of 0 is refused although deck 1 is full.
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> decks;
    int deckNumber;
    bool matching;
  } cases[] = {
      {"deck 1 full", {{1, 24}}, 1, true},
      {"deck 1 full, deck 2 short", {{1, 24}, {2, 10}}, 2, true},
      {"deck 1 short, deck 2 full", {{1, 23}, {2, 24}}, 2, false},
      {"deck 1 over full", {{1, 25}}, 1, false},
      {"no decks", {{1, 24}}, 0, false},
      {"no units", {}, 1, false},
  };
  for (const auto& c : cases) {
    GameStatus& game = GameStatus::getInstance();
    game.playerCards = decks(c.decks);
    game.playerStatus.deckNumber = c.deckNumber;
    // The check is asked directly and then through the button, so the two cannot drift apart
    // unnoticed.
    EXPECT_EQ(SceneDuel::duelDeckReady(), c.matching) << c.name;
    open();
    tapPanelButton(0);
    EXPECT_EQ(page->openWindow() != nullptr, c.matching) << c.name;
    if (c.matching) {
      EXPECT_TRUE(has(page->openWindow(), shown(SceneDuel::kMatchingText))) << c.name;
    } else {
      DialogLayer* refusal = openDialog(page->rootLayer());
      ASSERT_NE(refusal, nullptr) << c.name;
      EXPECT_TRUE(has(refusal, SceneDuel::kNoDeckText)) << c.name;
      EXPECT_TRUE(has(refusal, SceneDuel::kOkButton)) << c.name;
    }
    // Dropped before the next case changes the cards and opens a new page.
    page.reset();
  }
}

// Two rounds on one page: the first opens the window from the second panel button and closes it,
// the second starts the duel from the first button.
TEST_F(DuelLobby, TheRightButtonOnlyClosesAndTheLeftStartsANormalDuelAfterTheIntro) {
  GameStatus& game = GameStatus::getInstance();
  game.playerCards = decks({{1, 24}});
  // The quest page left a battle behind.
  game.currentBattle.battleId = 7;
  // Each value differs from what the duel must get (7 against -1, 2, 30 and 500 against 0), so any
  // leftover shows.
  game.currentBattle.questId = 2;
  game.currentBattle.userExp = 30;
  game.currentBattle.gold = 500;
  open();
  tapPanelButton(1);
  tapWindowButton(1);
  EXPECT_EQ(page->openWindow(), nullptr);
  EXPECT_EQ(page->mode(), SceneDuel::MODE_TOP);
  EXPECT_TRUE(page->topPanel()->isVisible());
  // Longer than the whole intro takes below, so a duel wrongly started by the closing button would
  // have been made by now.
  rig.seconds(6);
  EXPECT_EQ(duelsMade, 0);

  tapPanelButton(0);
  tapWindowButton(0);
  EXPECT_EQ(page->mode(), SceneDuel::MODE_INTRO);
  EXPECT_FALSE(page->topPanel()->isVisible());
  // The window does not go away with the panel; it now carries the intro text.
  ASSERT_NE(page->openWindow(), nullptr);
  EXPECT_TRUE(has(page->openWindow(), shown(SceneDuel::kIntroText)));
  // tapWindowButton has already run 0.2 seconds, so no duel may exist at about 4.7 seconds and
  // exactly one must at about 5.7.
  rig.seconds(4.5);
  EXPECT_EQ(duelsMade, 0);
  rig.seconds(1);
  EXPECT_EQ(duelsMade, 1);
  EXPECT_EQ(battleAtDuel.battleId, -1);
  EXPECT_EQ(battleAtDuel.questId, 0);
  EXPECT_EQ(battleAtDuel.userExp, 0);
  EXPECT_EQ(battleAtDuel.gold, 0);
}

TEST_F(DuelLobby, ShowingThePageAgainReturnsItToTheTopPanel) {
  SceneDuel* lobby = open();
  EXPECT_TRUE(has(lobby->rootLayer(), shown(SceneDuel::kTitle)));
  EXPECT_TRUE(has(lobby->topPanel(), shown(SceneDuel::kRecordText)));
  // The two list modes both show the second panel and the hidden mode shows neither; a refresh
  // must lead back from each of them.
  for (int mode : {SceneDuel::MODE_LIST, SceneDuel::MODE_LIST_TOO, SceneDuel::MODE_HIDDEN}) {
    lobby->ModeChange(mode);
    EXPECT_FALSE(lobby->topPanel()->isVisible()) << mode;
    EXPECT_EQ(lobby->secondPanel()->isVisible(), mode != SceneDuel::MODE_HIDDEN) << mode;
    EXPECT_FALSE(lobby->startLayer()->isVisible()) << mode;
    lobby->Reflesh();
    EXPECT_EQ(lobby->mode(), SceneDuel::MODE_TOP);
    EXPECT_TRUE(lobby->topPanel()->isVisible());
  }
  lobby->ModeChange(SceneDuel::MODE_LIST);
  lobby->BackKey();
  EXPECT_TRUE(lobby->topPanel()->isVisible());
}

// The record window is the lottery reveal's window too, so the record's lines
// must fit the window rather than the window grow over the reveal's pictures.
TEST_F(DuelLobby, TheRecordTextStaysInsideItsWindow) {
  SceneDuel* lobby = open();
  engine::TextLabel* record = nullptr;
  // A std::function rather than a plain lambda, because the search has to call itself by name for
  // the children.
  std::function<void(engine::Node*)> find = [&](engine::Node* n) {
    auto* label = dynamic_cast<engine::TextLabel*>(n);
    if (label && label->text() == shown(SceneDuel::kRecordText)) record = label;
    for (const auto& child : n->children()) find(child.get());
  };
  find(lobby->topPanel());
  ASSERT_NE(record, nullptr);
  // Climbs from the label to its nearest Sprite ancestor, which is taken as the window's frame;
  // running out of parents leaves null and fails the ASSERT.
  engine::Node* window = record->parent();
  while (window && !dynamic_cast<engine::Sprite*>(window)) window = window->parent();
  ASSERT_NE(window, nullptr);
  // Label and window have different parents, so both boxes are brought to world space before their
  // edges are compared.
  const auto worldBox = [](engine::Node* n) {
    return n->worldTransform().boundingBox({0, 0, n->contentSize().w, n->contentSize().h});
  };
  const engine::Rect2 text = worldBox(record), frame = worldBox(window);
  EXPECT_LE(window->contentSize().h, 240);
  EXPECT_GE(text.y, frame.y);
  EXPECT_LE(text.maxY(), frame.maxY());
  EXPECT_GE(text.x, frame.x);
  EXPECT_LE(text.maxX(), frame.maxX());
}

TEST_F(DuelLobby, TheRecordAndRewardWindowsShowTheGameStatusTexts) {
  GameStatus& game = GameStatus::getInstance();
  game.duelRecordText = "・総対戦回数";
  game.winStreakRewardText = "・１連勝";
  open();
  tapPanelButton(2);
  DialogLayer* record = openDialog(page->rootLayer());
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(has(record, "・総対戦回数"));
  EXPECT_TRUE(has(record, SceneDuel::kCloseButton));
  // Closed and given time to go, so that the next look-up finds the reward dialog and not this
  // one.
  record->CloseDialog();
  rig.seconds(0.3);
  tapPanelButton(3);
  DialogLayer* rewards = openDialog(page->rootLayer());
  ASSERT_NE(rewards, nullptr);
  EXPECT_TRUE(has(rewards, "・１連勝"));
}

TEST_F(DuelLobby, TheHubBuildsThePageBehindAHiddenButton) {
  useLocalServer();
  Api2::start(API_REGISTER_USER, "対戦", "");
  // The hub is started only after the registration has finished, since it needs the user on the
  // server.
  ASSERT_TRUE(rig.h.advanceUntilReal([] { return Api2::statusOf(API_REGISTER_USER) == API_STATUS_FINISHED; }));
  // Makes the hub come up on the duel page, as its menu button is hidden and cannot be tapped.
  GameStatus::getInstance().returnPage = PAGE_DUEL;
  SceneTop* hub = startHubAt(rig, 99);
  ASSERT_NE(hub, nullptr);
  ASSERT_EQ(hub->currentPage(), PAGE_DUEL);
  auto* lobby = dynamic_cast<SceneDuel*>(hub->page(PAGE_DUEL));
  ASSERT_NE(lobby, nullptr);
  EXPECT_TRUE(lobby->displayed());
  EXPECT_EQ(lobby->rootLayer()->parent(), hub->baseLayer());
  EXPECT_FALSE(hub->menuItem(SceneTop::MENU_DUEL)->isVisible());
}

TEST_F(DuelLobby, Gallery) {
  rig.h.stage().setRenderer(std::make_unique<engine::OffscreenRenderer>(engine::Rgb{24, 28, 44}));
  GameStatus::getInstance().playerCards = decks({{1, 24}});
  open();
  EXPECT_TRUE(rig.h.screenshot(testres::galleryPath("duel_lobby.png")));
  tapPanelButton(0);
  rig.seconds(0.3);
  EXPECT_TRUE(rig.h.screenshot(testres::galleryPath("duel_lobby_matching.png")));
  tapWindowButton(0);
  rig.seconds(0.3);
  EXPECT_TRUE(rig.h.screenshot(testres::galleryPath("duel_lobby_intro.png")));
  page.reset();
  // With no units the same button leads to the refusal, which gives the last picture.
  GameStatus::getInstance().playerCards.clear();
  open();
  tapPanelButton(0);
  rig.seconds(0.3);
  EXPECT_TRUE(rig.h.screenshot(testres::galleryPath("duel_lobby_no_deck.png")));
}
