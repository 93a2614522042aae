// The duel's busiest frame: both fields full, a skill's attack effect with its particles
// and the hits' emitters flying, both life gauges and the turn clock running. "update" is
// the frame without pictures (actions, armatures, particles, the visit and its sort);
// "draw" adds the software renderer at 640 x 960; "sort" is the draw list's sort alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "data/GameStatus.h"
#include "duel/DuelScene.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "engine/stage/Stage.h"
#include "engine/testkit/Harness.h"

namespace {

constexpr int kDeckSize = 24;
constexpr int kEffectEvery = 45;  // frames: a new skill effect and hits before the last have ended

// A deck of 24 units of every colour and grade on both sides, the player beginning.
DuelScene* startDuel(engine::Harness& h) {
  engine::Files::shared().setSearchPaths({h.dir(), QV_BENCH_RESOURCES});
  GameStatus& game = GameStatus::getInstance();
  game = GameStatus();
  std::string deck;
  NpcDeck::NpcDeck_Data npc;
  npc.id = 7;
  for (int i = 0; i < kDeckSize; ++i) {
    GameStatus::PlayerCardData card;
    card.serial = i + 1;
    card.unitId = 1 + i * 5 % 120;
    card.currentGrade = 3;
    card.skillOpenFlag = 1;
    game.playerCards.push_back(card);
    deck += std::to_string(i + 1) + ",";
    if (i < int(npc.unitId.size())) npc.unitId[i] = 2 + i * 7 % 120;
  }
  game.leaderSerial = 1;
  engine::Prefs::shared().setString("deck_0", deck);
  game.npcDeck.rows = {npc};
  game.currentBattle = QuestData::QesStatus_Data{};
  game.currentBattle.battleId = -1;
  game.currentBattle.npcDeckId = npc.id;
  engine::Scene* scene = DuelScene::createScene();
  engine::Stage::instance().replace(scene);
  h.step();
  auto* duel = dynamic_cast<DuelScene*>(scene->children().at(0).get());
  h.advanceUntil([&] { return duel->getPhase() == DuelBaseScene::E_PHASE_PLAYER_TURN; }, 60 * 10);
  return duel;
}

// Every field place of both sides holds a unit in the field look.
void fillFields(engine::Harness& h, DuelScene* duel) {
  DuelBoard& b = duel->board();
  for (int side = 0; side < 2; ++side) {
    for (int place = 0; place < COLUMN_COUNT * LEVEL_COUNT && !b.DeckIds[side].empty(); ++place) {
      const int card = b.DeckIds[side].back();
      b.DeckIds[side].pop_back();
      b.FieldIds[side][place / LEVEL_COUNT][place % LEVEL_COUNT] = card;
      Unit* unit = duel->getCard(side, card);
      unit->setPosition(duel->FieldPosition(side, place / LEVEL_COUNT, place % LEVEL_COUNT, COLUMN_COUNT));
      unit->ChangeAwake();
      unit->SetUnitVisible(true, true, true, true, true);
      unit->getLockArmature()->setVisible(false);
      unit->SetFieldZOrder();
      unit->setVisible(true);
    }
  }
  duel->SyncUnits();
  h.step(30);
}

// A skill attack's family effect and its user's three stones hitting the computer's field.
void playEffects(DuelScene* duel) {
  DuelPresentation& show = duel->presentation();
  engine::Layer* layer = duel->getUnitAttackLayer();
  const int user = duel->board().FieldIds[0][0][0];
  const int target = duel->board().FieldIds[1][1][0];
  const engine::Vec2 to = duel->getCard(1, target)->position();
  layer->run(show.families().GetSkillEffect(UnitState::SKILL_TYPE_ATTACK, false, to, to, nullptr));
  for (int row = 0; row < 3; ++row) {
    const engine::Vec2 from = show.hits().StoneCentre(0, user, 0);
    layer->run(show.hits().Particles(row, from, to, 0.5f, {}, row % 2 ? 1.0f : -1.0f));
  }
}

void runBusiestFrames(benchmark::State& state, bool draw, bool effects = true) {
  engine::Harness h;
  engine::OffscreenRenderer* pixels = nullptr;
  if (draw) {
    auto renderer = std::make_unique<engine::OffscreenRenderer>(engine::Rgb{24, 28, 44});
    pixels = renderer.get();
    h.stage().setRenderer(std::move(renderer));
  }
  DuelScene* duel = startDuel(h);
  fillFields(h, duel);
  int frame = 0;
  for (auto _ : state) {
    if (effects && frame++ % kEffectEvery == 0) {
      state.PauseTiming();
      playEffects(duel);
      state.ResumeTiming();
    }
    h.step();
    // The renderer rasterises only when its pixels are asked for.
    if (pixels) benchmark::DoNotOptimize(pixels->frame());
  }
  state.counters["commands"] = double(h.lastDrawList().size());
}

void BM_BusiestDuelFrameUpdate(benchmark::State& state) { runBusiestFrames(state, false); }
BENCHMARK(BM_BusiestDuelFrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_BusiestDuelFrameDraw(benchmark::State& state) { runBusiestFrames(state, true); }
BENCHMARK(BM_BusiestDuelFrameDraw)->Unit(benchmark::kMicrosecond);

// The full board and the gauges alone, the floor under the effects' share.
void BM_FullBoardFrameDraw(benchmark::State& state) { runBusiestFrames(state, true, false); }
BENCHMARK(BM_FullBoardFrameDraw)->Unit(benchmark::kMicrosecond);

void BM_BusiestDuelFrameSort(benchmark::State& state) {
  engine::Harness h;
  DuelScene* duel = startDuel(h);
  fillFields(h, duel);
  playEffects(duel);
  h.step(20);
  const engine::DrawList frame = h.lastDrawList();
  for (auto _ : state) {
    state.PauseTiming();
    engine::DrawList list = frame;
    state.ResumeTiming();
    list.sortByGlobalZ();
    benchmark::DoNotOptimize(list);
  }
  state.counters["commands"] = double(frame.size());
}
BENCHMARK(BM_BusiestDuelFrameSort)->Unit(benchmark::kMicrosecond);

// The cycle's slowest frame to draw, its list rasterised alone: the same pixels every
// iteration, whatever the number of iterations. "workers" -1 is the renderer's default
// for the cores this process may use, 0 the calling thread alone.
void BM_BusiestDuelFramePixels(benchmark::State& state) {
  constexpr int kSlowestFrame = 22;  // frames into the cycle, measured
  engine::Harness h;
  DuelScene* duel = startDuel(h);
  fillFields(h, duel);
  // A whole cycle first: the last one's hits are still flying, as when the frames run on.
  playEffects(duel);
  h.step(kEffectEvery);
  playEffects(duel);
  h.step(kSlowestFrame);
  const engine::DrawList frame = h.lastDrawList();
  engine::OffscreenRenderer pixels(engine::Rgb{24, 28, 44}, int(state.range(0)));
  for (auto _ : state) {
    pixels.render(frame, h.stage().view());
    benchmark::DoNotOptimize(pixels.frame());
  }
  state.counters["commands"] = double(frame.size());
}
BENCHMARK(BM_BusiestDuelFramePixels)->ArgName("workers")->Arg(0)->Arg(-1)->Unit(benchmark::kMicrosecond);

}  // namespace
