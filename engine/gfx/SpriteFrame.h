/*
 * Ties a rectangle and a name to a texture, which the frame holds by reference count while it
 * lives. init() returns false for a null texture, and with no setters a frame keeps naming the
 * same part.
 */
#pragma once
// A named rectangle of a texture (pixels, origin top-left).
#include <string>

#include "engine/base/RcPtr.h"
#include "engine/base/Rect2.h"
#include "engine/base/RefCounted.h"
#include "engine/gfx/Texture.h"

namespace engine {

class SpriteFrame : public RefCounted {
 public:
  static SpriteFrame* create(Texture* texture, Rect2 rect, std::string name = "");
  SpriteFrame(Texture* texture, Rect2 rect, std::string name)
      : texture_(texture), rect_(rect), name_(std::move(name)) {}
  bool init() { return texture_ != nullptr; }

  Texture* texture() const { return texture_.get(); }
  Rect2 rect() const { return rect_; }
  const std::string& name() const { return name_; }

 private:
  RcPtr<Texture> texture_;
  Rect2 rect_;
  std::string name_;
};

}  // namespace engine
