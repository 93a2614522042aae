#include "engine/gfx/OffscreenRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// The source rectangle's texels that taps may reach: neighbouring frames of
// a sheet never bleed in.
struct TexelBounds {
  TexelBounds(const Bitmap& bmp, const Rect2& src)
      : minX(std::max(0, int(src.x))),
        minY(std::max(0, int(src.y))),
        maxX(std::min(bmp.width(), int(std::ceil(src.maxX()))) - 1),
        maxY(std::min(bmp.height(), int(std::ceil(src.maxY()))) - 1) {}
  bool empty() const { return maxX < minX || maxY < minY; }
  int minX, minY, maxX, maxY;
};

uint8_t toChannel(float v) { return uint8_t(std::min(v + 0.5f, 255.f)); }

// The blend of a premultiplied colour: channels 0..255 already times alpha,
// alpha 0..1.
void blendPremultiplied(uint8_t* dst, float r, float g, float b, float a, BlendMode mode) {
  const float keep = mode == BlendMode::Additive ? 1.f : 1 - a;
  dst[0] = toChannel(r + dst[0] * keep);
  dst[1] = toChannel(g + dst[1] * keep);
  dst[2] = toChannel(b + dst[2] * keep);
  dst[3] = toChannel((a + dst[3] * (1.f / 255.f) * (1 - a)) * 255.f);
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

// u and v move linearly along a row: u = uBase + du * x, v = vBase + dv * x.
struct RowMapping {
  float uBase, du, vBase, dv;
  float u(int x) const { return uBase + du * float(x); }
  float v(int x) const { return vBase + dv * float(x); }
  bool covers(int x) const {
    float uu = u(x), vv = v(x);
    return uu >= 0 && uu < 1 && vv >= 0 && vv < 1;
  }
  // Both tests are monotonic along the row, so the covered pixels are one
  // run: trimming the ends of the estimate leaves no test for the pixels
  // between.
  void trim(int& x0, int& x1) const {
    while (x0 < x1 && !covers(x0)) ++x0;
    while (x1 > x0 && !covers(x1 - 1)) --x1;
  }
};

// One axis of an unrotated quad's sampling in 8-bit fixed point: for every
// pixel along it the two texels it falls between and the second one's weight.
struct Taps {
  std::vector<int> first, second;
  std::vector<uint32_t> weight;
  void resize(size_t n) {
    first.resize(n);
    second.resize(n);
    weight.resize(n);
  }
  void set(size_t i, float texel, int lo, int hi) {
    int fixed = int(std::clamp(texel, float(lo), float(hi)) * 256.f + 0.5f);
    first[i] = fixed >> 8;
    weight[i] = uint32_t(fixed & 255);
    second[i] = std::min(first[i] + 1, hi);
  }
  // Every pixel on its own texel, one after the other (scale 1, aligned):
  // the step from one texel to the next, 1 or -1 when mirrored; else 0.
  int unitStep() const {
    const int step = first.size() > 1 ? first[1] - first[0] : 1;
    if (step != 1 && step != -1) return 0;
    for (size_t i = 0; i < first.size(); ++i) {
      if (weight[i] != 0 || first[i] != first[0] + step * int(i)) return 0;
    }
    return step;
  }
};

// Four channels in one register where the target has them.
using Lanes = float __attribute__((vector_size(16)));

// A pixel's four bytes as four lanes, and back with rounding and saturation.
inline Lanes unpack(const uint8_t* p) {
#if defined(__SSE2__)
  int32_t word;
  std::memcpy(&word, p, 4);
  const __m128i zero = _mm_setzero_si128();
  return Lanes(_mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero), zero)));
#else
  return Lanes{float(p[0]), float(p[1]), float(p[2]), float(p[3])};
#endif
}

inline void pack(Lanes v, uint8_t* out) {
#if defined(__SSE2__)
  const __m128i i = _mm_cvttps_epi32(__m128(v + 0.5f));
  const int32_t word = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(i, i), _mm_packs_epi32(i, i)));
  std::memcpy(out, &word, 4);
