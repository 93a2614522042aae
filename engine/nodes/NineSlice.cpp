/*
 * Builds nine child sprites in init and places them in layOut, which splits each axis with span
 * and matches three source strips to three drawn lengths. Every later size change runs layOut
 * again over the same sprites. A size set before init does not last, since init starts from the
 * picture's own size.
 */
#include "engine/nodes/NineSlice.h"

#include "engine/base/Log.h"
#include "engine/base/Make.h"
#include "engine/gfx/FrameAtlas.h"
#include "engine/gfx/SpriteFrame.h"
#include "engine/gfx/TextureStore.h"
#include "engine/stage/Stage.h"

namespace engine {

namespace {

// One axis: the picture's low cap, middle and high cap, and where they go.
struct Span {
  float cap0, mid, cap1;     // picture pixels
  float size0, size1, size2;  // drawn lengths
};

// The high cap is what the low cap and middle leave over. Length 30 with capLow 10 and mid 10
// gives caps of 10 and 10: target 50 is drawn as 10, 30, 10 and target 10 as 5, 0, 5.
Span span(float length, float capLow, float mid, float target) {
  Span s{capLow, mid, length - capLow - mid, 0, 0, 0};
  float caps = s.cap0 + s.cap1;
  if (target >= caps) {
    s.size0 = s.cap0;
    s.size1 = target - caps;
    s.size2 = s.cap1;
  } else if (caps > 0) {
    // The middle's drawn length stays 0 here, and the two caps add up to the target.
    s.size0 = target * s.cap0 / caps;
    s.size2 = target * s.cap1 / caps;
  }
  return s;
}

}  // namespace

NineSlice::NineSlice(Texture* texture, Rect2 rect, Rect2 insets) : texture_(texture), rect_(rect), insets_(insets) {
  setAnchor({0.5f, 0.5f});
  setCascadeOpacity(true);
  setCascadeColour(true);
}

NineSlice* NineSlice::createFromTexture(Texture* texture, Rect2 rect, Rect2 insets) {
  if (!texture) return nullptr;
  return make<NineSlice>(texture, rect, insets);
}

NineSlice* NineSlice::createFromFrame(const std::string& frameName, Rect2 insets) {
  SpriteFrame* frame = Stage::instance().frames().frame(frameName);
  if (!frame) {
    logTag("sprite", "no frame %s", frameName.c_str());
    return nullptr;
  }
  return createFromTexture(frame->texture(), frame->rect(), insets);
}

NineSlice* NineSlice::create(const std::string& file, Rect2 rect, Rect2 insets) {
  Texture* texture = Stage::instance().textures().load(file);
  if (!texture) logTag("sprite", "no image file %s", file.c_str());
  return createFromTexture(texture, rect, insets);
}

NineSlice* NineSlice::create(const std::string& file, Rect2 insets) {
  Texture* texture = Stage::instance().textures().load(file);
  // Checked before the last line, which reads the texture's size to make the rectangle.
  if (!texture) {
    logTag("sprite", "no image file %s", file.c_str());
    return nullptr;
  }
  return createFromTexture(texture, {0, 0, float(texture->width()), float(texture->height())}, insets);
}

bool NineSlice::init() {
  // One positive value is enough to keep the insets as given.
  if (insets_.w <= 0 && insets_.h <= 0 && insets_.x <= 0 && insets_.y <= 0)
    insets_ = {rect_.w / 3, rect_.h / 3, rect_.w / 3, rect_.h / 3};
  for (auto& s : slices_) {
    s = Sprite::create();
    if (!s) return false;
    s->setAnchor({0, 0});
    add(s.get());
  }
  // The base version only stores the size; the override would lay out a second time.
  Node::setContentSize(rect_.size());
  layOut();
  return true;
}

void NineSlice::setContentSize(Size2 size) {
  Node::setContentSize(size);
  layOut();
}

void NineSlice::setGlobalZ(float z) {
  Node::setGlobalZ(z);
  for (auto& s : slices_)
    if (s) s->setGlobalZ(z);
}

void NineSlice::layOut() {
  if (!slices_[0]) return;  // before init
  Size2 size = contentSize();
  Span h = span(rect_.w, insets_.x, insets_.w, size.w);
  // Rows run from the picture's top; the node's y grows upwards.
  Span v = span(rect_.h, insets_.y, insets_.h, size.h);
  const float srcX[3] = {rect_.x, rect_.x + h.cap0, rect_.x + h.cap0 + h.mid};
  const float srcW[3] = {h.cap0, h.mid, h.cap1};
  const float dstX[3] = {0, h.size0, h.size0 + h.size1};
  const float dstW[3] = {h.size0, h.size1, h.size2};
  const float srcY[3] = {rect_.y, rect_.y + v.cap0, rect_.y + v.cap0 + v.mid};
  const float srcH[3] = {v.cap0, v.mid, v.cap1};
  // The picture's top row is drawn highest, so it starts above the other two: drawn heights 10,
  // 30, 10 from the top put the rows at 40, 10 and 0.
  const float dstY[3] = {v.size2 + v.size1, v.size2, 0};
  const float dstH[3] = {v.size0, v.size1, v.size2};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      Sprite& s = *slices_[size_t(row * 3 + col)];
      Rect2 region{srcX[col], srcY[row], srcW[col], srcH[row]};
      s.showTexture(texture_.get(), region);
      s.setPosition(dstX[col], dstY[row]);
      // The scale turns picture pixels into drawn length: a 10 pixel middle drawn 30 long gets 3.
      // An empty strip gets 0, which avoids dividing by zero.
      s.setScale(region.w > 0 ? dstW[col] / region.w : 0, region.h > 0 ? dstH[row] / region.h : 0);
      // Hides slices with no area, such as the middle ones when the caps take up the whole target.
      s.setVisible(!region.empty() && dstW[col] > 0 && dstH[row] > 0);
    }
  }
}

}  // namespace engine
