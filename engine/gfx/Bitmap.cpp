/*
 * Moves pixels between PNG data and one tightly packed buffer through libpng's simplified API. The
 * file functions only add reading or writing around the in-memory ones. Pixel (x, y) starts at
 * byte (y * width + x) * 4, a layout that the accessors, the scans and the libpng calls share.
 */
#include "engine/gfx/Bitmap.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

Bitmap::Bitmap(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height) * 4) {
  this->fill(fill);
}

std::unique_ptr<Bitmap> Bitmap::fromBytes(const void* data, size_t size) {
  if (!data || size < 8) return nullptr;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return nullptr;
  // Only the header has been read so far, and the check comes before the buffer is allocated. At
  // the limit that buffer is 8192 * 8192 * 4 bytes, or 256 MiB.
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    return nullptr;
  }
  image.format = PNG_FORMAT_RGBA;
  auto bitmap = std::make_unique<Bitmap>(int(image.width), int(image.height));
  // A row stride of 0 means rows packed without padding, as the buffer holds them.
  if (!png_image_finish_read(&image, nullptr, bitmap->data(), 0, nullptr)) {
    png_image_free(&image);
    return nullptr;
  }
  return bitmap;
}

std::unique_ptr<Bitmap> Bitmap::fromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return fromBytes(bytes.data(), bytes.size());
}

std::vector<uint8_t> Bitmap::toPng() const {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width_);
  image.height = png_uint_32(height_);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer this call only reports the size needed; the second one writes and sets size to
  // the bytes used, hence the resize.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, data(), 0, nullptr)) return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

bool Bitmap::savePng(const std::string& path) const {
  std::vector<uint8_t> png = toPng();
  // No file is created or emptied when encoding fails.
  if (png.empty()) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  return bool(out);
}

Rgba Bitmap::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Bitmap::setPixel(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

void Bitmap::fill(Rgba c) {
  if (pixels_.empty()) return;
  const uint8_t pixel[4] = {c.r, c.g, c.b, c.a};
  std::memcpy(pixels_.data(), pixel, 4);
  // Each copy doubles the filled part.
  for (size_t filled = 4; filled < pixels_.size(); filled *= 2) {
    // A copy never exceeds the part already filled, so the ranges cannot overlap; 12 bytes take a
    // copy of 4 and then one cut from 8 to 4.
    std::memcpy(pixels_.data() + filled, pixels_.data(), std::min(filled, pixels_.size() - filled));
  }
}

bool Bitmap::whiteMask() const {
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    // The AND is 255 only when the three colour channels are.
    if (pixels_[i + 3] != 0 && (pixels_[i] & pixels_[i + 1] & pixels_[i + 2]) != 255) return false;
  }
  return true;
}

bool Bitmap::opaque() const {
  for (size_t i = 3; i < pixels_.size(); i += 4) {
    if (pixels_[i] != 255) return false;
  }
  return true;
}

}  // namespace engine
