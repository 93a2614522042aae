#include "engine/gfx/Texture.h"

#include <new>

namespace engine {

Texture* Texture::create(Bitmap bitmap, std::string key) {
  auto* texture = new (std::nothrow) Texture(std::move(bitmap), std::move(key));
  if (texture) texture->autorelease();
  return texture;
}

}  // namespace engine
