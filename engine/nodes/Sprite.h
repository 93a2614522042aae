#pragma once
// A textured rectangle: a region of a texture, its content size the
// region's size. Without a texture but with a region it is a solid-colour
// rectangle drawn in its colour. Files and sheet frames are separate
// namespaces; an unknown name logs and answers null.
#include <string>

#include "engine/base/RcPtr.h"
#include "engine/gfx/Texture.h"
#include "engine/nodes/Node.h"

namespace engine {

class SpriteFrame;

class Sprite : public Node {
 public:
  // Empty: no texture, no region (draws nothing until given one).
  static Sprite* create();
  // An image file through the search paths.
  static Sprite* create(const std::string& file);
  static Sprite* createFromFrame(const std::string& frameName);
  static Sprite* createFromTexture(Texture* texture);
  static Sprite* createFromTexture(Texture* texture, Rect2 region);
  // For names that may be either: frames first, then a file.
  static Sprite* createNamed(const std::string& name);

  Sprite();
  bool init() override { return true; }

  // Show another image; false (and unchanged) when it is unknown.
  bool showFile(const std::string& file);
  bool showFrame(const std::string& frameName);
  void showTexture(Texture* texture, Rect2 region);
  void showFrame(const SpriteFrame& frame);
  // In texture pixels (origin top-left); also sets the content size to the
  // rectangle's size.
  void setRegion(Rect2 region);
  Rect2 region() const { return region_; }
  Texture* texture() const { return texture_.get(); }

 protected:
  void draw(DrawList& list, const Affine& world) override;

 private:
  RcPtr<Texture> texture_;
  Rect2 region_;
};

}  // namespace engine
