// picture-diff BEFORE AFTER [TOLERANCE]: every PNG under BEFORE against the picture of the same
// relative path under AFTER. Prints, per picture that differs, the largest channel difference
// and the share of pixels that differ, then the largest difference overall. Exits 1 when a
// picture is missing, changes size or differs by more than TOLERANCE (default 0) in a channel.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/gfx/Bitmap.h"

namespace fs = std::filesystem;

namespace {

struct Difference {
  int largest = 0;
  long pixels = 0;
};

Difference compare(const engine::Bitmap& a, const engine::Bitmap& b) {
  Difference d;
  const size_t n = size_t(a.width()) * size_t(a.height());
  for (size_t i = 0; i < n; ++i) {
    int pixel = 0;
    for (int c = 0; c < 4; ++c) pixel = std::max(pixel, std::abs(int(a.data()[i * 4 + c]) - int(b.data()[i * 4 + c])));
    if (pixel > 0) ++d.pixels;
    d.largest = std::max(d.largest, pixel);
  }
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s BEFORE AFTER [TOLERANCE]\n", argv[0]);
    return 2;
  }
  const fs::path before = argv[1], after = argv[2];
  std::error_code error;
  if (!fs::is_directory(before, error) || !fs::is_directory(after, error)) {
    std::fprintf(stderr, "%s: BEFORE and AFTER must be folders of pictures\n", argv[0]);
    return 2;
  }
  const int tolerance = argc > 3 ? std::atoi(argv[3]) : 0;
  int pictures = 0, failures = 0, largest = 0;
  for (const auto& entry : fs::recursive_directory_iterator(before)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
    const fs::path relative = fs::relative(entry.path(), before);
    ++pictures;
    auto a = engine::Bitmap::fromFile(entry.path().string());
    auto b = engine::Bitmap::fromFile((after / relative).string());
    if (!a || !b || a->width() != b->width() || a->height() != b->height()) {
      std::printf("%s: missing or resized\n", relative.c_str());
      ++failures;
      continue;
    }
    const Difference d = compare(*a, *b);
    largest = std::max(largest, d.largest);
    if (d.largest == 0) continue;
    std::printf("%s: largest %d, %.3f %% of pixels\n", relative.c_str(), d.largest,
                100.0 * double(d.pixels) / (double(a->width()) * a->height()));
    if (d.largest > tolerance) ++failures;
  }
  std::printf("%d pictures, largest difference %d, %d over %d\n", pictures, largest, failures, tolerance);
  return failures ? 1 : 0;
}
