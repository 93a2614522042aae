// The off-screen renderer's turned quads: white masks from their cells'
// coverage surfaces, other magnified ones cell by cell, the rest by a
// bilinear fetch per pixel.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/gfx/MaskBlend.h"
#include "engine/gfx/OffscreenRendererInternal.h"

namespace engine::offscreen {

namespace {

// Four taps of texels: skipped when all are transparent, mixed straight
// when all are opaque under a plain tint, else summed premultiplied. Taps of
// weight 0 should repeat their neighbour so that they do not spoil either
// shortcut.
inline void blendBilinear(uint8_t* out, const uint8_t* t0, const uint8_t* t1, const uint8_t* b0, const uint8_t* b1,
                          uint32_t wx, uint32_t wy, const TintScale& k, BlendMode mode, bool plain) {
  if ((t0[3] | t1[3] | b0[3] | b1[3]) == 0) return;
  if (plain && (t0[3] & t1[3] & b0[3] & b1[3]) == 255) {
    const uint32_t wt = 256 - wy, wl = 256 - wx;
    for (int i = 0; i < 3; ++i) {
      out[i] = uint8_t(((t0[i] * wl + t1[i] * wx) * wt + (b0[i] * wl + b1[i] * wx) * wy + 32768) >> 16);
    }
    out[3] = 255;
    return;
  }
  const float fx = float(wx) * (1.f / 256.f), fy = float(wy) * (1.f / 256.f);
  const Lanes top = premultiplied(t0) * (1 - fx) + premultiplied(t1) * fx;
  const Lanes bottom = premultiplied(b0) * (1 - fx) + premultiplied(b1) * fx;
  blendSum(out, top * (1 - fy) + bottom * fy, k, mode);
}

// Rotated or sheared: texel coordinates stepped in 16-bit fixed point along
// each row; `paint(out, t0, t1, b0, b1, wx, wy)` mixes the four taps of each
// pixel.
template <typename Paint>
void walkTransformed(Bitmap& frame, const FrameQuad& q, int y0, int y1, const DrawCommand& c,
                     const TexelBounds& bounds, const Paint& paint) {
  const Bitmap& bmp = c.texture->bitmap();
  const size_t stride = size_t(bmp.width()) * 4;
  const Rect2& src = c.source;
  const int64_t minX = int64_t(bounds.minX) << 16, maxX = int64_t(bounds.maxX) << 16;
  const int64_t minY = int64_t(bounds.minY) << 16, maxY = int64_t(bounds.maxY) << 16;
  auto fixed = [](float v) { return roundedFixed(v); };
  RowMapping m;
  int x0, x1;
  for (int y = y0; y < y1; ++y) {
    if (!q.row(y, frame.width(), m, x0, x1)) continue;
    // Texture rows run from the top, the quad's v from the bottom.
    int64_t tx = fixed(src.x + m.u(x0) * src.w - 0.5f), ty = fixed(src.y + (1 - m.v(x0)) * src.h - 0.5f);
    const int64_t dtx = fixed(m.du * src.w), dty = fixed(-m.dv * src.h);
    uint8_t* out = pixelAt(frame, x0, y);
    for (int x = x0; x < x1; ++x, out += 4, tx += dtx, ty += dty) {
      const int64_t cx = std::clamp(tx, minX, maxX), cy = std::clamp(ty, minY, maxY);
      const int ix = int(cx >> 16), iy = int(cy >> 16);
      const uint32_t wx = uint32_t(cx >> 8) & 255, wy = uint32_t(cy >> 8) & 255;
      const size_t a = size_t(ix) * 4, b = wx ? size_t(std::min(ix + 1, bounds.maxX)) * 4 : a;
      const uint8_t* top = bmp.data() + size_t(iy) * stride;
      const uint8_t* bottom = wy ? bmp.data() + size_t(std::min(iy + 1, bounds.maxY)) * stride : top;
      paint(out, top + a, top + b, bottom + a, bottom + b, wx, wy);
    }
  }
}

}  // namespace

// A white mask mixes only its four alphas, in integers.
void drawTransformed(Bitmap& frame, const FrameQuad& q, int y0, int y1, const DrawCommand& c,
                     const TexelBounds& bounds) {
  const BlendMode mode = c.blend;
  const bool plain = plainTint(c);
  if (tintedMask(c)) {
    const Lanes tint = Lanes{float(c.colour.r), float(c.colour.g), float(c.colour.b), 255.f} * (1.f / 255.f);
    // The mixed alphas carry two 8-bit weights.
    const float coverage = float(c.colour.a) / (255.f * 65536.f);
    walkTransformed(frame, q, y0, y1, c, bounds,
                    [&](uint8_t* out, const uint8_t* t0, const uint8_t* t1, const uint8_t* b0, const uint8_t* b1,
                        uint32_t wx, uint32_t wy) {
                      const uint32_t top = t0[3] * (256 - wx) + t1[3] * wx, bottom = b0[3] * (256 - wx) + b1[3] * wx;
                      const uint32_t mixed = top * (256 - wy) + bottom * wy;
                      if (mixed == 0) return;
                      const Lanes colour = tint * (float(mixed) * coverage);
                      if (mode == BlendMode::Additive) {
                        addTinted(out, colour);
                      } else {
                        blendTinted(out, colour, mode);
                      }
                    });
    return;
  }
  const TintScale k(c.colour);
  walkTransformed(frame, q, y0, y1, c, bounds,
                  [&](uint8_t* out, const uint8_t* t0, const uint8_t* t1, const uint8_t* b0, const uint8_t* b1,
                      uint32_t wx, uint32_t wy) { blendBilinear(out, t0, t1, b0, b1, wx, wy, k, mode, plain); });
}

namespace {

// A magnified texture's cells, each between four neighbouring texels, as
// bilinear surfaces f(fx, fy) = a + b fx + c fy + d fx fy of the tinted
// premultiplied texels. Cell (i, j) lies between texel columns minX - 1 + i
// and minX + i, clamped into the source, and rows alike, so coordinates
// counted from (minX - 1, minY - 1) index the cells without clamping.
class Patches {
 public:
  struct Patch {
    Lanes a, b, c, d;
  };

