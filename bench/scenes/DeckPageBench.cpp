// The deck page with 1,000 owned units: rebuilding every box for a mode (the
// rules alone and the page's rebuild), one sort of both boxes, one page turn
// of the undecked box, and one idle frame of the page while a whole box of
// medals eases to its slots (it must stay well under 2 ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "data/GameStatus.h"
#include "data/UnitData.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Files.h"
#include "engine/stage/Stage.h"
#include "engine/testkit/Harness.h"
#include "scenes/DeckEditor.h"
#include "scenes/DeckSort.h"
#include "scenes/SceneDeck.h"
#include "ui/ScreenSize.h"
#include "ui/ToolkitDialogs.h"

namespace {

constexpr int kOwned = 1000;
constexpr int kDecked = 5 * 20;

// A headless stage holding the page over 1,000 owned units, 20 in each of
// five decks.
struct DeckPageRig {
  DeckPageRig() {
    engine::Files::shared().setSearchPaths({h.dir(), QV_BENCH_RESOURCES});
    ScreenSize::getInstance().init();
    ScreenSize::getInstance().setDesignResolutionSize(h.stage().view());
    installToolkitDialogs();
    UnitData::getInstance().loadCsvText(engine::Files::shared().readText(UnitData::kLocalTable));
    GameStatus& game = GameStatus::getInstance();
    game.playerStatus.init();
    game.playerStatus.tutorialProgress = 99;
    game.playerStatus.deckNumber = 5;
    game.playerCards.clear();
    for (int i = 0; i < kOwned; ++i) {
      GameStatus::PlayerCardData card;
      card.serial = 100000 + static_cast<uint64_t>(i) * 7;
      card.unitId = 1 + (i * 37) % 130;
      card.currentGrade = 1 + i % 3;
      card.currentCost = i % 40;
      card.protect = i % 50 == 0 ? 1 : 0;
      card.deckId = i < kDecked ? 1 + i / 20 : 0;
      game.playerCards.push_back(card);
    }
    engine::Scene* scene = engine::Scene::create();
    h.run(scene);
    page = std::make_unique<SceneDeck>(engine::Vec2{0, 0});
    page->setParent(scene, 13);
    page->setDisplay(true);
    h.step();
  }
  ~DeckPageRig() {
    page.reset();
    GameStatus::getInstance().playerCards.clear();
  }

  engine::Harness h;
  std::unique_ptr<SceneDeck> page;
};

void DeckRulesBuildAllBoxes(benchmark::State& state) {
  DeckPageRig rig;
  DeckEditor editor(GameStatus::getInstance(), UnitData::getInstance());
  for (auto _ : state) {
    editor.rebuild(DeckEditor::MODE_COMPOSE);
    benchmark::DoNotOptimize(editor.mainBox.tabs.data());
  }
  state.counters["medals"] = static_cast<double>(kOwned);
}
BENCHMARK(DeckRulesBuildAllBoxes)->Unit(benchmark::kMicrosecond);

void DeckPageBuildAllBoxes(benchmark::State& state) {
  DeckPageRig rig;
  for (auto _ : state) rig.page->ReloadMedal(SceneDeck::MODE_COMPOSE);
}
BENCHMARK(DeckPageBuildAllBoxes)->Unit(benchmark::kMicrosecond);

// Every tab of both boxes, under a history of five rules; the serial rule
// flips each time so that every sort has work to do.
void DeckPageSort(benchmark::State& state) {
  DeckPageRig rig;
  rig.page->ModeSet(SceneDeck::MODE_COMPOSE);
  for (int rule : {DeckSort::RULE_COLOUR, DeckSort::RULE_GRADE, DeckSort::RULE_GAUGE, DeckSort::RULE_PROTECT})
    rig.page->CallBack_SortRule(rule);
  bool ascending = true;
  for (auto _ : state) {
    rig.page->CallBack_SortRule(ascending ? DeckSort::RULE_SERIAL : DeckSort::RULE_SERIAL_DESCENDING);
    ascending = !ascending;
  }
}
BENCHMARK(DeckPageSort)->Unit(benchmark::kMicrosecond);

// The undecked box of 900 medals: one page on, with the outgoing copy of the
// page that slides away.
void DeckPageTurn(benchmark::State& state) {
  DeckPageRig rig;
  rig.page->ModeSet(SceneDeck::MODE_EDIT);
  for (auto _ : state) {
    const DeckBox& undecked = rig.page->editor().subBox;
    rig.page->setTabPage(undecked.page + 1, 1, DeckEditor::BOX_SUB);
  }
}
BENCHMARK(DeckPageTurn)->Unit(benchmark::kMicrosecond);

// One idle frame of the page's own step while every medal of the shown box
// pages is still on its way.
void DeckPageFrameInMotion(benchmark::State& state) {
  DeckPageRig rig;
  rig.page->ModeSet(SceneDeck::MODE_EDIT);
  for (auto _ : state) {
    state.PauseTiming();
    for (DeckBox* box : {&rig.page->editor().mainBox, &rig.page->editor().subBox})
      for (DeckMedal& medal : box->currentTab()->medals) medal.position = {-640, 900};
    state.ResumeTiming();
    rig.page->update(1.0f / 60);
  }
}
BENCHMARK(DeckPageFrameInMotion)->Unit(benchmark::kMicrosecond);

}  // namespace
