#pragma once
// An RGBA pixel buffer with the few drawing operations placeholder art needs.
#include <cstdint>
#include <vector>

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

class Canvas {
 public:
  Canvas(int width, int height, Rgba fill = {});
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  Rgba at(int x, int y) const;

  // Alpha-blends one pixel; coordinates outside the canvas are ignored.
  void blend(int x, int y, Rgba c);
  void fillRect(int x, int y, int w, int h, Rgba c);
  void verticalGradient(Rgba top, Rgba bottom);
  void fillCircle(int cx, int cy, int radius, Rgba c);
  void ring(int cx, int cy, int radius, int thickness, Rgba c);
  // Decimal digits from a built-in 5x7 font, each font pixel drawn as a scale x scale block.
  void drawNumber(int x, int y, int value, int scale, Rgba c);
  static int numberWidth(int value, int scale);

 private:
  int width_, height_;
  std::vector<std::uint8_t> pixels_;
};
