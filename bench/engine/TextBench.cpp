// Text and software rendering: building a wrapped Japanese label (glyphs
// cached), drawing a screen of outlined labels in software, with and without
// a glyph new to the atlas, and adding a glyph to a page.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/base/ReleasePool.h"
#include "engine/base/Utf8.h"
#include "engine/gfx/GlyphAtlas.h"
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

// Twenty outlined labels with a shadow, drawn in software; the letters tint
// their glyphs, so every draw asks the page whether it is a white mask.
engine::OffscreenRenderer* showLabels(engine::Harness& h, std::vector<engine::TextLabel*>& labels) {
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
    labels.push_back(l);
  }
  h.run(scene);
  return renderer;
}

void BM_SoftwareFrameOfLabels(benchmark::State& state) {
  engine::Harness h;
  useFonts();
  std::vector<engine::TextLabel*> labels;
  engine::OffscreenRenderer* renderer = showLabels(h, labels);
  for (auto _ : state) {
    h.step();
    benchmark::DoNotOptimize(renderer->frame().data());
  }
}
BENCHMARK(BM_SoftwareFrameOfLabels)->Unit(benchmark::kMillisecond);

// The same frame, with the first label's sentence ending in a kanji not drawn
// before: its glyph joins a page the other letters draw from.
void BM_SoftwareFrameWithANewGlyph(benchmark::State& state) {
  engine::Harness h;
  useFonts();
  std::vector<engine::TextLabel*> labels;
  engine::OffscreenRenderer* renderer = showLabels(h, labels);
  char32_t kanji = 0x4E00;
  for (auto _ : state) {
    labels[0]->setText(kSentence + engine::encodeUtf8(kanji++));
    h.step();
    benchmark::DoNotOptimize(renderer->frame().data());
  }
}
BENCHMARK(BM_SoftwareFrameWithANewGlyph)->Unit(benchmark::kMillisecond);

// A glyph added to a page, then asked what the renderer asks before it draws
// tinted letters from the page.
void BM_GlyphAddedToATintedPage(benchmark::State& state) {
  engine::Harness h;
  engine::GlyphAtlas atlas;
  const engine::Bitmap glyph(26, 30, {255, 255, 255, 160});
  for (auto _ : state) {
    engine::GlyphAtlas::Slot slot = atlas.add(glyph);
    benchmark::DoNotOptimize(slot.texture->whiteMask());
    if (atlas.pageCount() > 1) {
      state.PauseTiming();
      atlas.clear();
      engine::ReleasePool::instance().drain();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_GlyphAddedToATintedPage)->Unit(benchmark::kMicrosecond);

}  // namespace
