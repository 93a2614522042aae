// The cost of one headless frame: N solid sprites, each moving under an
// eased sequence, with a touch listener per node, visited and sorted.
#include <benchmark/benchmark.h>

#include "engine/act/Act.h"
#include "engine/input/TouchListener.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/stage/Stage.h"
#include "engine/testkit/Harness.h"

namespace {

void BM_FrameWithAnimatedSprites(benchmark::State& state) {
  engine::Harness h;
  engine::Scene* scene = engine::Scene::create();
  h.run(scene);
  for (int i = 0; i < state.range(0); ++i) {
    engine::Sprite* s = engine::Sprite::create();
    s->setRegion({0, 0, 8, 8});
    s->setPosition(float(i % 640), float(i % 960));
    s->setGlobalZ(float(i % 3));
    s->run(engine::act::repeatForever(
        engine::act::sequence({engine::act::easeInOut(engine::act::moveBy(0.5, {10, 0}), 2), engine::act::moveBy(0.5, {-10, 0})})));
    auto* l = engine::TouchListener::create();
    l->onBegan = [](const engine::Touch&) { return false; };
    h.stage().input().addTouchListener(l, s);
    scene->add(s);
  }
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 30 == 0) h.touchBegin(0, {1, 1});
    h.step();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithAnimatedSprites)->Arg(100)->Arg(1000);

}  // namespace
