#include "engine/gfx/OffscreenRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {

namespace {

struct Colour {
  float r, g, b, a;  // 0..1, straight alpha
};

// Bilinear, premultiplied while filtering so transparent texels add no
// colour. Texel centres sit at half pixels; the taps stay inside the source
// rectangle so that neighbouring frames of a sheet never bleed in.
class Sampler {
 public:
  Sampler(const Bitmap& bmp, const Rect2& src)
      : data_(bmp.data()),
        stride_(size_t(bmp.width()) * 4),
        src_(src),
        minX_(std::max(0, int(src.x))),
        minY_(std::max(0, int(src.y))),
        maxX_(std::min(bmp.width(), int(std::ceil(src.maxX()))) - 1),
        maxY_(std::min(bmp.height(), int(std::ceil(src.maxY()))) - 1) {}

  bool empty() const { return maxX_ < minX_ || maxY_ < minY_; }

  Colour at(float u, float v) const {
    float x = std::clamp(src_.x + u * src_.w - 0.5f, float(minX_), float(maxX_));
    float y = std::clamp(src_.y + v * src_.h - 0.5f, float(minY_), float(maxY_));
    int x0 = int(x), y0 = int(y);
    int x1 = std::min(x0 + 1, maxX_), y1 = std::min(y0 + 1, maxY_);
    float fx = x - float(x0), fy = y - float(y0);
    Colour out{0, 0, 0, 0};
    tap(x0, y0, (1 - fx) * (1 - fy), out);
    tap(x1, y0, fx * (1 - fy), out);
    tap(x0, y1, (1 - fx) * fy, out);
    tap(x1, y1, fx * fy, out);
    if (out.a > 0) {
      float inv = 1 / out.a;
      out.r *= inv;
      out.g *= inv;
      out.b *= inv;
    }
    return out;
  }

 private:
  void tap(int x, int y, float w, Colour& out) const {
    const uint8_t* p = data_ + size_t(y) * stride_ + size_t(x) * 4;
    float a = p[3] * w;
    out.r += p[0] * a;
    out.g += p[1] * a;
    out.b += p[2] * a;
    out.a += a;
    // Channels are scaled to 0..1 together below.
  }

  const uint8_t* data_;
  size_t stride_;
  Rect2 src_;
  int minX_, minY_, maxX_, maxY_;
};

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

// Narrows [lo, hi) to the x where base + slope * x lies in [0, 1).
void narrow(float base, float slope, float& lo, float& hi) {
  if (std::fabs(slope) < 1e-9f) {
    if (base < 0 || base >= 1) hi = lo;
    return;
  }
  float a = -base / slope, b = (1 - base) / slope;
  if (a > b) std::swap(a, b);
  lo = std::max(lo, a);
  hi = std::min(hi, b);
}

}  // namespace

void OffscreenRenderer::render(const DrawList& list, const View& view) {
  list_ = list;
  view_ = view;
  dirty_ = true;
}

const Bitmap& OffscreenRenderer::frame() {
  if (dirty_) rasterise();
  return frame_;
}

void OffscreenRenderer::rasterise() {
  dirty_ = false;
  Size2 size = view_.frameSize();
  int w = std::max(1, int(std::lround(size.w))), h = std::max(1, int(std::lround(size.h)));
  if (frame_.width() != w || frame_.height() != h) frame_ = Bitmap(w, h);
  frame_.fill(Rgba(clear_, 255));
  for (const DrawCommand& c : list_.commands()) drawQuad(c, view_);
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
  int y0 = std::max(0, int(std::floor(minY))), y1 = std::min(frame_.height(), int(std::ceil(maxY)));

  std::unique_ptr<Sampler> sampler;
  if (c.texture) {
    sampler = std::make_unique<Sampler>(c.texture->bitmap(), c.source);
    if (sampler->empty()) return;
  }
  Colour tint{c.colour.r / 255.f, c.colour.g / 255.f, c.colour.b / 255.f, c.colour.a / 255.f};
  // Texel channels come out of the sampler in 0..255 and alpha in 0..255:
  // one scale folds both into the tint.
  const float unit = 1 / 255.f;
  // u and v move linearly along a row: u = u0 + du * x, v = v0 + dv * x.
  float du = ev.y / det, dv = -eu.y / det;
  for (int y = y0; y < y1; ++y) {
    float py = float(y) + 0.5f;
    if (py < minY || py >= maxY) continue;
    float dy = py - o.y;
    // At px = x + 0.5: dx = x + 0.5 - o.x.
    float uBase = ((0.5f - o.x) * ev.y - dy * ev.x) / det;
    float vBase = (eu.x * dy - eu.y * (0.5f - o.x)) / det;
    float lo = std::max(minX - 0.5f, 0.f), hi = std::min(maxX - 0.5f, float(frame_.width()));
    narrow(uBase, du, lo, hi);
    narrow(vBase, dv, lo, hi);
    int x0 = std::max(0, int(std::ceil(lo))), x1 = std::min(frame_.width(), int(std::ceil(hi)));
    uint8_t* row = frame_.data() + size_t(y) * size_t(frame_.width()) * 4;
    for (int x = x0; x < x1; ++x) {
      float u = uBase + du * float(x), v = vBase + dv * float(x);
      if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
      Colour s = tint;
      if (sampler) {
        // Texture rows run from the top, the quad's v from the bottom.
        Colour t = sampler->at(u, 1 - v);
        if (t.a <= 0) continue;
        s = {t.r * unit * tint.r, t.g * unit * tint.g, t.b * unit * tint.b, t.a * unit * tint.a};
      }
      blend(row + size_t(x) * 4, s, c.blend);
    }
  }
}

bool OffscreenRenderer::screenshot(const std::string& path) { return frame().savePng(path); }

}  // namespace engine