  Patches(const Bitmap& bmp, const TexelBounds& bounds, const TintScale& k, BlendMode mode)
      : columns_(bounds.maxX - bounds.minX + 2), rows_(bounds.maxY - bounds.minY + 2) {
    const int w = columns_ - 1, h = rows_ - 1;
    std::vector<Lanes> texels(size_t(w) * size_t(h));
    std::vector<bool> shows(texels.size());
    const size_t stride = size_t(bmp.width()) * 4;
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = bmp.data() + size_t(bounds.minY + y) * stride + size_t(bounds.minX) * 4;
      for (int x = 0; x < w; ++x) {
        const Lanes p = premultiplied(row + x * 4) * k.k;
        texels[size_t(y * w + x)] = p;
        // Added, a colour under half a level leaves every pixel as it was.
        shows[size_t(y * w + x)] = mode == BlendMode::Additive ? (p[0] >= 0.5f || p[1] >= 0.5f || p[2] >= 0.5f)
                                                               : p[3] > 0;
      }
    }
    patches_.resize(size_t(columns_) * size_t(rows_));
    shows_.resize(patches_.size());
    for (int j = 0; j < rows_; ++j) {
      const int y0 = std::max(j - 1, 0), y1 = std::min(j, h - 1);
      for (int i = 0; i < columns_; ++i) {
        const int x0 = std::max(i - 1, 0), x1 = std::min(i, w - 1);
        const size_t t00 = size_t(y0 * w + x0), t10 = size_t(y0 * w + x1), t01 = size_t(y1 * w + x0),
                     t11 = size_t(y1 * w + x1);
        const Lanes p00 = texels[t00], p10 = texels[t10], p01 = texels[t01], p11 = texels[t11];
        patches_[size_t(j * columns_ + i)] = {p00, p10 - p00, p01 - p00, p11 - p10 - p01 + p00};
        shows_[size_t(j * columns_ + i)] = shows[t00] || shows[t10] || shows[t01] || shows[t11];
      }
    }
  }

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  // Null when nothing of the cell shows.
  const Patch* at(int i, int j) const {
    const size_t n = size_t(j * columns_ + i);
    return shows_[n] ? &patches_[n] : nullptr;
  }

