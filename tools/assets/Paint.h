#pragma once
// Anti-aliased shapes on a canvas. Every shape is a signed distance function (negative
// inside) whose one-pixel edge is blended by coverage, and every fill is a function of the
// pixel position, so gradients, rims and glows share one path.
#include <functional>
#include <vector>

#include "tools/art/Canvas.h"

struct Pt {
  float x = 0, y = 0;
};

struct Box {
  float x = 0, y = 0, w = 0, h = 0;
  Box inset(float d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
  Box moved(float dx, float dy) const { return {x + dx, y + dy, w, h}; }
  float cx() const { return x + w / 2; }
  float cy() const { return y + h / 2; }
};

using Sdf = std::function<float(float x, float y)>;
using Fill = std::function<Rgba(float x, float y)>;

class Paint {
 public:
  explicit Paint(Canvas& canvas) : canvas_(canvas) {}
  Canvas& canvas() { return canvas_; }

  // Blends fill over every pixel of bounds by the shape's coverage.
  void shape(Box bounds, const Sdf& sdf, const Fill& fill);
  void shape(Box bounds, const Sdf& sdf, Rgba c);
  // The band of the given width just inside the shape's edge.
  void stroke(Box bounds, const Sdf& sdf, float width, Rgba c);
  // A soft halo outside the shape, fading out over radius.
  void glow(Box bounds, const Sdf& sdf, float radius, Rgba c);

  void roundRect(Box b, float r, Rgba c);
  void roundRect(Box b, float r, Rgba top, Rgba bottom);
  void roundRectStroke(Box b, float r, float width, Rgba c);
  void circle(float cx, float cy, float r, Rgba c);
  void circle(float cx, float cy, float r, Rgba top, Rgba bottom);
  void polygon(const std::vector<Pt>& pts, Rgba c);
  void line(Pt a, Pt b, float width, Rgba c);

  static Sdf roundBox(Box b, float r);
  static Sdf disc(float cx, float cy, float r);
  static Sdf poly(std::vector<Pt> pts);
  static Sdf segment(Pt a, Pt b, float halfWidth);
  static Fill vertical(Box b, Rgba top, Rgba bottom);
  static Box boundsOf(const std::vector<Pt>& pts, float margin = 2);

 private:
  Canvas& canvas_;
};

// Colour arithmetic shared by every picture.
Rgba mixed(Rgba a, Rgba b, float t);
Rgba shaded(Rgba c, float factor);
Rgba withAlpha(Rgba c, int alpha);
Rgba grey(Rgba c);