#else
  for (int i = 0; i < 4; ++i) out[i] = uint8_t(std::min(v[i] + 0.5f, 255.f));
#endif
}

// A texel premultiplied: r, g and b times alpha, and alpha times 255.
inline Lanes premultiplied(const uint8_t* p) {
  Lanes v = unpack(p);
  const float alpha = v[3];
  v[3] = 255.f;
  return v * alpha;
}

// The tint folded into the scale of premultiplied texels: r, g and b come
// out as the tinted channel 0..255 times the tinted alpha, alpha as 0..255.
struct TintScale {
  explicit TintScale(Rgba tint) {
    const float a = float(tint.a) / (255.f * 255.f * 255.f);
    k = Lanes{float(tint.r) * a, float(tint.g) * a, float(tint.b) * a, 255.f * a};
  }
  Lanes k;
};

}  // namespace

namespace {

// A quad in frame pixels: p = o + u * eu + v * ev, with (u, v) = (0, 0) at
// the bottom-left corner and v growing upwards, and its clipped bounds.
// v in 16.16 fixed point, rounded half away from zero as std::llround does.
int64_t roundedFixed(float v) {
  const double scaled = double(v) * 65536.0;
  return int64_t(scaled >= 0 ? scaled + 0.5 : scaled - 0.5);
}

// The smallest integer not below v, kept within [lo, hi]; cheaper than
// std::ceil where the target has no rounding instruction.
int ceilWithin(float v, int lo, int hi) {
  if (!(v > float(lo))) return lo;
  if (v >= float(hi)) return hi;
  const int i = int(v);
  return float(i) < v ? i + 1 : i;
}

struct FrameQuad {
  Vec2 o, eu, ev;
  float det;
  float minX, maxX, minY, maxY;

  bool unrotated() const { return eu.y == 0 && ev.x == 0; }

  // Row y's mapping and its covered pixels [x0, x1); false when none.
  bool row(int y, int width, RowMapping& m, int& x0, int& x1) const {
    float py = float(y) + 0.5f;
    if (py < minY || py >= maxY) return false;
    float dy = py - o.y;
    // At px = x + 0.5: dx = x + 0.5 - o.x.
    m = {((0.5f - o.x) * ev.y - dy * ev.x) / det, ev.y / det, (eu.x * dy - eu.y * (0.5f - o.x)) / det,
         -eu.y / det};
    // Unrotated, u does not change from row to row, nor does the span where
    // it is in [0, 1): a row is all of it or nothing.
    if (unrotated() && (m.vBase < 0 || m.vBase >= 1)) return false;
    if (unrotated() && span_.width == width) {
      x0 = span_.x0;
      x1 = span_.x1;
      return x0 < x1;
    }
    float lo = std::max(minX - 0.5f, 0.f), hi = std::min(maxX - 0.5f, float(width));
    narrow(m.uBase, m.du, lo, hi);
    narrow(m.vBase, m.dv, lo, hi);
    x0 = ceilWithin(lo, 0, width);
    x1 = ceilWithin(hi, 0, width);
    m.trim(x0, x1);
    if (unrotated()) span_ = {width, x0, x1};
    return x0 < x1;
  }

