// Pictures of the deck page: the menu, each mode with a full box, a medal in
// flight, the panels, the sort dialog and the first lesson, and the page in
// the hub.
#include "DeckPageFixture.h"
#include "LocalServer.h"
#include "api/ApiCallType.h"
#include "scenes/SceneTop.h"
#include "server/ControlInterface.h"
#include "engine/input/KeyCode.h"

namespace {

class DeckPageGallery : public DeckPageTest {
 protected:
  // Set in the constructor because the page loads its pictures in open(), which the test body
  // calls later.
  DeckPageGallery() { useOffscreenRenderer(); }
};

}  // namespace

TEST_F(DeckPageGallery, EachModeAFullBoxAMedalInFlightAndTheSortDialog) {
  std::vector<int> many;
  // The ids stay within 1 to 130: i = 18 gives 127, and i = 19 wraps from 133 to 3 and gives 4. As
  // 7 and 130 share no factor, the 30 ids all differ.
  for (int i = 0; i < 30; ++i) many.push_back(1 + (i * 7) % 130);
  own({2, 5, 9, 14}, 1);
  own(many);
  GameStatus& game = GameStatus::getInstance();
  // Index 0 is the first unit of deck 1. Index 5 is the second unit outside any deck, since four
  // deck units come before those, so each box shows a badge.
  game.playerCards[0].protect = GameStatus::PROTECT_LEADER;
  game.playerCards[5].protect = GameStatus::PROTECT_FAVORITE;
  SceneDeck* deck = open();
  settle();
  shoot("deck_menu.png");
  deck->ModeSet(SceneDeck::MODE_EDIT);
  settle();
  shoot("deck_edit.png");
  flickDown(DeckEditor::BOX_SUB, 0);
  // Two frames only: settle() would bring the medal to its place before the picture is taken.
  rig.h.step(2);
  shoot("deck_medal_in_flight.png");
  settle();
  rig.h.tap(medalAt(DeckEditor::BOX_MAIN, 1));
  settle();
  shoot("deck_edit_target.png");
  rig.h.tap(deck->sortButton()->toWorld({10, 10}));
  rig.seconds(0.3);
  rig.h.tap(deck->sortIcon(0)->toWorld({20, 20}));
  settle();
  shoot("deck_sort_dialog.png");
  // The back key closes the sort dialog, which would otherwise cover the pictures that follow.
  rig.h.pressKey(engine::kKeyBack);
  settle();
  deck->ModeSet(SceneDeck::MODE_COMPOSE);
  settle();
  shoot("deck_compose.png");
  rig.h.tap(medalAt(DeckEditor::BOX_MAIN, 2));
  settle();
  shoot("deck_compose_unit_panel.png");
  deck->ModeSet(SceneDeck::MODE_SELL);
  settle();
  shoot("deck_sell.png");
  // The step is set before Refresh, which reads it and opens the page in deck editing with the
  // lesson.
  GameStatus::getInstance().playerStatus.tutorialProgress = TUTORIAL_DECK_START;
  deck->Refresh();
  settle();
  shoot("deck_first_lesson.png");
}

// The page where the player meets it: in the hub, between its status and menu
// bars, with the units the local server holds.
TEST_F(DeckPageGallery, TheDeckPageInTheHub) {
  useLocalServer();
  Api2::start(API_REGISTER_USER, "デッキ", "");
  ASSERT_TRUE(rig.h.advanceUntilReal([] { return Api2::statusOf(API_REGISTER_USER) == API_STATUS_FINISHED; }));
  SceneTop* hub = nullptr;
  const auto start = [&] {
    rig.h.run(SceneTop::createScene());
    rig.h.step();
    hub = rig.running<SceneTop>();
    // The hub is ready only when its calls are done, no page switch is locked, a page is chosen
    // and its base layer shows.
    return rig.h.advanceUntilReal([&] {
      return hub && hub->apiManager().getNetworkState() == NETWORK_IDLE && !hub->switchLocked() &&
             hub->currentPage() != PAGE_NONE && hub->baseLayer()->isVisible();
    });
  };
  ASSERT_TRUE(start());
  ControlInterface control(loopbackServer().core());
  control.grant("{\"id_str\":\"" + GameStatus::getInstance().userIdStr +
                "\",\"units\":\"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28\"}");
  // The grant changes the server's data alone, so a second hub has to start and load the units.
  ASSERT_TRUE(start());
  hub->SceneIDChanger(PAGE_DECK);
  ASSERT_TRUE(rig.h.advanceUntilReal([&] { return hub->currentPage() == PAGE_DECK && !hub->switchLocked(); }));
  auto* deck = dynamic_cast<SceneDeck*>(hub->page(PAGE_DECK));
  ASSERT_NE(deck, nullptr);
  settle();
  shoot("deck_hub_menu.png");
  deck->ModeSet(SceneDeck::MODE_EDIT);
  settle();
  shoot("deck_hub_edit.png");
}
