#pragma once
// An image ready to draw: the decoded pixels plus a slot where a backend keeps
// its uploaded copy. Headless backends read the pixels directly.
#include <memory>
#include <optional>
#include <string>

#include "engine/base/RefCounted.h"
#include "engine/base/Size2.h"
#include "engine/gfx/Bitmap.h"

namespace engine {

class Texture : public RefCounted {
 public:
  // Auto-released.
  static Texture* create(Bitmap bitmap, std::string key = "");

  const Bitmap& bitmap() const { return bitmap_; }
  // For pixels edited after upload: drops the uploaded copy, so the backend
  // uploads the texture again when it next draws it, and what was worked out
  // from the pixels.
  Bitmap& editPixels() {
    backendData_.reset();
    whiteMask_.reset();
    opaque_.reset();
    return bitmap_;
  }
  // Edits the pixels by copying others in, top-left at (x, y), where they fit
  // whole (a glyph joining an atlas page). Whether the texture is a white mask
  // or opaque stays known where the copied pixels alone tell it, so growing a
  // page does not mean looking at all of it again.
  void paste(const Bitmap& pixels, int x, int y);
  // The bitmap's whiteMask(), worked out once.
  bool whiteMask() const {
    if (!whiteMask_) whiteMask_ = bitmap_.whiteMask();
    return *whiteMask_;
  }
  // The bitmap's opaque(), worked out once.
  bool opaque() const {
    if (!opaque_) opaque_ = bitmap_.opaque();
    return *opaque_;
  }
  int width() const { return bitmap_.width(); }
  int height() const { return bitmap_.height(); }
  Size2 size() const { return {float(width()), float(height())}; }
  const std::string& key() const { return key_; }

  // Backend-owned data (an uploaded texture), released with the texture.
  const std::shared_ptr<void>& backendData() const { return backendData_; }
  void setBackendData(std::shared_ptr<void> data) { backendData_ = std::move(data); }

 private:
  Texture(Bitmap bitmap, std::string key) : bitmap_(std::move(bitmap)), key_(std::move(key)) {}

  Bitmap bitmap_;
  std::string key_;
  std::shared_ptr<void> backendData_;
  mutable std::optional<bool> whiteMask_;
  mutable std::optional<bool> opaque_;
};

}  // namespace engine
