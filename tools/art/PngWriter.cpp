/*
 * Turns a canvas into PNG bytes held in a string. libpng gets no file: each chunk it produces goes
 * through append to the string registered as its I/O pointer. An error inside libpng jumps back to
 * the setjmp point in encode, which frees the write struct and then throws std::runtime_error.
 */
#include "tools/art/PngWriter.h"

#include <png.h>

#include <stdexcept>

namespace {

void append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void noFlush(png_structp) {}

}  // namespace

std::string PngWriter::encode(const Canvas& canvas) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("png: out of memory");
  }
  std::string out;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("png: encoding failed");
  }
  png_set_write_fn(png, &out, append, noFlush);
  png_set_compression_level(png, ZLIB_LEVEL);
  png_set_IHDR(png, info, canvas.width(), canvas.height(), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const auto& px = canvas.pixels();
  for (int y = 0; y < canvas.height(); ++y) {
    // Rows are packed without padding, four bytes a pixel, so row y starts at y * width * 4.
    png_write_row(png, const_cast<png_bytep>(&px[static_cast<std::size_t>(y) * canvas.width() * 4]));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}
