// The off-screen renderer's unrotated quads: texels at scale 1 copied or
// blended four at a time, scaled texture rows resampled once across the
// quad's columns, white masks sampled for their coverage alone.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/gfx/MaskBlend.h"
#include "engine/gfx/OffscreenRendererInternal.h"

namespace engine::offscreen {

namespace {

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

#if defined(__SSE2__)
// Straight texels over the frame, two pixels in the eight 16-bit lanes of `t`
// and `d`, each weighed by its alpha; alpha is left for the caller to make opaque.
inline __m128i overTwo(__m128i t, __m128i d) { return over(t, d, _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0xFF), 0xFF)); }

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
  for (int i = 0; i < 3; ++i) out[i] = over(texel[i], out[i], texel[3]);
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

// Texture rows resampled across an unrotated quad's columns, so that each
// pixel row only mixes the two it falls between. The last two rows asked for
// are kept: neighbouring pixel rows share them. `Texels` turns a run of
// texels into samples: tinted premultiplied colours, or a white mask's
// coverages. Only the texels the columns reach are turned: of a large
// texture mostly clipped away, a few.
template <typename Sample, typename Texels>
class ResampledRows {
 public:
  ResampledRows(const Bitmap& bmp, const Taps& columns, Texels texels)
      : bmp_(bmp),
        columns_(columns),
        texels_(texels),
        minX_(std::min(columns.first.front(), columns.first.back())),
        samples_(size_t(std::max(columns.second.front(), columns.second.back()) - minX_ + 1)) {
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
    const uint8_t* texels = bmp_.data() + (size_t(y) * size_t(bmp_.width()) + size_t(minX_)) * 4;
    texels_(texels, samples_.size(), samples_.data());
    size_t j = 0;
#if defined(__SSE2__)
    // Coverages mix four columns at a time: the same sums, in lanes.
    if constexpr (std::is_same_v<Sample, float>) {
      const int* first = columns_.first.data();
      const int* second = columns_.second.data();
      const float* s = samples_.data() - minX_;
      for (; j + 4 <= out.size(); j += 4) {
        const __m128 a = _mm_setr_ps(s[first[j]], s[first[j + 1]], s[first[j + 2]], s[first[j + 3]]);
        const __m128 b = _mm_setr_ps(s[second[j]], s[second[j + 1]], s[second[j + 2]], s[second[j + 3]]);
        _mm_storeu_ps(out.data() + j, _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), _mm_loadu_ps(fractions_.data() + j))));
      }
    }
#endif
    for (; j < out.size(); ++j) {
      const Sample a = samples_[size_t(columns_.first[j] - minX_)];
      const Sample b = samples_[size_t(columns_.second[j] - minX_)];
      out[j] = a + (b - a) * fractions_[j];
    }
  }

  const Bitmap& bmp_;
  const Taps& columns_;
  Texels texels_;
  int minX_;  // the first texel the columns reach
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

}  // namespace

// Every column samples the same texels on every row, so the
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
  // The resampled rows are set up on first use: rows copied one to one need none.
  auto tinted = [&k](const uint8_t* t, size_t n, Lanes* out) {
    for (size_t i = 0; i < n; ++i) out[i] = premultiplied(t + i * 4) * k.k;
  };
  std::optional<ResampledRows<Lanes, decltype(tinted)>> resampled;
  const bool mask = tintedMask(c);
  const float coverage = float(c.colour.a) * (1.f / 255.f);
  auto covered = [coverage](const uint8_t* t, size_t n, float* out) { scaledAlphas(t, n, coverage, out); };
  std::optional<ResampledRows<float, decltype(covered)>> coverages;
  const MaskBlend maskBlend(c.colour, c.blend);
  int lastRow = -1;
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
      if (!coverages) coverages.emplace(bmp, columns, covered);
      const float* above = coverages->row(rows.first[0]) + (rx0 - x0);
      const float* below = wy ? coverages->row(rows.second[0]) + (rx0 - x0) : above;
      maskBlend.row(out, above, below, float(wy) * (1.f / 256.f), n);
      continue;
    }
    if (step != 0 && wy == 0) {
      const uint8_t* texels = top + size_t(columns.first[size_t(rx0 - x0)]) * 4;
#if defined(__SSE2__)
      // The next pixel row most likely reads the texture row after this one
      // in the same direction: fetch it while this one is copied.
      const int next = 2 * rows.first[0] - lastRow;
      lastRow = rows.first[0];
      if (next >= bounds.minY && next <= bounds.maxY) {
        const uint8_t* ahead = texels + (ptrdiff_t(next) - rows.first[0]) * ptrdiff_t(stride);
        const uint8_t* from = step > 0 ? ahead : ahead - (n - 1) * 4;
        for (int b = 0; b < n * 4; b += 64) _mm_prefetch(reinterpret_cast<const char*>(from + b), _MM_HINT_T0);
      }
#endif
      if (plain) {
        copyRow(out, texels, step, n);
      } else {
        for (int i = 0; i < n; ++i) blendSum(out + i * 4, premultiplied(texels + step * i * 4), k, c.blend);
      }
      continue;
    }
    if (!resampled) resampled.emplace(bmp, columns, tinted);
    const Lanes* above = resampled->row(rows.first[0]) + (rx0 - x0);
    const Lanes* below = wy ? resampled->row(rows.second[0]) + (rx0 - x0) : above;
    const float fy = float(wy) * (1.f / 256.f);
    for (int i = 0; i < n; ++i) blendTinted(out + i * 4, above[i] + (below[i] - above[i]) * fy, c.blend);
  }
}

}  // namespace engine::offscreen
