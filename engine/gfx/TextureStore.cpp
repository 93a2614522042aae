/*
 * Keeps one counted reference to a texture under each key. load() looks there first, and otherwise
 * finds, reads and decodes the file before passing it to add().
 */
#include "engine/gfx/TextureStore.h"

#include "engine/base/Log.h"
#include "engine/platform/Files.h"

namespace engine {

Texture* TextureStore::get(const std::string& key) const {
  auto it = textures_.find(key);
  return it == textures_.end() ? nullptr : it->second.get();
}

Texture* TextureStore::add(const std::string& key, Bitmap bitmap) {
  Texture* texture = Texture::create(std::move(bitmap), key);
  // A key already in use gets the new texture, and the store lets go of the old one.
  if (texture) textures_[key] = texture;
  return texture;
}

Texture* TextureStore::load(const std::string& file) {
  if (Texture* known = get(file)) return known;
  std::string path = Files::shared().fullPath(file);
  if (path.empty()) {
    logTag("textures", "no file %s", file.c_str());
    return nullptr;
  }
  std::string bytes = Files::shared().readBytes(path);
  std::unique_ptr<Bitmap> bitmap = Bitmap::fromBytes(bytes.data(), bytes.size());
  if (!bitmap) {
    logTag("textures", "not a readable image: %s", file.c_str());
    return nullptr;
  }
  return add(file, std::move(*bitmap));
}

void TextureStore::remove(const std::string& key) { textures_.erase(key); }

void TextureStore::purgeUnused() {
  // A count of 1 is the store's own reference. erase() returns the next entry, which keeps the
  // walk valid.
  for (auto it = textures_.begin(); it != textures_.end();)
    it = it->second->refCount() == 1 ? textures_.erase(it) : std::next(it);
}

}  // namespace engine
