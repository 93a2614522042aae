#include "tools/assets/Hourglass.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assets/Paint.h"
#include "tools/assets/Palette.h"

using namespace palette;

namespace {

constexpr float MID = Hourglass::SIZE / 2.0f;  // the neck, and the centre the armature turns about
constexpr float REACH = 15.5f;                 // from the neck to either end of the glass
constexpr float NECK = 1.5f, BULGE = 10.3f, END = 7.6f;
constexpr float WALL = 1.0f;                   // the rim's width: the sand stays inside it
constexpr float CAP = 14.5f, POST = 12.8f;      // half the caps' width; the posts' distance from the middle
constexpr float FULL = MID - 0.62f * REACH;    // the sand's level when the upper bulb holds it all
constexpr Tone SAND = AMBER;

// Half the glass's width at height y: a round bulb either side of a narrow neck, its widest
// a little past the bulb's middle and narrower again where the caps hold it.
float halfWidth(float y, float inset = 0) {
  const float d = std::clamp(std::fabs(y - MID) / REACH, 0.0f, 1.0f);
  const float centre = 0.58f;
  const float w = d < centre ? NECK + (BULGE - NECK) * std::pow(1 - std::pow(1 - d / centre, 2.0f), 0.8f)
                             : BULGE - (BULGE - END) * std::pow((d - centre) / (1 - centre), 2.0f);
  return std::max(0.5f, w - inset);
}

std::vector<Pt> outline(float inset) {
  std::vector<Pt> right, left;
  for (float y = MID - REACH; y <= MID + REACH + 0.01f; y += 0.5f) {
    right.push_back({MID + halfWidth(y, inset), y});
    left.push_back({MID - halfWidth(y, inset), y});
  }
  right.insert(right.end(), left.rbegin(), left.rend());
  return right;
}

const Box WHOLE{0, 0, Hourglass::SIZE, Hourglass::SIZE};

// The room inside the glass between two heights.
float room(float a, float b) {
  const float step = 0.05f;
  float sum = 0;
  for (float y = std::min(a, b); y < std::max(a, b); y += step) sum += 2 * halfWidth(y + step / 2, WALL) * step;
  return sum;
}

// The height whose room towards `from` holds the amount (between `from` and `towards`).
float levelHolding(float amount, float from, float towards) {
  float near = from, far = towards;
  for (int i = 0; i < 40; ++i) {
    const float mid = (near + far) / 2;
    (room(mid, from) < amount ? near : far) = mid;
  }
  return (near + far) / 2;
}

// The sand inside clip on the far side of its surface, kept below the neck (neckSide 1) or
// above it (-1).
Sdf within(const Sdf& clip, std::function<float(float)> surface, float neckSide) {
  return [clip, surface = std::move(surface), neckSide](float x, float y) {
    return std::max({clip(x, y), surface(x) - y, neckSide * (MID - y)});
  };
}

void upperSand(Paint& p, const Sdf& inside, float amount, bool draining) {
  if (amount <= 0) return;
  const float level = levelHolding(amount, MID, MID - REACH);
  // A running glass draws a hollow in the middle of the sand.
  const float hollow = draining ? 1.2f : 0;
  const float width = halfWidth(level, WALL);
  auto surface = [=](float x) { return level + hollow * std::max(0.0f, 1 - std::fabs(x - MID) / width); };
  p.shape(WHOLE, within(inside, surface, -1), Paint::vertical({0, level, 0, MID - level}, SAND.top, SAND.bottom));
}

// The heap in the lower bulb; returns its top, where the falling sand lands.
float lowerHeap(Paint& p, const Sdf& inside, float amount) {
  const float bottom = MID + REACH;
  if (amount <= 0) return bottom;
  const float level = levelHolding(amount, bottom, MID);
  const float rise = std::min(2.0f, 0.6f * (bottom - level));
  const float width = halfWidth(level, WALL);
  auto surface = [=](float x) { return level - rise + 2 * rise * std::min(1.0f, std::fabs(x - MID) / width); };
  p.shape(WHOLE, within(inside, surface, 1), Paint::vertical({0, level - rise, 0, bottom - level + rise}, SAND.top, SAND.bottom));
  return level - rise;
}

// Grains falling through the neck; their dashes move on one place per stage. The thread keeps
// to one column of pixels (the one left of the neck's middle), so it is not blurred into the
// glass's blue.
void stream(Paint& p, float to, int stage) {
  const float x = MID - 0.5f;
  for (float y = MID + static_cast<float>(stage % 3); y < to; y += 3) {
    p.line({x, y}, {x, std::min(y + 1.0f, to)}, 1.0f, SAND.top);
  }
}

// A gleam along the left wall of the upper bulb; `turned` gives its half-turned copy in the
// lower bulb. One shape, so the joints of its pieces do not show.
void gleam(Paint& p, bool turned) {
  std::vector<Pt> along;
  for (float y = MID - REACH + 3.5f; y <= MID - 6; y += 1) {
    const Pt at{MID - halfWidth(y, 3.2f), y};
    along.push_back(turned ? Pt{2 * MID - at.x, 2 * MID - at.y} : at);
  }
  std::vector<Sdf> pieces;
  for (std::size_t i = 1; i < along.size(); ++i) pieces.push_back(Paint::segment(along[i - 1], along[i], 0.75f));
  p.shape(WHOLE, [pieces](float x, float y) {
    float d = 1e9f;
    for (const Sdf& piece : pieces) d = std::min(d, piece(x, y));
    return d;
  }, withAlpha(WHITE, 150));
}

// Shaded like a short gold drum, the same seen from either end.
void cap(Paint& p, float top) {
  const Box b{MID - CAP, top, 2 * CAP, 6};
  p.roundRect({b.x - 1, b.y - 1, b.w + 2, b.h + 2}, 3, withAlpha(INK, 230));
  p.shape(b, Paint::roundBox(b, 2), [](float x, float) { return mixed(GOLD, GOLD_DARK, std::pow(std::fabs(x - MID) / CAP, 1.5f)); });
}

}  // namespace

