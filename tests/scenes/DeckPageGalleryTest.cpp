// Pictures of the deck page: the menu, each mode with a full box, a medal in
// flight and the sort dialog.
#include "DeckPageFixture.h"
#include "engine/input/KeyCode.h"

namespace {

class DeckPageGallery : public DeckPageTest {
 protected:
  DeckPageGallery() { useOffscreenRenderer(); }
};

}  // namespace

TEST_F(DeckPageGallery, EachModeAFullBoxAMedalInFlightAndTheSortDialog) {
  std::vector<int> many;
  for (int i = 0; i < 30; ++i) many.push_back(1 + (i * 7) % 130);
  own({2, 5, 9, 14}, 1);
  own(many);
  GameStatus& game = GameStatus::getInstance();
  game.playerCards[0].protect = GameStatus::PROTECT_LEADER;
  game.playerCards[5].protect = GameStatus::PROTECT_FAVORITE;
  SceneDeck* deck = open();
  settle();
  shoot("deck_menu.png");
  deck->ModeSet(SceneDeck::MODE_EDIT);
  settle();
  shoot("deck_edit.png");
  flickDown(DeckEditor::BOX_SUB, 0);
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
  GameStatus::getInstance().playerStatus.tutorialProgress = TUTORIAL_DECK_START;
  deck->Refresh();
  settle();
  shoot("deck_first_lesson.png");
}
