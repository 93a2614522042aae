/*
 * Lays named pictures out in rows on one clear texture and records where each one landed. The
 * constructor does the work in a fixed order: sort, choose a width, place, paste. The canvases are
 * borrowed, so they must stay alive until it returns.
 */
#include "tools/assets/SpriteSheet.h"

#include <algorithm>

#include "tools/assets/Resample.h"

namespace {

using Input = std::vector<std::pair<std::string, const Canvas*>>;

// Doubles a power of two until its square holds the padded area: ten 96 x 96 frames need 100000
// px, so 256 is too small and 512 is chosen.
int widthFor(const Input& frames) {
  int widest = 0;
  long area = 0;
  for (const auto& f : frames) {
    int w = f.second->width() + 2 * SpriteSheet::PADDING;
    widest = std::max(widest, w);
    area += static_cast<long>(w) * (f.second->height() + 2 * SpriteSheet::PADDING);
  }
  int w = 64;
  while (w < SpriteSheet::MAX_WIDTH && static_cast<long>(w) * w < area) w *= 2;
  return std::max(w, widest);
}

}  // namespace

SpriteSheet::SpriteSheet(std::string textureName, Input frames)
    : textureName_(std::move(textureName)), texture_(1, 1, {0, 0, 0, 0}) {
  std::sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) {
    if (a.second->height() != b.second->height()) return a.second->height() > b.second->height();
    return a.first < b.first;
  });
  int width = widthFor(frames);
  int x = 0, y = 0, rowHeight = 0;
  for (const auto& [name, canvas] : frames) {
    int w = canvas->width() + 2 * PADDING, h = canvas->height() + 2 * PADDING;
    // The width is at least the widest padded frame, so a frame fits once it wraps.
    if (x + w > width) {
      x = 0;
      y += rowHeight;
      rowHeight = 0;
    }
    frames_.push_back({name, x + PADDING, y + PADDING, canvas->width(), canvas->height()});
    x += w;
    rowHeight = std::max(rowHeight, h);
  }
  texture_ = Canvas(width, y + rowHeight, {0, 0, 0, 0});
  for (std::size_t i = 0; i < frames_.size(); ++i) Resample::paste(texture_, *frames[i].second, frames_[i].x, frames_[i].y);
}

engine::Variant SpriteSheet::plist() const {
  engine::Variant::Map frames;
  for (const auto& f : frames_) {
    frames[f.name] = engine::Variant::Map{{"x", f.x}, {"y", f.y}, {"w", f.w}, {"h", f.h}};
  }
  return engine::Variant::Map{{"texture", textureName_}, {"frames", std::move(frames)}};
}