Canvas Hourglass::glass() {
  Canvas canvas(SIZE, SIZE, CLEAR);
  Paint p(canvas);
  // A shade between the posts keeps the glass apart from whatever lies under the clock.
  p.roundRect({MID - POST, 4, 2 * POST, SIZE - 8.0f}, 2, withAlpha(INK, 140));
  const Sdf shape = Paint::poly(outline(0));
  p.shape(WHOLE, [&shape](float x, float y) { return shape(x, y) - 1.3f; }, withAlpha(INK, 230));
  p.shape(WHOLE, shape, [](float x, float) { return withAlpha(mixed(NIGHT_TOP, NIGHT_BOTTOM, std::fabs(x - MID) / BULGE), 220); });
  return canvas;
}

Canvas Hourglass::sand(int stage) {
  Canvas canvas(SIZE, SIZE, CLEAR);
  Paint p(canvas);
  const Sdf inside = Paint::poly(outline(WALL));
  const float all = room(FULL, MID);
  const float fallen = all * static_cast<float>(stage) / SAND_STAGES;
  const bool running = stage > 0 && stage < SAND_STAGES;
  upperSand(p, inside, all - fallen, running);
  const float heapTop = lowerHeap(p, inside, fallen);
  if (running) stream(p, heapTop, stage);
  return canvas;
}

Canvas Hourglass::frame() {
  Canvas canvas(SIZE, SIZE, CLEAR);
  Paint p(canvas);
  p.stroke(WHOLE, Paint::poly(outline(0)), WALL, withAlpha(PARCHMENT, 150));
  gleam(p, false);
  gleam(p, true);
  for (float x : {MID - POST, MID + POST}) {
    p.line({x, 5}, {x, SIZE - 5.0f}, 3.4f, withAlpha(INK, 230));
    p.line({x, 5}, {x, SIZE - 5.0f}, 1.8f, GOLD);
  }
  cap(p, 1);
  cap(p, SIZE - 7.0f);
  return canvas;
}
