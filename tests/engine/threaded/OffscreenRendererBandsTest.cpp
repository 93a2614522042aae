// The off-screen renderer's bands of rows on worker threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Quads.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/stage/View.h"

using namespace engine;

namespace {

// A white dot fading out, as particles and glows are.
Texture* dot(int side) {
  Bitmap bmp(side, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const float dx = (x + 0.5f) / side - 0.5f, dy = (y + 0.5f) / side - 0.5f;
      bmp.setPixel(x, y, {255, 255, 255, uint8_t(std::clamp(int(255 * (1 - 2 * std::hypot(dx, dy))), 0, 255))});
    }
  }
  return Texture::create(std::move(bmp));
}

// A picture with opaque, transparent and partly transparent texels.
Texture* picture(int w, int h) {
  Bitmap bmp(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) bmp.setPixel(x, y, {uint8_t(x * 9), uint8_t(255 - y * 5), uint8_t(x * y), uint8_t((x + y) % 3 * 120)});
  }
  return Texture::create(std::move(bmp));
}

// A quad of `side` turned by `angle` around `centre`.
DrawCommand turned(Vec2 centre, float side, float angle, Rgba colour) {
  DrawCommand c;
  const float cs = std::cos(angle) * side / 2, sn = std::sin(angle) * side / 2;
  c.corners[0] = {centre.x - cs + sn, centre.y - sn - cs};
  c.corners[1] = {centre.x + cs + sn, centre.y + sn - cs};
  c.corners[2] = {centre.x + cs - sn, centre.y + sn + cs};
  c.corners[3] = {centre.x - cs - sn, centre.y - sn + cs};
  c.colour = colour;
  return c;
}

}  // namespace

// Every kind of quad, many across the bands' edges: the frame drawn in bands
// on several threads is the frame drawn on one, pixel for pixel.
TEST(OffscreenRenderer, DrawsTheSamePixelsInBandsAsOnOneThread) {
  View view = viewOf(320, 480);
  RcPtr<Texture> particle = dot(8), glow = dot(64), art = picture(40, 30);
  DrawList list;
  list.add(quad({0, 0, 320, 480}, {30, 40, 60, 255}));
  for (int i = 0; i < 60; ++i) {
    const Vec2 centre{float(i * 53 % 320), float(i * 97 % 480)};
    DrawCommand c = i % 3 == 0 ? quad({centre.x - 30.3f, centre.y - 22.7f, 61.7f + i, 45.2f}, {255, 255, 255, 255})
                               : turned(centre, 12.f + float(i * 7 % 150), 0.3f * float(i), {uint8_t(i * 40), 200, 90, 230});
    c.texture = i % 3 == 0 || i % 5 == 0 ? art : i % 2 ? particle : glow;
    c.source = {0, 0, float(c.texture->width()), float(c.texture->height())};
    c.blend = i % 4 == 1 ? BlendMode::Additive : BlendMode::Normal;
    if (i % 7 == 0) {
      c.clipped = true;
      c.scissor = {centre.x - 20, centre.y - 40, 60, 70};
    }
    list.add(c);
    if (i % 10 == 0) list.add(quad({centre.x, centre.y, 50, 40}, {250, 20, 20, 120}));
  }
  OffscreenRenderer alone(Rgb::black(), 0), banded(Rgb::black(), 3);
  alone.render(list, view);
  for (int run = 0; run < 3; ++run) {
    banded.render(list, view);
    ASSERT_EQ(banded.frame().width(), alone.frame().width());
    const size_t bytes = size_t(alone.frame().width()) * size_t(alone.frame().height()) * 4;
    ASSERT_EQ(0, std::memcmp(alone.frame().data(), banded.frame().data(), bytes)) << "run " << run;
  }
}