 private:
  struct Span {
    int width = -1, x0 = 0, x1 = 0;
  };
  mutable Span span_;
};

// White, opaque and blended normally: texels land as they are.
bool plainTint(const DrawCommand& c) { return c.colour == Rgba(255, 255, 255, 255) && c.blend == BlendMode::Normal; }

uint8_t* pixelAt(Bitmap& frame, int x, int y) {
  return frame.data() + (size_t(y) * size_t(frame.width()) + size_t(x)) * 4;
}

void drawSolid(Bitmap& frame, const FrameQuad& q, int y0, int y1, const DrawCommand& c) {
  const float a = c.colour.a / 255.f;
  const float r = c.colour.r * a, g = c.colour.g * a, b = c.colour.b * a;
  const bool opaque = c.colour.a == 255 && c.blend == BlendMode::Normal;
  const uint8_t fill[4] = {c.colour.r, c.colour.g, c.colour.b, 255};
  RowMapping m;
  int x0, x1;
  for (int y = y0; y < y1; ++y) {
    if (!q.row(y, frame.width(), m, x0, x1)) continue;
    uint8_t* out = pixelAt(frame, x0, y);
    for (int x = x0; x < x1; ++x, out += 4) {
      if (opaque) {
        std::memcpy(out, fill, 4);
      } else {
        blendPremultiplied(out, r, g, b, a, c.blend);
      }
    }
  }
}

// Blends a tinted premultiplied colour: r, g and b 0..255 times alpha, alpha 0..255.
inline void blendTinted(uint8_t* out, Lanes c, BlendMode mode) {
  if (c[3] <= 0) return;
  const float keep = 1 - c[3] * (1.f / 255.f);
  const Lanes keeps = mode == BlendMode::Additive ? Lanes{1, 1, 1, keep} : Lanes{keep, keep, keep, keep};
  pack(c + unpack(out) * keeps, out);
}

// Blends a premultiplied texel, or a weighted sum of them, in the tint.
inline void blendSum(uint8_t* out, Lanes sum, const TintScale& tint, BlendMode mode) {
  blendTinted(out, sum * tint.k, mode);
}

// Adds a tinted premultiplied colour. The frame is cleared opaque and every
// blend keeps it so, so alpha saturates where the blend would leave it at 255.
inline void addTinted(uint8_t* out, Lanes c) {
#if defined(__SSE2__)
  const __m128i i = _mm_cvttps_epi32(__m128(c + 0.5f));
  const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(i, i), _mm_packs_epi32(i, i));
  int32_t word;
  std::memcpy(&word, out, 4);
  word = _mm_cvtsi128_si32(_mm_adds_epu8(bytes, _mm_cvtsi32_si128(word)));
  std::memcpy(out, &word, 4);
#else
  for (int i = 0; i < 4; ++i) out[i] = uint8_t(std::min(float(out[i]) + c[i] + 0.5f, 255.f));
#endif
}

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

// Straight texels over the opaque frame, in integers: each channel
// (t a + d (255 - a)) / 255 rounded, alpha left opaque.
#if defined(__SSE2__)
// Two pixels in the eight 16-bit lanes of `t` and `d`.
inline __m128i overTwo(__m128i t, __m128i d) {
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0xFF), 0xFF);
  const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(t, alpha),
                                                  _mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), alpha))),
                                    _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_epi16(sum, 8)), 8);
}

// Four pixels: copied when all are opaque, left when all are transparent.
inline void overFour(uint8_t* out, __m128i texels) {
  const __m128i alphas = _mm_set1_epi32(int32_t(0xFF000000u));
  const __m128i a = _mm_and_si128(texels, alphas);
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alphas)) == 0xFFFF) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), texels);
    return;
  }
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF) return;
  const __m128i zero = _mm_setzero_si128();
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
  const __m128i low = overTwo(_mm_unpacklo_epi8(texels, zero), _mm_unpacklo_epi8(d, zero));
  const __m128i high = overTwo(_mm_unpackhi_epi8(texels, zero), _mm_unpackhi_epi8(d, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(_mm_packus_epi16(low, high), alphas));
}
#endif

inline void overOne(uint8_t* out, const uint8_t* texel) {
  const uint32_t a = texel[3];
  for (int i = 0; i < 3; ++i) {
    const uint32_t sum = texel[i] * a + out[i] * (255 - a) + 128;
    out[i] = uint8_t((sum + (sum >> 8)) >> 8);
  }
  out[3] = 255;
}

