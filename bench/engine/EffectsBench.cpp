// The cost of the duel's busiest effect frames: many live emitters stepping
// and drawing, and a board of armatures stepping and drawing.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/fx/Emitter.h"
#include "engine/fx/Rig.h"
#include "engine/gfx/DrawList.h"
#include "engine/nodes/Scene.h"
#include "engine/testkit/Harness.h"

namespace {

engine::EmitterDef attackLike() {
  engine::EmitterDef def;
  def.capacity = 120;
  def.life = {0.5f, 0.1f};
  def.speed = {80, 20};
  def.angle = {90, 30};
  def.gravity = {0, -50};
  def.endSize = {2, 1};
  def.endColour.base[3] = 0;
  def.blend = engine::BlendMode::Additive;
  return def;
}

// Strides of 13 and 37 wrapped at 600 and 760 spread the emitters: number 39 lands at x 20 + 507 =
// 527, y 100 + 683 = 783. The scene must already be running in the harness, since the steps at the
// end advance it.
void addFullEmitters(engine::Harness& h, engine::Scene* scene, int count) {
  for (int i = 0; i < count; ++i) {
    engine::Emitter* e = engine::Emitter::create(attackLike());
    e->setPosition(float(20 + i * 13 % 600), float(100 + i * 37 % 760));
    e->setPositionType(engine::PositionType::Relative);
    scene->add(e);
  }
  // These steps run before any timing, so the measured frames leave out the ramp-up from empty
  // emitters.
  h.step(60);
}

// Range: live emitters, each kept full (about 120 particles).
void BM_EmittersFrame(benchmark::State& state) {
  engine::Harness h;
  engine::Scene* scene = engine::Scene::create();
  h.run(scene);
  addFullEmitters(h, scene, int(state.range(0)));
  int live = 0;
  for (auto _ : state) h.step();
  // The unchecked cast holds because only emitters were added to this scene; another kind of node
  // would break it. The count is a snapshot after the last frame, not an average.
  for (engine::Node* n : scene->sortedChildren()) live += static_cast<engine::Emitter*>(n)->liveCount();
  state.counters["particles"] = live;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// At a capacity of 120 each, 9 emitters hold at most 1080 particles and 40 at most 4800.
BENCHMARK(BM_EmittersFrame)->Arg(9)->Arg(40);

// The draw list's sort alone, over the same frame's commands in tree order.
void BM_EmittersFrameSort(benchmark::State& state) {
  engine::Harness h;
  engine::Scene* scene = engine::Scene::create();
  h.run(scene);
  addFullEmitters(h, scene, int(state.range(0)));
  engine::DrawList frame;
  scene->visit(frame, engine::Affine::identity());
  for (auto _ : state) {
    state.PauseTiming();
    // The sort works in place, so each iteration needs a fresh copy; a reused list would already
    // be in order from the second pass on.
    engine::DrawList list = frame;
    state.ResumeTiming();
    list.sortByGlobalZ();
    benchmark::DoNotOptimize(list);
  }
  state.counters["commands"] = double(frame.size());
}
BENCHMARK(BM_EmittersFrameSort)->Arg(40);

// Range: armatures of eight tweened slots, looping.
void BM_RigsFrame(benchmark::State& state) {
  std::string slots, tracks;
  for (int i = 0; i < 8; ++i) {
    // Each slot names the one before it as parent, s7 under s6 and so on up to s0 with none, so
    // the eight form one chain.
    slots += engine::strf(R"(%s{"name": "s%d", "parent": "%s", "displays": []})", i ? "," : "", i,
                          i ? engine::strf("s%d", i - 1).c_str() : "");
    // x is back at 0 on frame 59, the last of the 60, so the loop restarts without a jump in x.
    tracks += engine::strf(R"(%s{"slot": "s%d", "keys": [{"frame": 0, "x": 0, "rotation": 0},
                          {"frame": 30, "x": 10, "rotation": 90, "opacity": 100}, {"frame": 59, "x": 0}]})",
                           i ? "," : "", i);
  }
  auto def = engine::RigDef::fromJson(engine::strf(
      R"({"name": "b", "slots": [%s], "movements": [{"name": "m", "frames": 60, "loop": true, "tracks": [%s]}]})",
      slots.c_str(), tracks.c_str()));
  auto data = std::make_shared<const engine::RigDef>(*def);
  engine::Harness h;
  engine::Scene* scene = engine::Scene::create();
  h.run(scene);
  for (int i = 0; i < state.range(0); ++i) {
    engine::Rig* rig = engine::Rig::create(data);
    rig->play("m");
    scene->add(rig);
  }
  for (auto _ : state) h.step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RigsFrame)->Arg(30)->Arg(120);

}  // namespace