 private:
  int columns_, rows_;
  std::vector<Patch> patches_;
  std::vector<bool> shows_;
};

// How many pixels, this one included, a 16.16 coordinate stays in its cell
// when it moves by `step` a pixel. `perStep` is 1 / step: the estimate it
// gives is corrected to the exact count, which a division would give slower.
struct CellSteps {
  explicit CellSteps(int32_t step) : step(step), perStep(step ? 1.f / float(step) : 0.f) {}

  int pixels(int32_t t) const {
    if (step == 0) return std::numeric_limits<int>::max();
    // Pixels k = 0, 1, ... stay while the distance k * |step| has not passed `room`.
    const int64_t room = step > 0 ? ((t >> 16) + 1) * int64_t(65536) - t - 1 : t - (t >> 16) * int64_t(65536);
    const int64_t size = step > 0 ? step : -int64_t(step);
    int64_t k = int64_t(float(room) * std::fabs(perStep));
    while ((k + 1) * size <= room) ++k;
    while (k > 0 && k * size > room) --k;
    return int(k + 1);
  }

  int32_t step;
  float perStep;
};

}  // namespace

bool magnified(const FrameQuad& q, const Rect2& src) {
  const float steps[4] = {q.ev.y / q.det * src.w, q.eu.y / q.det * src.h, q.ev.x / q.det * src.w,
                          q.eu.x / q.det * src.h};
  return std::all_of(std::begin(steps), std::end(steps), [](float s) { return std::fabs(s) <= 0.5f; });
}

namespace {

// Each row's pixels among the texture's cells, indexed from (minX - 1, minY - 1)
// in 16.16 fixed point: `paint(out, n, tx, ty, dtx, dty)` from the row's first
// pixel at (tx, ty), stepping by (dtx, dty). A row may start outside the
// cells; an edge cell is flat across its clamped side.
template <typename Paint>
void walkCells(Bitmap& frame, const FrameQuad& q, int y0, int y1, const DrawCommand& c, const TexelBounds& bounds,
               const Paint& paint) {
  const Rect2& src = c.source;
  const float originX = src.x - 0.5f - float(bounds.minX - 1), originY = src.y - 0.5f - float(bounds.minY - 1);
  auto fixed = [](float v) { return int32_t(roundedFixed(v)); };
  RowMapping m;
  int x0, x1;
  for (int y = y0; y < y1; ++y) {
    if (!q.row(y, frame.width(), m, x0, x1)) continue;
    // Texture rows run from the top, the quad's v from the bottom.
    paint(pixelAt(frame, x0, y), x1 - x0, fixed(originX + m.u(x0) * src.w), fixed(originY + (1 - m.v(x0)) * src.h),
          fixed(m.du * src.w), fixed(-m.dv * src.h));
  }
}

// A white mask's coverages 0..255 over its cells, each as the bilinear
// surface a + b fx + c fy + d fx fy between four neighbouring texels, laid
// out as four floats a cell. Cells are indexed as `Patches` are, from
// (minX - 1, minY - 1), so the edge cells are flat across their clamped side.
class CoverageCells {
 public:
  CoverageCells(const Bitmap& bmp, const TexelBounds& bounds, float scale)
      : columns_(bounds.maxX - bounds.minX + 2), rows_(bounds.maxY - bounds.minY + 2) {
    const int w = columns_ - 1, h = rows_ - 1;
    std::vector<float> texels(size_t(w) * size_t(h));
    const size_t stride = size_t(bmp.width()) * 4;
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = bmp.data() + size_t(bounds.minY + y) * stride + size_t(bounds.minX) * 4 + 3;
      for (int x = 0; x < w; ++x) texels[size_t(y * w + x)] = float(row[x * 4]) * scale;
    }
    cells_.resize(size_t(columns_) * size_t(rows_) * 4);
    float* cell = cells_.data();
    for (int j = 0; j < rows_; ++j) {
      const float* above = &texels[size_t(std::max(j - 1, 0) * w)];
      const float* below = &texels[size_t(std::min(j, h - 1) * w)];
      for (int i = 0; i < columns_; ++i, cell += 4) {
        const int x0 = std::max(i - 1, 0), x1 = std::min(i, w - 1);
        const float p00 = above[x0], p10 = above[x1], p01 = below[x0], p11 = below[x1];
        cell[0] = p00;
        cell[1] = p10 - p00;
        cell[2] = p01 - p00;
        cell[3] = p11 - p10 - p01 + p00;
      }
    }
  }

