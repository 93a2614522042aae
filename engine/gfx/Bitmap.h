#pragma once
// Decoded pixels in memory: 8-bit RGBA, straight alpha, rows from the top.
// Decoding is apart from any upload, so images load headless too.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Rgba.h"

namespace engine {

class Bitmap {
 public:
  // Larger sides are refused: a hostile header must not make us allocate gigabytes.
  static constexpr uint32_t kMaxSide = 8192;

  Bitmap(int width, int height, Rgba fill = {0, 0, 0, 0});

  // A PNG from untrusted bytes; null when the bytes are not a readable PNG.
  static std::unique_ptr<Bitmap> fromBytes(const void* data, size_t size);
  static std::unique_ptr<Bitmap> fromFile(const std::string& path);

  // Encodes as PNG; empty on failure.
  std::vector<uint8_t> toPng() const;
  bool savePng(const std::string& path) const;

  int width() const { return width_; }
  int height() const { return height_; }
  Rgba pixel(int x, int y) const;
  void setPixel(int x, int y, Rgba c);
  void fill(Rgba c);
  // Every pixel that is not fully transparent is white: a mask that takes
  // its colour from the tint, as glows and particles do.
  bool whiteMask() const;
  // Every pixel fully opaque.
  bool opaque() const;
  const uint8_t* data() const { return pixels_.data(); }
  uint8_t* data() { return pixels_.data(); }

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
};

}  // namespace engine
