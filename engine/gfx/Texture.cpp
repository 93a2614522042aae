#include "engine/gfx/Texture.h"

#include <cassert>
#include <cstring>
#include <new>

namespace engine {

namespace {

// Whether every pixel of a texture still has a property once some are pasted
// over, from whether every pixel had it before; null when only a look at the
// whole texture can tell.
std::optional<bool> everyPixelAfterPaste(std::optional<bool> before, const Bitmap& pasted,
                                         bool (Bitmap::*every)() const) {
  if (!before) return std::nullopt;
  if (!(pasted.*every)()) return false;
  // The pixels that lacked it may be the ones pasted over.
  return *before ? std::optional<bool>(true) : std::nullopt;
}

}  // namespace

Texture* Texture::create(Bitmap bitmap, std::string key) {
  auto* texture = new (std::nothrow) Texture(std::move(bitmap), std::move(key));
  if (texture) texture->autorelease();
  return texture;
}

void Texture::paste(const Bitmap& pixels, int x, int y) {
  const int w = pixels.width(), h = pixels.height();
  assert(x >= 0 && y >= 0 && x + w <= width() && y + h <= height());
  const std::optional<bool> whiteMaskBefore = whiteMask_, opaqueBefore = opaque_;
  Bitmap& dst = editPixels();
  for (int row = 0; row < h; ++row)
    std::memcpy(dst.data() + (size_t(y + row) * size_t(dst.width()) + size_t(x)) * 4,
                pixels.data() + size_t(row) * size_t(w) * 4, size_t(w) * 4);
  whiteMask_ = everyPixelAfterPaste(whiteMaskBefore, pixels, &Bitmap::whiteMask);
  opaque_ = everyPixelAfterPaste(opaqueBefore, pixels, &Bitmap::opaque);
}

}  // namespace engine
