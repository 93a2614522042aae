/*
 * Makes nine-slice sprites from an image file or a named sheet frame. Both routes find a texture
 * and a rectangle on it and meet in fromTexture, and a picture that can't be found is logged and
 * gives null.
 */
#include "ui/ExtendScale9Sprite.h"

#include "engine/base/Log.h"
#include "engine/base/Make.h"
#include "engine/stage/Stage.h"

namespace {

ExtendScale9Sprite* fromTexture(engine::Texture* texture, engine::Rect2 rect, engine::Rect2 insets) {
  return texture ? engine::make<ExtendScale9Sprite>(texture, rect, insets) : nullptr;
}

engine::Texture* loadFile(const std::string& file) {
  engine::Texture* texture = engine::Stage::instance().textures().load(file);
  if (!texture) engine::logTag("sprite", "no image file %s", file.c_str());
  return texture;
}

}  // namespace

ExtendScale9Sprite* ExtendScale9Sprite::create() {
  // Calls make directly because fromTexture would turn the null texture into a null sprite.
  return engine::make<ExtendScale9Sprite>(nullptr, engine::Rect2(), engine::Rect2());
}

ExtendScale9Sprite* ExtendScale9Sprite::create(const std::string& file, engine::Rect2 rect, engine::Rect2 capInsets) {
  return fromTexture(loadFile(file), rect, capInsets);
}

ExtendScale9Sprite* ExtendScale9Sprite::create(const std::string& file, engine::Rect2 capInsets) {
  engine::Texture* texture = loadFile(file);
  // Tested here as well as in fromTexture, because the full-picture rectangle is read from the
  // texture's width and height.
  if (!texture) return nullptr;
  return fromTexture(texture, {0, 0, float(texture->width()), float(texture->height())}, capInsets);
}

ExtendScale9Sprite* ExtendScale9Sprite::createWithSpriteFrameName(const std::string& frameName,
                                                                  engine::Rect2 capInsets) {
  engine::SpriteFrame* frame = engine::Stage::instance().frames().frame(frameName);
  if (!frame) {
    engine::logTag("sprite", "no frame %s", frameName.c_str());
    return nullptr;
  }
  // The frame's rectangle picks its part of the sheet, so the slices are cut from that picture and
  // not from the whole texture.
  return fromTexture(frame->texture(), frame->rect(), capInsets);
}

ExtendScale9Sprite* ExtendScale9Sprite::createWithSpriteFrameName(const std::string& frameName) {
  return createWithSpriteFrameName(frameName, engine::Rect2());
}