// A row of texels on pixels one to one, forwards or mirrored, four at a time
// where the target has the lanes.
void copyRow(uint8_t* out, const uint8_t* texels, int step, int n) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) {
    if (step > 0) {
      overFour(out + i * 4, _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i * 4)));
    } else {
      const __m128i reversed = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels - (i + 3) * 4));
      overFour(out + i * 4, _mm_shuffle_epi32(reversed, 0x1B));
    }
  }
#endif
  for (; i < n; ++i) overOne(out + i * 4, texels + step * i * 4);
}

// Rotated or sheared: texel coordinates stepped in 16-bit fixed point along
// each row, a bilinear fetch per pixel.
void drawTransformed(Bitmap& frame, const FrameQuad& q, int y0, int y1, const DrawCommand& c,
                     const TexelBounds& bounds) {
  const Bitmap& bmp = c.texture->bitmap();
  const size_t stride = size_t(bmp.width()) * 4;
  const Rect2& src = c.source;
  const TintScale k(c.colour);
  const bool plain = plainTint(c);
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
      blendBilinear(out, top + a, top + b, bottom + a, bottom + b, wx, wy, k, c.blend, plain);
    }
  }
}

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

// Texels at least twice as large as pixels in every direction.
bool magnified(const FrameQuad& q, const Rect2& src) {
  const float steps[4] = {q.ev.y / q.det * src.w, q.eu.y / q.det * src.h, q.ev.x / q.det * src.w,
                          q.eu.x / q.det * src.h};
  return std::all_of(std::begin(steps), std::end(steps), [](float s) { return std::fabs(s) <= 0.5f; });
}

// Magnified: cell by cell along each row, the bilinear surface stepped by its
// forward differences, f(x + 1) = f(x) + d1 and d1 += d2.
void drawMagnified(Bitmap& frame, const FrameQuad& q, int y0, int y1, const DrawCommand& c,
                   const TexelBounds& bounds) {
  const Patches patches(c.texture->bitmap(), bounds, TintScale(c.colour), c.blend);
  const Rect2& src = c.source;
  const float originX = src.x - 0.5f - float(bounds.minX - 1), originY = src.y - 0.5f - float(bounds.minY - 1);
  auto fixed = [](float v) { return int32_t(roundedFixed(v)); };
  const int32_t maxX = patches.columns() * 65536 - 1, maxY = patches.rows() * 65536 - 1;
  RowMapping m;
  int x0, x1;
  for (int y = y0; y < y1; ++y) {
    if (!q.row(y, frame.width(), m, x0, x1)) continue;
    // Texture rows run from the top, the quad's v from the bottom.
    int32_t tx = std::clamp(fixed(originX + m.u(x0) * src.w), 0, maxX);
    int32_t ty = std::clamp(fixed(originY + (1 - m.v(x0)) * src.h), 0, maxY);
    const int32_t dtx = fixed(m.du * src.w), dty = fixed(-m.dv * src.h);
    const float dx = float(dtx) * (1.f / 65536.f), dy = float(dty) * (1.f / 65536.f);
    const CellSteps acrossX(dtx), acrossY(dty);
    uint8_t* out = pixelAt(frame, x0, y);
    for (int x = x0; x < x1;) {
      const int n = std::min({x1 - x, acrossX.pixels(tx), acrossY.pixels(ty)});
      const int i = std::clamp(tx >> 16, 0, patches.columns() - 1), j = std::clamp(ty >> 16, 0, patches.rows() - 1);
      if (const Patches::Patch* p = patches.at(i, j)) {
        const float fx = float(tx & 0xFFFF) * (1.f / 65536.f), fy = float(ty & 0xFFFF) * (1.f / 65536.f);
        Lanes f = p->a + p->b * fx + p->c * fy + p->d * (fx * fy);
        Lanes d1 = p->b * dx + p->c * dy + p->d * (fx * dy + fy * dx + dx * dy);
        const Lanes d2 = p->d * (2 * dx * dy);
        if (c.blend == BlendMode::Additive) {
          for (int k = 0; k < n; ++k, f += d1, d1 += d2) addTinted(out + k * 4, f);
        } else {
          for (int k = 0; k < n; ++k, f += d1, d1 += d2) blendTinted(out + k * 4, f, c.blend);
        }
      }
      x += n;
      out += n * 4;
      tx += n * dtx;
      ty += n * dty;
    }
  }
}

