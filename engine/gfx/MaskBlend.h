#pragma once
// The off-screen renderer's blend of a white mask's coverages in the tint,
// shared by its unrotated and turned quads.
#include "engine/gfx/OffscreenRendererInternal.h"

namespace engine::offscreen {

// Pixels of the tint in coverages 0..255 (already times the tint's alpha),
// four at a time where the target has the lanes. Blended normally, each
// channel is (tint c + d (255 - c)) / 255 for the coverage rounded, in
// integers; the frame stays opaque. Added, the coverage is kept whole: added
// layers pile up, and so would their rounding.
class MaskBlend {
 public:
  MaskBlend(Rgba tint, BlendMode mode)
      : tint_(tint),
        added_(Lanes{float(tint.r), float(tint.g), float(tint.b), 255.f} * (1.f / 255.f)),
        additive_(mode == BlendMode::Additive) {}

  bool additive() const { return additive_; }

  // Each pixel's coverage between the row above and the row below, `fy` of the way down.
  void row(uint8_t* out, const float* above, const float* below, float fy, int n) const {
    if (additive_) {
      rowOf<true>(out, above, below, fy, n);
    } else {
      rowOf<false>(out, above, below, fy, n);
    }
  }

  // One pixel in its coverage, added or blended normally.
  template <bool kAdditive>
  void one(uint8_t* out, float coverage) const {
    if (kAdditive) {
      if (coverage > 0) addTinted(out, added_ * coverage);
      return;
    }
    const int c = int(coverage + 0.5f);
    if (c <= 0) return;
    const uint8_t tint[3] = {tint_.r, tint_.g, tint_.b};
    for (int i = 0; i < 3; ++i) out[i] = over(tint[i], out[i], uint32_t(c));
    out[3] = 255;
  }

#if defined(__SSE2__)
  // Four pixels in theirs.
  template <bool kAdditive>
  void four(uint8_t* out, __m128 coverage) const {
    if (kAdditive) {
      addFour(out, coverage);
      return;
    }
    const __m128i c = _mm_cvttps_epi32(_mm_add_ps(coverage, _mm_set1_ps(0.5f)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(c, _mm_setzero_si128())) == 0xFFFF) return;
    mixFour(out, c);
  }
#endif

 private:
  template <bool kAdditive>
  void rowOf(uint8_t* out, const float* above, const float* below, float fy, int n) const {
    int i = 0;
#if defined(__SSE2__)
    const __m128 weight = _mm_set1_ps(fy);
    for (; i + 4 <= n; i += 4) {
      const __m128 a = _mm_loadu_ps(above + i), b = _mm_loadu_ps(below + i);
      four<kAdditive>(out + i * 4, _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), weight)));
    }
#endif
    for (; i < n; ++i) one<kAdditive>(out + i * 4, above[i] + (below[i] - above[i]) * fy);
  }

#if defined(__SSE2__)
  // Four pixels of the tint times their coverage added, saturating: each
  // channel of the four pixels in one register, then interleaved. Alpha adds
  // nothing, the frame's being opaque already.
  void addFour(uint8_t* out, __m128 coverage) const {
    if (_mm_movemask_ps(_mm_cmpgt_ps(coverage, _mm_setzero_ps())) == 0) return;
    const __m128 half = _mm_set1_ps(0.5f);
    auto channel = [&](float tint) { return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(coverage, _mm_set1_ps(tint)), half)); };
    const __m128i rg = _mm_packs_epi32(channel(added_[0]), channel(added_[1]));
    const __m128i b0 = _mm_packs_epi32(channel(added_[2]), _mm_setzero_si128());
    // r0 b0 r1 b1 r2 b2 r3 b3 and g0 0 g1 0 g2 0 g3 0, then r g b 0 for each pixel.
    const __m128i rb = _mm_unpacklo_epi16(rg, b0), g = _mm_unpackhi_epi16(rg, b0);
    const __m128i pixels = _mm_packus_epi16(_mm_unpacklo_epi16(rb, g), _mm_unpackhi_epi16(rb, g));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_adds_epu8(pixels, d));
  }

  // Two pixels' coverages, each in four lanes, over their two pixels.
  __m128i mixTwo(__m128i coverage, __m128i d) const {
    return over(_mm_setr_epi16(tint_.r, tint_.g, tint_.b, 0, tint_.r, tint_.g, tint_.b, 0), d, coverage);
  }

  void mixFour(uint8_t* out, __m128i coverages) const {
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

}  // namespace engine::offscreen
