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
  // For pixels that grow after upload (a glyph atlas): drops the uploaded
  // copy, so the backend uploads the texture again when it next draws it.
  Bitmap& editPixels() {
    backendData_.reset();
    whiteMask_.reset();
    opaque_.reset();
    return bitmap_;
  }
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