  // Cell coordinates go in 16.16 fixed point with room to spare and indices in
  // 16 bits: false for a source too large or too far out for them.
  static bool fits(const TexelBounds& bounds, const Rect2& src) {
    auto near = [](float v) { return std::fabs(v) < 8192; };
    return bounds.maxX - bounds.minX + 2 < 8192 && bounds.maxY - bounds.minY + 2 < 8192 && near(src.x) &&
           near(src.y) && near(src.maxX()) && near(src.maxY());
  }

  // Blends n pixels from (tx, ty), stepping by (dtx, dty), in `blend`. The
  // cell indices move linearly, so when the first and last pixels' cells are
  // inside, every pixel's is and none needs clamping.
  void blendRow(int32_t tx, int32_t ty, int32_t dtx, int32_t dty, int n, uint8_t* out, const MaskBlend& blend) const {
    const int32_t lastX = tx + (n - 1) * dtx, lastY = ty + (n - 1) * dty;
    const bool clamp = !(inside(tx >> 16, columns_) && inside(lastX >> 16, columns_) && inside(ty >> 16, rows_) &&
                         inside(lastY >> 16, rows_));
    if (blend.additive()) {
      clamp ? walk<true, true>(tx, ty, dtx, dty, n, out, blend) : walk<false, true>(tx, ty, dtx, dty, n, out, blend);
    } else {
      clamp ? walk<true, false>(tx, ty, dtx, dty, n, out, blend) : walk<false, false>(tx, ty, dtx, dty, n, out, blend);
    }
  }

 private:
  static bool inside(int32_t i, int count) { return i >= 0 && i < count; }

#if defined(__SSE2__)
  // v kept within [0, hi].
  static __m128i clamped(__m128i v, int hi) {
    v = _mm_and_si128(v, _mm_cmpgt_epi32(v, _mm_set1_epi32(-1)));
    const __m128i top = _mm_set1_epi32(hi), over = _mm_cmpgt_epi32(v, top);
    return _mm_or_si128(_mm_andnot_si128(over, v), _mm_and_si128(over, top));
  }
#endif

  template <bool kClamp, bool kAdditive>
  void walk(int32_t tx, int32_t ty, int32_t dtx, int32_t dty, int n, uint8_t* out, const MaskBlend& blend) const {
    int k = 0;
#if defined(__SSE2__)
    __m128i x = _mm_setr_epi32(tx, tx + dtx, tx + 2 * dtx, tx + 3 * dtx);
    __m128i y = _mm_setr_epi32(ty, ty + dty, ty + 2 * dty, ty + 3 * dty);
    const __m128i stepX = _mm_set1_epi32(4 * dtx), stepY = _mm_set1_epi32(4 * dty);
    const __m128i fraction = _mm_set1_epi32(0xFFFF), columns = _mm_set1_epi32(columns_);
    const __m128 perUnit = _mm_set1_ps(1.f / 65536.f);
    for (; k + 4 <= n; k += 4, x = _mm_add_epi32(x, stepX), y = _mm_add_epi32(y, stepY)) {
      __m128i i = _mm_srai_epi32(x, 16), j = _mm_srai_epi32(y, 16);
      if (kClamp) {
        i = clamped(i, columns_ - 1);
        j = clamped(j, rows_ - 1);
      }
      alignas(16) int32_t index[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_add_epi32(_mm_madd_epi16(j, columns), i));
      __m128 a = _mm_loadu_ps(&cells_[size_t(index[0]) * 4]), b = _mm_loadu_ps(&cells_[size_t(index[1]) * 4]);
      __m128 c = _mm_loadu_ps(&cells_[size_t(index[2]) * 4]), d = _mm_loadu_ps(&cells_[size_t(index[3]) * 4]);
      _MM_TRANSPOSE4_PS(a, b, c, d);
      const __m128 fx = _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(x, fraction)), perUnit);
      const __m128 fy = _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(y, fraction)), perUnit);
      blend.four<kAdditive>(out + k * 4,
                 _mm_add_ps(_mm_add_ps(a, _mm_mul_ps(b, fx)), _mm_mul_ps(_mm_add_ps(c, _mm_mul_ps(d, fx)), fy)));
    }
    tx += k * dtx;
    ty += k * dty;
