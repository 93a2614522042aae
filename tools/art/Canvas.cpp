#include "tools/art/Canvas.h"

#include <string>

namespace {

// Rows of the digits 0-9, five bits per row, most significant bit leftmost.
const std::uint8_t DIGITS[10][7] = {
    {14, 17, 19, 21, 25, 17, 14}, {4, 12, 4, 4, 4, 4, 14},    {14, 17, 1, 2, 4, 8, 31},
    {31, 2, 4, 2, 1, 17, 14},     {2, 6, 10, 18, 31, 2, 2},   {31, 16, 30, 1, 1, 17, 14},
    {6, 8, 16, 30, 17, 17, 14},   {31, 1, 2, 4, 8, 8, 8},     {14, 17, 17, 14, 17, 17, 14},
    {14, 17, 17, 15, 1, 2, 12}};

std::uint8_t mix(std::uint8_t dst, std::uint8_t src, unsigned alpha) {
  return static_cast<std::uint8_t>((src * alpha + dst * (255 - alpha) + 127) / 255);
}

}  // namespace

Canvas::Canvas(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4) {
  fillRect(0, 0, width, height, {fill.r, fill.g, fill.b, 255});
  for (std::size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = fill.a;
}

Rgba Canvas::at(int x, int y) const {
  const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Source over destination for straight alpha: on an opaque pixel this is the plain mix, on a
// transparent one the source colour stays as it is instead of darkening towards the
// transparent pixel's colour.
void Canvas::blend(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  // The source's and the destination's weights, both in 255 x 255ths: their sum is the
  // resulting alpha before rounding, so each channel is a true weighted mean and cannot
  // pass 255 (a bright colour over a faint copy of itself used to wrap round to a dark one).
  const unsigned overWeight = c.a * 255u, underWeight = p[3] * (255u - c.a);
  const unsigned total = overWeight + underWeight;
  if (total == 0) return;
  for (int i = 0; i < 3; ++i) {
    const unsigned src = i == 0 ? c.r : i == 1 ? c.g : c.b;
    p[i] = static_cast<std::uint8_t>((src * overWeight + p[i] * underWeight + total / 2) / total);
  }
  p[3] = static_cast<std::uint8_t>((total + 127) / 255);
}

void Canvas::fillRect(int x, int y, int w, int h, Rgba c) {
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) blend(i, j, c);
  }
}

void Canvas::verticalGradient(Rgba top, Rgba bottom) {
  for (int y = 0; y < height_; ++y) {
    unsigned t = height_ > 1 ? static_cast<unsigned>(255 * y / (height_ - 1)) : 0;
    Rgba c{mix(top.r, bottom.r, t), mix(top.g, bottom.g, t), mix(top.b, bottom.b, t), 255};
    fillRect(0, y, width_, 1, c);
  }
}

void Canvas::fillCircle(int cx, int cy, int radius, Rgba c) {
  for (int y = -radius; y <= radius; ++y) {
    for (int x = -radius; x <= radius; ++x) {
      if (x * x + y * y <= radius * radius) blend(cx + x, cy + y, c);
    }
  }
}

void Canvas::ring(int cx, int cy, int radius, int thickness, Rgba c) {
  int inner = radius - thickness;
  for (int y = -radius; y <= radius; ++y) {
    for (int x = -radius; x <= radius; ++x) {
      int d = x * x + y * y;
      if (d <= radius * radius && d > inner * inner) blend(cx + x, cy + y, c);
    }
  }
}

int Canvas::numberWidth(int value, int scale) {
  int n = static_cast<int>(std::to_string(value).size());
  return n * 6 * scale - scale;
}

void Canvas::drawNumber(int x, int y, int value, int scale, Rgba c) {
  for (char ch : std::to_string(value)) {
    const std::uint8_t* rows = DIGITS[ch - '0'];
    for (int r = 0; r < 7; ++r) {
      for (int b = 0; b < 5; ++b) {
        if (rows[r] >> (4 - b) & 1) fillRect(x + b * scale, y + r * scale, scale, scale, c);
      }
    }
    x += 6 * scale;
  }
}
