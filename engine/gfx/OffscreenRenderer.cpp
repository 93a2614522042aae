#include "engine/gfx/OffscreenRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/gfx/OffscreenRendererInternal.h"
#include "engine/gfx/RasterBands.h"

namespace engine {

namespace offscreen {

namespace {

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

// Whether the command copies opaque texels one to one onto every pixel of a
// width x height frame, so that nothing of what was there before shows.
bool hidesFrame(const DrawCommand& c, const View& view, int width, int height) {
  if (!c.texture || !c.texture->opaque() || !plainTint(c) || c.clipped) return false;
  const Vec2 bottomLeft = view.designToView(c.corners[0]), topRight = view.designToView(c.corners[2]);
  const Vec2 bottomRight = view.designToView(c.corners[1]), topLeft = view.designToView(c.corners[3]);
  const bool upright = bottomLeft.x == topLeft.x && bottomRight.x == topRight.x && bottomLeft.y == bottomRight.y &&
                       topLeft.y == topRight.y;
  const bool oneToOne = topRight.x - bottomLeft.x == c.source.w && bottomLeft.y - topRight.y == c.source.h;
  auto whole = [](float v) { return v == std::floor(v); };
  const bool aligned = whole(bottomLeft.x) && whole(topRight.y) && whole(c.source.x) && whole(c.source.y);
  const bool covers = bottomLeft.x <= 0 && topRight.x >= float(width) && topRight.y <= 0 && bottomLeft.y >= float(height);
  const bool inside = c.source.x >= 0 && c.source.y >= 0 && c.source.maxX() <= float(c.texture->width()) &&
                      c.source.maxY() <= float(c.texture->height());
  return upright && oneToOne && aligned && covers && inside;
}

}  // namespace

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

}  // namespace offscreen

using namespace offscreen;

void OffscreenRenderer::render(const DrawList& list, const View& view) {
  list_ = list;
  view_ = view;
  dirty_ = true;
}

const Bitmap& OffscreenRenderer::frame() {
  if (dirty_) rasterise();
  return frame_;
}

namespace offscreen {

namespace {

// Rows of a band: enough bands for the threads to even out their costs, few
// enough that each band's share of a quad is worth its setting up.
constexpr int kBandRows = 48;
// Frames of fewer pixels are drawn on the calling thread alone.
constexpr int kBandedPixels = 256 * 256;

enum class QuadPath { Solid, TurnedMask, Magnified, Unrotated, Transformed };

// A command in frame pixels with the rows it covers and the way it is drawn,
// worked out once for every band.
struct PreparedQuad {
  const DrawCommand* command;
  FrameQuad quad;
  TexelBounds bounds;
  int y0, y1;
  QuadPath path;
  std::shared_ptr<const TexelCells> cells;  // for the turned paths, see makeCells
};

std::optional<PreparedQuad> prepare(const DrawCommand& c, const View& view, const Bitmap& frame) {
  if (c.colour.a == 0) return std::nullopt;
  FrameQuad q;
  q.o = view.designToView(c.corners[0]);
  q.eu = view.designToView(c.corners[1]) - q.o;
  q.ev = view.designToView(c.corners[3]) - q.o;
  q.det = q.eu.x * q.ev.y - q.eu.y * q.ev.x;
  if (std::fabs(q.det) < 1e-6f) return std::nullopt;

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
  const int y0 = std::max(0, int(std::floor(q.minY))), y1 = std::min(frame.height(), int(std::ceil(q.maxY)));
  if (y0 >= y1) return std::nullopt;
  if (!c.texture) return PreparedQuad{&c, q, {}, y0, y1, QuadPath::Solid, nullptr};
  const TexelBounds bounds(c.texture->bitmap(), c.source);
  if (bounds.empty()) return std::nullopt;
  // The texture's flags are worked out here, once, for the bands to read.
  c.texture->whiteMask();
  // The turned mask and magnified paths prepare every source texel first, here, which pays only
  // when the texels are no more than the pixels drawn: a large texture mostly clipped away goes
  // pixel by pixel.
  const double texels = double(bounds.maxX - bounds.minX + 1) * double(bounds.maxY - bounds.minY + 1);
  const double pixels = double(std::max(0.f, std::min(q.maxX, float(frame.width())) - std::max(q.minX, 0.f))) *
                        double(y1 - y0);
  const bool prepared = texels <= pixels;
  if (!q.unrotated() && prepared && tintedMask(c) && turnedMaskFits(bounds, c.source)) {
    return PreparedQuad{&c, q, bounds, y0, y1, QuadPath::TurnedMask, nullptr};
  }
  if (!q.unrotated() && prepared && magnified(q, c.source)) {
    return PreparedQuad{&c, q, bounds, y0, y1, QuadPath::Magnified, nullptr};
  }
  return PreparedQuad{&c, q, bounds, y0, y1, q.unrotated() ? QuadPath::Unrotated : QuadPath::Transformed, nullptr};
}

// The turned paths' cells, made once for all the bands that draw the quad.
void makeCells(PreparedQuad& p) {
  if (p.path == QuadPath::TurnedMask) p.cells = maskCells(*p.command, p.bounds);
  if (p.path == QuadPath::Magnified) p.cells = tintedCells(*p.command, p.bounds);
}

// The quad's rows within [top, bottom). Each band works on its own copy of the
// quad, which keeps what it learns of its rows.
void drawRows(Bitmap& frame, const PreparedQuad& p, int top, int bottom) {
  const int y0 = std::max(p.y0, top), y1 = std::min(p.y1, bottom);
  if (y0 >= y1) return;
  const FrameQuad q = p.quad;
  const DrawCommand& c = *p.command;
  switch (p.path) {
    case QuadPath::Solid: return drawSolid(frame, q, y0, y1, c);
    case QuadPath::TurnedMask: return drawTurnedMask(frame, q, y0, y1, c, p.bounds, *p.cells);
    case QuadPath::Magnified: return drawMagnified(frame, q, y0, y1, c, p.bounds, *p.cells);
    case QuadPath::Unrotated: return drawUnrotated(frame, q, y0, y1, c, p.bounds);
    case QuadPath::Transformed: return drawTransformed(frame, q, y0, y1, c, p.bounds);
  }
}

void fillRows(Bitmap& frame, Rgba colour, int top, int bottom) {
  const uint8_t pixel[4] = {colour.r, colour.g, colour.b, colour.a};
  uint8_t* out = pixelAt(frame, 0, top);
  const size_t count = size_t(bottom - top) * size_t(frame.width());
  for (size_t i = 0; i < count; ++i) std::memcpy(out + i * 4, pixel, 4);
}

}  // namespace

}  // namespace offscreen

OffscreenRenderer::OffscreenRenderer(Rgb clear, int workers)
    : clear_(clear), workers_(workers < 0 ? RasterBands::workersFor(RasterBands::usableCores()) : workers) {}

OffscreenRenderer::~OffscreenRenderer() = default;

void OffscreenRenderer::rasterise() {
  dirty_ = false;
  Size2 size = view_.frameSize();
  int w = std::max(1, int(std::lround(size.w))), h = std::max(1, int(std::lround(size.h)));
  if (frame_.width() != w || frame_.height() != h) frame_ = Bitmap(w, h);
  // An opaque backdrop over the whole frame leaves nothing of the clear.
  const bool clear = list_.commands().empty() || !hidesFrame(list_.commands().front(), view_, w, h);
  std::vector<PreparedQuad> quads;
  quads.reserve(list_.commands().size());
  for (const DrawCommand& c : list_.commands()) {
    if (std::optional<PreparedQuad> p = prepare(c, view_, frame_)) quads.push_back(*p);
  }
  auto drawBand = [&](int top, int bottom) {
    if (clear) fillRows(frame_, Rgba(clear_, 255), top, bottom);
    for (const PreparedQuad& p : quads) drawRows(frame_, p, top, bottom);
  };
  if (workers_ == 0 || w * h < kBandedPixels) {
    for (PreparedQuad& p : quads) makeCells(p);
    drawBand(0, h);
    return;
  }
  if (!bands_) bands_ = std::make_unique<RasterBands>(workers_);
  // The cells first, shared out in as many runs of quads as there are bands.
  const int bands = (h + kBandRows - 1) / kBandRows;
  const size_t perBand = (quads.size() + size_t(bands) - 1) / size_t(bands);
  bands_->run(bands, [&](int band) {
    for (size_t i = size_t(band) * perBand; i < std::min(quads.size(), size_t(band + 1) * perBand); ++i) makeCells(quads[i]);
  });
  bands_->run(bands, [&](int band) { drawBand(band * kBandRows, std::min(h, (band + 1) * kBandRows)); });
}

bool OffscreenRenderer::screenshot(const std::string& path) { return frame().savePng(path); }

}  // namespace engine