// Texture rows resampled across an unrotated quad's columns, so that each
// pixel row only mixes the two it falls between. The last two rows asked for
// are kept: neighbouring pixel rows share them. `Texels` turns a run of
// texels into samples: tinted premultiplied colours, or a white mask's
// coverages.
template <typename Sample, typename Texels>
class ResampledRows {
 public:
  ResampledRows(const Bitmap& bmp, const TexelBounds& bounds, const Taps& columns, Texels texels)
      : bmp_(bmp), bounds_(bounds), columns_(columns), texels_(texels), samples_(size_t(bounds.maxX - bounds.minX + 1)) {
    for (std::vector<Sample>& r : rows_) r.resize(columns.first.size());
    fractions_.resize(columns.first.size());
    for (size_t j = 0; j < fractions_.size(); ++j) fractions_[j] = float(columns.weight[j]) * (1.f / 256.f);
  }

  const Sample* row(int y) {
    for (int slot = 0; slot < 2; ++slot) {
      if (cached_[slot] == y) {
        lastUsed_ = slot;
        return rows_[slot].data();
      }
    }
    const int slot = 1 - lastUsed_;
    resample(y, rows_[slot]);
    cached_[slot] = y;
    lastUsed_ = slot;
    return rows_[slot].data();
  }

 private:
  void resample(int y, std::vector<Sample>& out) {
    const uint8_t* texels = bmp_.data() + (size_t(y) * size_t(bmp_.width()) + size_t(bounds_.minX)) * 4;
    texels_(texels, samples_.size(), samples_.data());
    for (size_t j = 0; j < out.size(); ++j) {
      const Sample a = samples_[size_t(columns_.first[j] - bounds_.minX)];
      const Sample b = samples_[size_t(columns_.second[j] - bounds_.minX)];
      out[j] = a + (b - a) * fractions_[j];
    }
  }

  const Bitmap& bmp_;
  const TexelBounds& bounds_;
  const Taps& columns_;
  Texels texels_;
  std::vector<Sample> samples_;
  std::vector<float> fractions_;
  std::vector<Sample> rows_[2];
  int cached_[2] = {-1, -1};
  int lastUsed_ = 1;
};

// Texels' alphas times `scale`, four at a time where the target has the lanes.
void scaledAlphas(const uint8_t* texels, size_t n, float scale, float* out) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128 k = _mm_set1_ps(scale);
  for (; i + 4 <= n; i += 4) {
    const __m128i alphas = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i * 4)), 24);
    _mm_storeu_ps(out + i, _mm_mul_ps(_mm_cvtepi32_ps(alphas), k));
  }
#endif
  for (; i < n; ++i) out[i] = float(texels[i * 4 + 3]) * scale;
}

// Pixels of the tint in coverages 0..255 (already times the tint's alpha).
// Blended normally, each channel is (tint c + d (255 - c)) / 255 for the
// coverage rounded, in integers, four pixels at a time; the frame stays
// opaque. Added, the coverage is kept whole: added layers pile up, and so
// would their rounding.
class MaskBlend {
 public:
  MaskBlend(Rgba tint, BlendMode mode)
      : tint_(tint),
        added_(Lanes{float(tint.r), float(tint.g), float(tint.b), 255.f} * (1.f / 255.f)),
        additive_(mode == BlendMode::Additive) {}

