/*
 * Keeps a texture with the rectangle of it to show, and adds one quad for the pair when drawn. The
 * file, frame and texture routes all end in showTexture(), which stores the texture and leaves the
 * rectangle and content size to setRegion(). Names are looked up in the stage's texture store or
 * frame atlas, and a failed lookup returns before the sprite is touched.
 */
#include "engine/nodes/Sprite.h"

#include "engine/base/Log.h"
#include "engine/base/Make.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/FrameAtlas.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/SpriteFrame.h"
#include "engine/gfx/TextureStore.h"
#include "engine/stage/Stage.h"

namespace engine {

Sprite::Sprite() { setAnchor({0.5f, 0.5f}); }

Sprite* Sprite::create() { return make<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
  // A refused sprite goes with the release pool.
  Sprite* s = create();
  return s && s->showFile(file) ? s : nullptr;
}

Sprite* Sprite::createFromFrame(const std::string& frameName) {
  Sprite* s = create();
  return s && s->showFrame(frameName) ? s : nullptr;
}

Sprite* Sprite::createFromTexture(Texture* texture) {
  if (!texture) return nullptr;
  return createFromTexture(texture, {0, 0, float(texture->width()), float(texture->height())});
}

Sprite* Sprite::createFromTexture(Texture* texture, Rect2 region) {
  if (!texture) return nullptr;
  Sprite* s = create();
  if (s) s->showTexture(texture, region);
  return s;
}

Sprite* Sprite::createNamed(const std::string& name) {
  // Probes the atlas directly because showFrame() logs a miss, which would be noise for a name
  // that is simply a file.
  if (Stage::instance().frames().frame(name)) return createFromFrame(name);
  return create(name);
}

bool Sprite::showFile(const std::string& file) {
  Texture* texture = Stage::instance().textures().load(file);
  if (!texture) {
    logTag("sprite", "no image file %s", file.c_str());
    return false;
  }
  showTexture(texture, {0, 0, float(texture->width()), float(texture->height())});
  return true;
}

bool Sprite::showFrame(const std::string& frameName) {
  SpriteFrame* frame = Stage::instance().frames().frame(frameName);
  if (!frame) {
    logTag("sprite", "no frame %s", frameName.c_str());
    return false;
  }
  showFrame(*frame);
  return true;
}

void Sprite::showFrame(const SpriteFrame& frame) { showTexture(frame.texture(), frame.rect()); }

void Sprite::showTexture(Texture* texture, Rect2 region) {
  texture_ = texture;
  setRegion(region);
}

void Sprite::setRegion(Rect2 region) {
  region_ = region;
  setContentSize(region.size());
}

void Sprite::draw(DrawList& list, const Affine& world) {
  // An empty region wins over a set texture. A region without a texture gives a solid quad, which
  // is how TextField makes its caret and underline.
  if (region_.empty()) return;
  list.add(texture_ ? texturedQuad(*this, world, texture_.get(), region_) : solidQuad(*this, world));
}

}  // namespace engine
