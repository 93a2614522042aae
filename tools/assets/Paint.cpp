/*
 * Rasterises shapes given as signed distances and blends them onto the canvas. Every drawing
 * method ends in the first shape(), which turns distance into coverage and asks the fill for a
 * colour. Strokes and glows only wrap the distance function, and the named shapes only supply a
 * distance function and a bounding box.
 */
#include "tools/assets/Paint.h"

#include <algorithm>
#include <cmath>

namespace {

std::uint8_t clampByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

// A distance of -0.5 gives full coverage, 0 gives half and 0.5 gives none, so the edge is one
// pixel wide.
float coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

}  // namespace

// t is not limited here, but each resulting channel is clamped to 0-255.
Rgba mixed(Rgba a, Rgba b, float t) {
  auto m = [t](int x, int y) { return clampByte(x + (y - x) * t); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Channels clip one by one: 200 * 1.3 becomes 255, so strong brightening can shift the hue.
Rgba shaded(Rgba c, float factor) {
  return {clampByte(c.r * factor), clampByte(c.g * factor), clampByte(c.b * factor), c.a};
}

// Replaces the alpha and does not scale the old one.
Rgba withAlpha(Rgba c, int alpha) { return {c.r, c.g, c.b, clampByte(static_cast<float>(alpha))}; }

Rgba grey(Rgba c) {
  std::uint8_t l = clampByte(0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
  return {l, l, l, c.a};
}

// The bounds are widened to whole pixels and clipped to the canvas. Pixels outside them are not
// tested, so bounds that are too tight cut the shape.
void Paint::shape(Box bounds, const Sdf& sdf, const Fill& fill) {
  int x0 = std::max(0, static_cast<int>(std::floor(bounds.x)));
  int y0 = std::max(0, static_cast<int>(std::floor(bounds.y)));
  int x1 = std::min(canvas_.width(), static_cast<int>(std::ceil(bounds.x + bounds.w)));
  int y1 = std::min(canvas_.height(), static_cast<int>(std::ceil(bounds.y + bounds.h)));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // Distances are measured from the pixel's centre.
      float px = x + 0.5f, py = y + 0.5f;
      float cov = coverage(sdf(px, py));
      if (cov <= 0) continue;
      Rgba c = fill(px, py);
      canvas_.blend(x, y, withAlpha(c, static_cast<int>(c.a * cov)));
    }
  }
}

void Paint::shape(Box bounds, const Sdf& sdf, Rgba c) {
  shape(bounds, sdf, [c](float, float) { return c; });
}

// Inside the band both terms are negative. With width 3, a depth of 1 gives max(-1, -2) = -1,
// which is painted, and a depth of 4 gives max(-4, 1) = 1, which is not.
void Paint::stroke(Box bounds, const Sdf& sdf, float width, Rgba c) {
  shape(bounds, [&sdf, width](float x, float y) {
    float d = sdf(x, y);
    return std::max(d, -d - width);
  }, c);
}

// The mask is simply on or off, and the fill does the fading: halfway out t is 0.5, so a quarter
// of the alpha is left. The shape itself stays unpainted.
void Paint::glow(Box bounds, const Sdf& sdf, float radius, Rgba c) {
  Box grown{bounds.x - radius, bounds.y - radius, bounds.w + 2 * radius, bounds.h + 2 * radius};
  shape(grown, [&sdf, radius](float x, float y) {
    float d = sdf(x, y);
    return d > 0 && d < radius ? -1.0f : 1.0f;
  }, [&sdf, radius, c](float x, float y) {
    float t = 1 - sdf(x, y) / radius;
    return withAlpha(c, static_cast<int>(c.a * t * t));
  });
}

void Paint::roundRect(Box b, float r, Rgba c) { shape(b, roundBox(b, r), c); }

void Paint::roundRect(Box b, float r, Rgba top, Rgba bottom) { shape(b, roundBox(b, r), vertical(b, top, bottom)); }

void Paint::roundRectStroke(Box b, float r, float width, Rgba c) { stroke(b, roundBox(b, r), width, c); }

void Paint::circle(float cx, float cy, float r, Rgba c) {
  // The extra pixel on each side leaves room for the soft edge.
  shape({cx - r - 1, cy - r - 1, 2 * r + 2, 2 * r + 2}, disc(cx, cy, r), c);
}

void Paint::circle(float cx, float cy, float r, Rgba top, Rgba bottom) {
  Box b{cx - r - 1, cy - r - 1, 2 * r + 2, 2 * r + 2};
  shape(b, disc(cx, cy, r), vertical(b, top, bottom));
}

void Paint::polygon(const std::vector<Pt>& pts, Rgba c) { shape(boundsOf(pts), poly(pts), c); }

void Paint::line(Pt a, Pt b, float width, Rgba c) {
  // A margin of the full width leaves half of it beyond the stroke for the soft edge.
  shape(boundsOf({a, b}, width), segment(a, b, width / 2), c);
}

// Outside a corner the square root measures to the corner's circle; inside, the larger of qx and
// qy counts. At the centre of a 20 x 10 box with r = 3 they are -7 and -2, so the result is -2 - 3
// = -5, the distance to the nearest side.
Sdf Paint::roundBox(Box b, float r) {
  return [b, r](float x, float y) {
    float qx = std::fabs(x - b.cx()) - b.w / 2 + r;
    float qy = std::fabs(y - b.cy()) - b.h / 2 + r;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
  };
}

Sdf Paint::disc(float cx, float cy, float r) {
  return [cx, cy, r](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

// The size comes from the nearest edge and the sign from counting crossings, so the points may run
// either way round. Starting j at the last point closes the outline.
Sdf Paint::poly(std::vector<Pt> pts) {
  return [pts = std::move(pts)](float x, float y) {
    float best = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      Pt a = pts[j], b = pts[i];
      float ex = b.x - a.x, ey = b.y - a.y, wx = x - a.x, wy = y - a.y;
      // The tiny addend keeps an edge of zero length from dividing by zero.
      float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey + 1e-9f), 0.0f, 1.0f);
      best = std::min(best, std::hypot(wx - ex * t, wy - ey * t));
      // Only an edge that crosses this height gets as far as the division, so ey is not zero
      // there.
      if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * ex / ey) inside = !inside;
    }
    return inside ? -best : best;
  };
}

Sdf Paint::segment(Pt a, Pt b, float halfWidth) {
  return [a, b, halfWidth](float x, float y) {
    float ex = b.x - a.x, ey = b.y - a.y, wx = x - a.x, wy = y - a.y;
    // Clamping t to the ends gives the line round caps.
    float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey + 1e-9f), 0.0f, 1.0f);
    return std::hypot(wx - ex * t, wy - ey * t) - halfWidth;
  };
}

Fill Paint::vertical(Box b, Rgba top, Rgba bottom) {
  return [b, top, bottom](float, float y) { return mixed(top, bottom, std::clamp((y - b.y) / b.h, 0.0f, 1.0f)); };
}

// With no points the box has a negative size, and shape() then visits no pixel.
Box Paint::boundsOf(const std::vector<Pt>& pts, float margin) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (Pt p : pts) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {x0 - margin, y0 - margin, x1 - x0 + 2 * margin, y1 - y0 + 2 * margin};
}