#endif
    for (; k < n; ++k, tx += dtx, ty += dty) {
      int i = tx >> 16, j = ty >> 16;
      if (kClamp) {
        i = std::clamp(i, 0, columns_ - 1);
        j = std::clamp(j, 0, rows_ - 1);
      }
      const float* cell = &cells_[(size_t(j) * size_t(columns_) + size_t(i)) * 4];
      const float fx = float(tx & 0xFFFF) * (1.f / 65536.f), fy = float(ty & 0xFFFF) * (1.f / 65536.f);
      blend.one<kAdditive>(out + k * 4, cell[0] + cell[1] * fx + (cell[2] + cell[3] * fx) * fy);
    }
  }

  int columns_, rows_;
  std::vector<float> cells_;
};

}  // namespace

class TexelCells {
 public:
  std::optional<CoverageCells> coverage;
  std::optional<Patches> patches;
};

bool turnedMaskFits(const TexelBounds& bounds, const Rect2& src) { return CoverageCells::fits(bounds, src); }

std::shared_ptr<const TexelCells> maskCells(const DrawCommand& c, const TexelBounds& bounds) {
  auto cells = std::make_shared<TexelCells>();
  cells->coverage.emplace(c.texture->bitmap(), bounds, float(c.colour.a) * (1.f / 255.f));
  return cells;
}

std::shared_ptr<const TexelCells> tintedCells(const DrawCommand& c, const TexelBounds& bounds) {
  auto cells = std::make_shared<TexelCells>();
  cells->patches.emplace(c.texture->bitmap(), bounds, TintScale(c.colour), c.blend);
  return cells;
}

// Magnified: cell by cell along each row, the bilinear surface stepped by its
// forward differences, f(x + 1) = f(x) + d1 and d1 += d2. The cell index is
// clamped pixel by pixel.
void drawMagnified(Bitmap& frame, const FrameQuad& q, int y0, int y1, const DrawCommand& c,
                   const TexelBounds& bounds, const TexelCells& cells) {
  const Patches& patches = *cells.patches;
  walkCells(frame, q, y0, y1, c, bounds, [&](uint8_t* out, int n, int32_t tx, int32_t ty, int32_t dtx, int32_t dty) {
    const float dx = float(dtx) * (1.f / 65536.f), dy = float(dty) * (1.f / 65536.f);
    const CellSteps acrossX(dtx), acrossY(dty);
    for (int x = 0; x < n;) {
      const int run = std::min({n - x, acrossX.pixels(tx), acrossY.pixels(ty)});
      const int i = std::clamp(tx >> 16, 0, patches.columns() - 1), j = std::clamp(ty >> 16, 0, patches.rows() - 1);
      if (const Patches::Patch* p = patches.at(i, j)) {
        const float fx = float(tx & 0xFFFF) * (1.f / 65536.f), fy = float(ty & 0xFFFF) * (1.f / 65536.f);
        Lanes f = p->a + p->b * fx + p->c * fy + p->d * (fx * fy);
        Lanes d1 = p->b * dx + p->c * dy + p->d * (fx * dy + fy * dx + dx * dy);
        const Lanes d2 = p->d * (2 * dx * dy);
        if (c.blend == BlendMode::Additive) {
          for (int k = 0; k < run; ++k, f += d1, d1 += d2) addTinted(out + k * 4, f);
        } else {
          for (int k = 0; k < run; ++k, f += d1, d1 += d2) blendTinted(out + k * 4, f, c.blend);
        }
      }
      x += run;
      out += run * 4;
      tx += run * dtx;
      ty += run * dty;
    }
  });
}

// Each pixel's coverage is worked out on its own from its cell's surface
// and blended in the tint, four pixels at a time.
void drawTurnedMask(Bitmap& frame, const FrameQuad& q, int y0, int y1, const DrawCommand& c,
                    const TexelBounds& bounds, const TexelCells& cells) {
  const CoverageCells& coverage = *cells.coverage;
  const MaskBlend blend(c.colour, c.blend);
  walkCells(frame, q, y0, y1, c, bounds, [&](uint8_t* out, int n, int32_t tx, int32_t ty, int32_t dtx, int32_t dty) {
    coverage.blendRow(tx, ty, dtx, dty, n, out, blend);
  });
}

}  // namespace engine::offscreen
