// The off-screen renderer on a quad whose texture is far larger than what
// shows of it: a large scaled texture mostly outside a small frame.
#include <benchmark/benchmark.h>

#include "engine/gfx/DrawList.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/stage/View.h"

namespace {

void BM_LargeTextureMostlyOutsideTheFrame(benchmark::State& state) {
  constexpr int kSide = 2048, kFrame = 96;
  engine::Bitmap pixels(kSide, kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) pixels.setPixel(x, y, {uint8_t(x), uint8_t(y), uint8_t(x ^ y), uint8_t(128 + x % 128)});
  }
  engine::RcPtr<engine::Texture> texture = engine::Texture::create(std::move(pixels));
  engine::DrawCommand c;
  c.texture = texture;
  c.source = {0, 0, kSide, kSide};
  // Scaled by 1.3 and placed so that only a corner of about 96 x 96 texels shows.
  const float side = kSide * 1.3f, left = -side + 120.3f, bottom = -side + 110.6f;
  c.corners[0] = {left, bottom};
  c.corners[1] = {left + side, bottom};
  c.corners[2] = {left + side, bottom + side};
  c.corners[3] = {left, bottom + side};
  c.colour = {255, 255, 255, 255};
  engine::DrawList list;
  list.add(c);
  engine::View view;
  view.setFrameSize({kFrame, kFrame});
  view.fitDesign(kFrame, kFrame, engine::FitPolicy::ShowAll);
  engine::OffscreenRenderer renderer(engine::Rgb::black(), 0);
  for (auto _ : state) {
    renderer.render(list, view);
    benchmark::DoNotOptimize(renderer.frame().data());
  }
}
BENCHMARK(BM_LargeTextureMostlyOutsideTheFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
