#include "engine/gfx/OffscreenRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/DrawList.h"
#include "engine/stage/View.h"

namespace engine {

namespace {

struct Colour {
  float r, g, b, a;  // 0..1, straight alpha
};

Colour sampleBilinear(const Bitmap& bmp, const Rect2& src, float u, float v) {
  // Texel centres sit at half pixels; clamp inside the source rectangle so
  // that neighbouring frames of a sheet never bleed in.
  float x = std::clamp(src.x + u * src.w - 0.5f, src.x, src.maxX() - 1);
  float y = std::clamp(src.y + v * src.h - 0.5f, src.y, src.maxY() - 1);
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  int x1 = std::min(x0 + 1, int(src.maxX()) - 1), y1 = std::min(y0 + 1, int(src.maxY()) - 1);
  float fx = x - float(x0), fy = y - float(y0);
  Colour out{0, 0, 0, 0};
  auto accumulate = [&](int px, int py, float w) {
    Rgba p = bmp.pixel(px, py);
    float a = p.a / 255.f * w;
    // Premultiplied while filtering, so transparent texels add no colour.
    out.r += p.r / 255.f * a;
    out.g += p.g / 255.f * a;
    out.b += p.b / 255.f * a;
    out.a += a;
  };
  accumulate(x0, y0, (1 - fx) * (1 - fy));
  accumulate(x1, y0, fx * (1 - fy));
  accumulate(x0, y1, (1 - fx) * fy);
  accumulate(x1, y1, fx * fy);
  if (out.a > 0) {
    out.r /= out.a;
    out.g /= out.a;
    out.b /= out.a;
  }
  return out;
}

void blend(uint8_t* dst, Colour src, BlendMode mode) {
  if (src.a <= 0) return;
  for (int i = 0; i < 3; ++i) {
    float s = (&src.r)[i] * 255.f;
    float d = dst[i];
    float v = mode == BlendMode::Additive ? d + s * src.a : s * src.a + d * (1 - src.a);
    dst[i] = uint8_t(std::clamp(v + 0.5f, 0.f, 255.f));
  }
  float da = dst[3] / 255.f;
  dst[3] = uint8_t(std::clamp((src.a + da * (1 - src.a)) * 255.f + 0.5f, 0.f, 255.f));
}

}  // namespace

void OffscreenRenderer::render(const DrawList& list, const View& view) {
  Size2 size = view.frameSize();
  int w = std::max(1, int(std::lround(size.w))), h = std::max(1, int(std::lround(size.h)));
  if (frame_.width() != w || frame_.height() != h) frame_ = Bitmap(w, h);
  frame_.fill(Rgba(clear_, 255));
  for (const DrawCommand& c : list.commands()) drawQuad(c, view);
}

void OffscreenRenderer::drawQuad(const DrawCommand& c, const View& view) {
  if (c.colour.a == 0) return;
  // The quad is a parallelogram: p = o + u * eu + v * ev in frame pixels,
  // with (u, v) = (0, 0) at the bottom-left corner and v growing upwards.
  Vec2 o = view.designToView(c.corners[0]);
  Vec2 eu = view.designToView(c.corners[1]) - o;
  Vec2 ev = view.designToView(c.corners[3]) - o;
  float det = eu.x * ev.y - eu.y * ev.x;
  if (std::fabs(det) < 1e-6f) return;

  float minX = o.x, maxX = o.x, minY = o.y, maxY = o.y;
  for (Vec2 p : {o + eu, o + ev, o + eu + ev}) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  if (c.clipped) {
    // The scissor is a world rectangle; in the frame its top edge is the smaller y.
    Vec2 a = view.designToView({c.scissor.x, c.scissor.maxY()});
    Vec2 b = view.designToView({c.scissor.maxX(), c.scissor.y});
    minX = std::max(minX, a.x);
    maxX = std::min(maxX, b.x);
    minY = std::max(minY, a.y);
    maxY = std::min(maxY, b.y);
  }
  int x0 = std::max(0, int(std::floor(minX))), x1 = std::min(frame_.width(), int(std::ceil(maxX)));
  int y0 = std::max(0, int(std::floor(minY))), y1 = std::min(frame_.height(), int(std::ceil(maxY)));

  const Bitmap* tex = c.texture ? &c.texture->bitmap() : nullptr;
  Colour tint{c.colour.r / 255.f, c.colour.g / 255.f, c.colour.b / 255.f, c.colour.a / 255.f};
  for (int y = y0; y < y1; ++y) {
    float py = float(y) + 0.5f;
    if (py < minY || py >= maxY) continue;
    uint8_t* row = frame_.data() + size_t(y) * size_t(frame_.width()) * 4;
    for (int x = x0; x < x1; ++x) {
      float px = float(x) + 0.5f;
      if (px < minX || px >= maxX) continue;
      float dx = px - o.x, dy = py - o.y;
      float u = (dx * ev.y - dy * ev.x) / det;
      float v = (eu.x * dy - eu.y * dx) / det;
      if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
      Colour s = tint;
      if (tex) {
        // Texture rows run from the top, the quad's v from the bottom.
        Colour t = sampleBilinear(*tex, c.source, u, 1 - v);
        s = {t.r * tint.r, t.g * tint.g, t.b * tint.b, t.a * tint.a};
      }
      blend(row + size_t(x) * 4, s, c.blend);
    }
  }
}

bool OffscreenRenderer::screenshot(const std::string& path) { return frame_.savePng(path); }

}  // namespace engine
