#pragma once
// A picture cut into nine slices by its centre rectangle (the insets: x, y,
// w, h in picture pixels, origin top-left). Corners keep their size, edges
// stretch along their length and the centre both ways; below the caps'
// sum, the caps shrink in proportion and the middle vanishes. The slices are
// child sprites, reachable and cascaded to; an all-zero insets rectangle
// cuts the picture in thirds.
#include <array>
#include <string>

#include "engine/nodes/Sprite.h"

namespace engine {

class NineSlice : public Node {
 public:
  // Slice order: top row left to right, then the middle row, then the bottom row.
  enum { kTopLeft, kTop, kTopRight, kLeft, kCentre, kRight, kBottomLeft, kBottom, kBottomRight };

  static NineSlice* createFromFrame(const std::string& frameName, Rect2 insets);
  static NineSlice* create(const std::string& file, Rect2 rect, Rect2 insets);
  static NineSlice* create(const std::string& file, Rect2 insets);
  // Null texture: null.
  static NineSlice* createFromTexture(Texture* texture, Rect2 rect, Rect2 insets);

  NineSlice(Texture* texture, Rect2 rect, Rect2 insets);
  bool init() override;

  // The preferred size; lays the slices out anew.
  void setContentSize(Size2 size) override;
  Rect2 insets() const { return insets_; }
  Sprite* slice(int i) const { return slices_[size_t(i)].get(); }
  // Passed on to every slice.
  void setGlobalZ(float z) override;

 private:
  void layOut();

  RcPtr<Texture> texture_;
  Rect2 rect_;
  Rect2 insets_;
  std::array<RcPtr<Sprite>, 9> slices_;
};

}  // namespace engine
