/*
 * Resizes by averaging the source area under each target pixel, and pastes canvases by blending
 * pixel by pixel.
 */
#include "tools/assets/Resample.h"

#include <algorithm>
#include <cmath>

Canvas Resample::area(const Canvas& src, int sx, int sy, int sw, int sh, int w, int h) {
  Canvas out(w, h, {0, 0, 0, 0});
  // Source pixels per target pixel: 100 columns into 40 give 2.5, so target column 1 covers 2.5 to
  // 5 and takes half of column 2 and all of 3 and 4.
  double fx = static_cast<double>(sw) / w, fy = static_cast<double>(sh) / h;
  for (int y = 0; y < h; ++y) {
    double y0 = sy + y * fy, y1 = y0 + fy;
    for (int x = 0; x < w; ++x) {
      double x0 = sx + x * fx, x1 = x0 + fx;
      double r = 0, g = 0, b = 0, a = 0, weight = 0;
      for (int j = static_cast<int>(std::floor(y0)); j < static_cast<int>(std::ceil(y1)); ++j) {
        double wy = std::min<double>(j + 1, y1) - std::max<double>(j, y0);
        for (int i = static_cast<int>(std::floor(x0)); i < static_cast<int>(std::ceil(x1)); ++i) {
          double wx = std::min<double>(i + 1, x1) - std::max<double>(i, x0);
          double wgt = wx * wy;
          // Clamped, so a rectangle past the edge repeats the border pixels.
          Rgba c = src.at(std::clamp(i, 0, src.width() - 1), std::clamp(j, 0, src.height() - 1));
          double wa = wgt * c.a;
          r += c.r * wa;
          g += c.g * wa;
          b += c.b * wa;
          a += wa;
          weight += wgt;
        }
      }
      // Leaves the pixel clear and keeps r / a from dividing by zero.
      if (a <= 0) continue;
      auto byte = [](double v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0) + 0.5); };
      // Colour divides by the alpha sum, alpha by the area: half opaque red and half clear gives
      // full red at alpha 128.
      out.blend(x, y, {byte(r / a), byte(g / a), byte(b / a), byte(a / weight)});
    }
  }
  return out;
}

void Resample::paste(Canvas& dst, const Canvas& src, int x, int y) {
  for (int j = 0; j < src.height(); ++j) {
    for (int i = 0; i < src.width(); ++i) dst.blend(x + i, y + j, src.at(i, j));
  }
}