  void row(uint8_t* out, const float* above, const float* below, float fy, int n) const {
    if (additive_) {
      for (int i = 0; i < n; ++i) {
        const float c = above[i] + (below[i] - above[i]) * fy;
        if (c > 0) addTinted(out + i * 4, added_ * c);
      }
      return;
    }
    int i = 0;
#if defined(__SSE2__)
    const __m128 weight = _mm_set1_ps(fy), half = _mm_set1_ps(0.5f);
    for (; i + 4 <= n; i += 4) {
      const __m128 a = _mm_loadu_ps(above + i), b = _mm_loadu_ps(below + i);
      const __m128i c = _mm_cvttps_epi32(_mm_add_ps(_mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), weight)), half));
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(c, _mm_setzero_si128())) == 0xFFFF) continue;
      four(out + i * 4, c);
    }
#endif
    for (; i < n; ++i) one(out + i * 4, int(above[i] + (below[i] - above[i]) * fy + 0.5f));
  }

 private:
  inline void one(uint8_t* out, int c) const {
    if (c <= 0) return;
    const uint8_t tint[3] = {tint_.r, tint_.g, tint_.b};
    for (int i = 0; i < 3; ++i) {
      const uint32_t sum = tint[i] * uint32_t(c) + out[i] * uint32_t(255 - c) + 128;
      out[i] = uint8_t((sum + (sum >> 8)) >> 8);
    }
    out[3] = 255;
  }

#if defined(__SSE2__)
  // Two pixels' coverages, each in four lanes, over their two pixels.
  inline __m128i mixTwo(__m128i coverage, __m128i d) const {
    const __m128i tint = _mm_setr_epi16(tint_.r, tint_.g, tint_.b, 0, tint_.r, tint_.g, tint_.b, 0);
    const __m128i sum = _mm_add_epi16(
        _mm_add_epi16(_mm_mullo_epi16(tint, coverage),
                      _mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), coverage))),
        _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_epi16(sum, 8)), 8);
  }

  inline void four(uint8_t* out, __m128i coverages) const {
    const __m128i zero = _mm_setzero_si128(), alphas = _mm_set1_epi32(int32_t(0xFF000000u));
    const __m128i narrow = _mm_packs_epi32(coverages, coverages);
    const __m128i pairs = _mm_unpacklo_epi16(narrow, narrow);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    const __m128i low = mixTwo(_mm_unpacklo_epi32(pairs, pairs), _mm_unpacklo_epi8(d, zero));
    const __m128i high = mixTwo(_mm_unpackhi_epi32(pairs, pairs), _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(_mm_packus_epi16(low, high), alphas));
  }
#endif

  Rgba tint_;
  Lanes added_;
  bool additive_;
};

