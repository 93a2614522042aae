#pragma once
// What the off-screen renderer's files share: a quad in frame pixels and its
// rows, texels as four float lanes, the tint and the blends of tinted
// premultiplied colours, and each kind of quad's drawing. The frame is
// cleared opaque and every blend keeps it so.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/gfx/Bitmap.h"
#include "engine/gfx/DrawCommand.h"

namespace engine::offscreen {

// The source rectangle's texels that taps may reach: neighbouring frames of
// a sheet never bleed in.
struct TexelBounds {
  TexelBounds() = default;
  TexelBounds(const Bitmap& bmp, const Rect2& src)
      : minX(std::max(0, int(src.x))),
        minY(std::max(0, int(src.y))),
        maxX(std::min(bmp.width(), int(std::ceil(src.maxX()))) - 1),
        maxY(std::min(bmp.height(), int(std::ceil(src.maxY()))) - 1) {}
  bool empty() const { return maxX < minX || maxY < minY; }
  int minX = 0, minY = 0, maxX = -1, maxY = -1;
};

// Narrows [lo, hi) to the x where base + slope * x lies in [0, 1).
inline void narrow(float base, float slope, float& lo, float& hi) {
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

// A quad in frame pixels: p = o + u * eu + v * ev, with (u, v) = (0, 0) at
// the bottom-left corner and v growing upwards, and its clipped bounds.
// v in 16.16 fixed point, rounded half away from zero as std::llround does.
inline int64_t roundedFixed(float v) {
  const double scaled = double(v) * 65536.0;
  return int64_t(scaled >= 0 ? scaled + 0.5 : scaled - 0.5);
}

// The smallest integer not below v, kept within [lo, hi]; cheaper than
// std::ceil where the target has no rounding instruction.
inline int ceilWithin(float v, int lo, int hi) {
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
inline bool plainTint(const DrawCommand& c) { return c.colour == Rgba(255, 255, 255, 255) && c.blend == BlendMode::Normal; }

// A white texture in any other tint: only its coverage need be sampled.
inline bool tintedMask(const DrawCommand& c) { return !plainTint(c) && c.texture->whiteMask(); }

inline uint8_t* pixelAt(Bitmap& frame, int x, int y) {
  return frame.data() + (size_t(y) * size_t(frame.width()) + size_t(x)) * 4;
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

// A colour over the opaque frame in integers: each channel
// (c w + d (255 - w)) / 255 rounded for a weight w of 0..255.
inline uint8_t over(uint32_t c, uint32_t d, uint32_t w) {
  const uint32_t sum = c * w + d * (255 - w) + 128;
  return uint8_t((sum + (sum >> 8)) >> 8);
}

#if defined(__SSE2__)
// The same for the eight 16-bit lanes of `c`, `d` and `w`.
inline __m128i over(__m128i c, __m128i d, __m128i w) {
  const __m128i sum = _mm_add_epi16(
      _mm_add_epi16(_mm_mullo_epi16(c, w), _mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), w))),
      _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_epi16(sum, 8)), 8);
}
#endif

// Each kind of quad over rows [y0, y1) of the frame.
void drawSolid(Bitmap& frame, const FrameQuad& q, int y0, int y1, const DrawCommand& c);
// Unrotated, whatever the scale: column taps worked out once.
void drawUnrotated(Bitmap& frame, const FrameQuad& q, int y0, int y1, const DrawCommand& c,
                   const TexelBounds& bounds);
// Texels at least twice as large as pixels in every direction.
bool magnified(const FrameQuad& q, const Rect2& src);
// A turned quad's texels made into cell surfaces once, on the calling thread,
// for every band that draws its rows: a white mask's coverages or, for the
// others, tinted texels. Worth it while they are no more than the pixels
// drawn; `turnedMaskFits` says whether a mask's cells can be indexed at all.
class TexelCells;
bool turnedMaskFits(const TexelBounds& bounds, const Rect2& src);
std::shared_ptr<const TexelCells> maskCells(const DrawCommand& c, const TexelBounds& bounds);
std::shared_ptr<const TexelCells> tintedCells(const DrawCommand& c, const TexelBounds& bounds);
// Turned and magnified: texel cells as bilinear surfaces.
void drawMagnified(Bitmap& frame, const FrameQuad& q, int y0, int y1, const DrawCommand& c,
                   const TexelBounds& bounds, const TexelCells& cells);
// A turned white mask in its tint.
void drawTurnedMask(Bitmap& frame, const FrameQuad& q, int y0, int y1, const DrawCommand& c,
                    const TexelBounds& bounds, const TexelCells& cells);
// Turned or sheared at any other scale: a bilinear fetch per pixel.
void drawTransformed(Bitmap& frame, const FrameQuad& q, int y0, int y1, const DrawCommand& c,
                     const TexelBounds& bounds);

}  // namespace engine::offscreen
