// Text and software rendering: building a wrapped Japanese label (glyphs
// cached), and drawing a screen of outlined labels in software.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/gfx/OffscreenRenderer.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TextLabel.h"
#include "engine/platform/Files.h"
#include "engine/stage/Stage.h"
#include "engine/testkit/Harness.h"

namespace {

constexpr const char* kFont = "fonts/font_1_kokugl_1.15_rls.ttf";
const char* kSentence = "通信に失敗しました。もう一度お試しください。電波の良い場所で再度お試しください。";

void useFonts() { engine::Files::shared().appendSearchPath(std::string(QV_BENCH_RESOURCES)); }

void BM_WrappedLabel(benchmark::State& state) {
  engine::Harness h;
  useFonts();
  for (auto _ : state) {
    engine::RcPtr<engine::TextLabel> label =
        engine::TextLabel::create(kSentence, kFont, 30, {570, 0}, engine::HAlign::Centre);
    benchmark::DoNotOptimize(label->contentSize());
  }
  state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_WrappedLabel);

void BM_SoftwareFrameOfLabels(benchmark::State& state) {
  engine::Harness h;
  useFonts();
  auto owned = std::make_unique<engine::OffscreenRenderer>();
  engine::OffscreenRenderer* renderer = owned.get();
  h.stage().setRenderer(std::move(owned));
  engine::Scene* scene = engine::Scene::create();
  scene->add(engine::ColourLayer::create({40, 48, 72}, 255));
  for (int i = 0; i < 20; ++i) {
    engine::TextLabel* l = engine::TextLabel::create(kSentence, kFont, 30, {570, 0});
    l->enableOutline({0, 0, 0, 255}, 2);
    l->enableShadow({0, 0, 0, 255}, {1, -1});
    l->setAnchor({0, 1});
    l->setPosition(35, 950 - 45 * float(i));
    scene->add(l);
  }
  h.run(scene);
  for (auto _ : state) {
    h.step();
    benchmark::DoNotOptimize(renderer->frame().data());
  }
}
BENCHMARK(BM_SoftwareFrameOfLabels)->Unit(benchmark::kMillisecond);

}  // namespace