// Unrotated: every column samples the same texels on every row, so the
// column taps are worked out once and each row adds only its own.
void drawUnrotated(Bitmap& frame, const FrameQuad& q, int y0, int y1, const DrawCommand& c,
                   const TexelBounds& bounds) {
  RowMapping m;
  int x0 = 0, x1 = 0;
  int y = y0;
  while (y < y1 && !q.row(y, frame.width(), m, x0, x1)) ++y;
  if (y == y1) return;
  const Rect2& src = c.source;
  Taps columns;
  columns.resize(size_t(x1 - x0));
  for (int x = x0; x < x1; ++x) columns.set(size_t(x - x0), src.x + m.u(x) * src.w - 0.5f, bounds.minX, bounds.maxX);
  const int step = columns.unitStep();
  const bool plain = plainTint(c);
  const TintScale k(c.colour);
  const Bitmap& bmp = c.texture->bitmap();
  const size_t stride = size_t(bmp.width()) * 4;
  Taps rows;
  rows.resize(1);
  auto tinted = [&k](const uint8_t* t, size_t n, Lanes* out) {
    for (size_t i = 0; i < n; ++i) out[i] = premultiplied(t + i * 4) * k.k;
  };
  ResampledRows<Lanes, decltype(tinted)> resampled(bmp, bounds, columns, tinted);
  const bool mask = !plain && c.texture->whiteMask();
  const float coverage = float(c.colour.a) * (1.f / 255.f);
  auto covered = [coverage](const uint8_t* t, size_t n, float* out) { scaledAlphas(t, n, coverage, out); };
  ResampledRows<float, decltype(covered)> coverages(bmp, bounds, columns, covered);
  const MaskBlend maskBlend(c.colour, c.blend);
  for (; y < y1; ++y) {
    int rx0, rx1;
    if (!q.row(y, frame.width(), m, rx0, rx1)) continue;
    rx0 = std::max(rx0, x0);
    rx1 = std::min(rx1, x1);
    // Texture rows run from the top, the quad's v from the bottom.
    rows.set(0, src.y + (1 - m.v(rx0)) * src.h - 0.5f, bounds.minY, bounds.maxY);
    const uint8_t* top = bmp.data() + size_t(rows.first[0]) * stride;
    const uint32_t wy = rows.weight[0];
    uint8_t* out = pixelAt(frame, rx0, y);
    const int n = rx1 - rx0;
    if (mask) {
      const float* above = coverages.row(rows.first[0]) + (rx0 - x0);
      const float* below = wy ? coverages.row(rows.second[0]) + (rx0 - x0) : above;
      maskBlend.row(out, above, below, float(wy) * (1.f / 256.f), n);
      continue;
    }
    if (step != 0 && wy == 0) {
      const uint8_t* texels = top + size_t(columns.first[size_t(rx0 - x0)]) * 4;
      if (plain) {
        copyRow(out, texels, step, n);
      } else {
        for (int i = 0; i < n; ++i) blendSum(out + i * 4, premultiplied(texels + step * i * 4), k, c.blend);
      }
      continue;
    }
    const Lanes* above = resampled.row(rows.first[0]) + (rx0 - x0);
    const Lanes* below = wy ? resampled.row(rows.second[0]) + (rx0 - x0) : above;
    const float fy = float(wy) * (1.f / 256.f);
    for (int i = 0; i < n; ++i) blendTinted(out + i * 4, above[i] + (below[i] - above[i]) * fy, c.blend);
  }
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
  FrameQuad q;
  q.o = view.designToView(c.corners[0]);
  q.eu = view.designToView(c.corners[1]) - q.o;
  q.ev = view.designToView(c.corners[3]) - q.o;
  q.det = q.eu.x * q.ev.y - q.eu.y * q.ev.x;
  if (std::fabs(q.det) < 1e-6f) return;

  q.minX = q.maxX = q.o.x;
  q.minY = q.maxY = q.o.y;
  for (Vec2 p : {q.o + q.eu, q.o + q.ev, q.o + q.eu + q.ev}) {
    q.minX = std::min(q.minX, p.x);
    q.maxX = std::max(q.maxX, p.x);
    q.minY = std::min(q.minY, p.y);
    q.maxY = std::max(q.maxY, p.y);
  }
  if (c.clipped) {
    // The scissor is a world rectangle; in the frame its top edge is the smaller y.
    Vec2 a = view.designToView({c.scissor.x, c.scissor.maxY()});
    Vec2 b = view.designToView({c.scissor.maxX(), c.scissor.y});
    q.minX = std::max(q.minX, a.x);
    q.maxX = std::min(q.maxX, b.x);
    q.minY = std::max(q.minY, a.y);
    q.maxY = std::min(q.maxY, b.y);
  }
  int y0 = std::max(0, int(std::floor(q.minY))), y1 = std::min(frame_.height(), int(std::ceil(q.maxY)));

  if (!c.texture) {
    drawSolid(frame_, q, y0, y1, c);
    return;
  }
  const TexelBounds bounds(c.texture->bitmap(), c.source);
  if (bounds.empty()) return;
  if (!q.unrotated() && magnified(q, c.source)) {
    drawMagnified(frame_, q, y0, y1, c, bounds);
  } else if (q.unrotated()) {
    drawUnrotated(frame_, q, y0, y1, c, bounds);
  } else {
    drawTransformed(frame_, q, y0, y1, c, bounds);
  }
}

bool OffscreenRenderer::screenshot(const std::string& path) { return frame().savePng(path); }

}  // namespace engine
