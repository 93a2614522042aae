#pragma once
// Textures by key. `load` reads a file through the search paths and keeps it
// under its name; `add` keeps decoded pixels under a key of the caller's
// (a downloaded picture under its file name). Live sprites hold their own
// reference, so removing or purging never pulls a texture from under them.
#include <map>
#include <string>

#include "engine/base/RcPtr.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/Texture.h"

namespace engine {

class TextureStore {
 public:
  Texture* get(const std::string& key) const;
  Texture* add(const std::string& key, Bitmap bitmap);
  // Null (and a log line) when the file is missing or not an image.
  Texture* load(const std::string& file);
  void remove(const std::string& key);
  // Drops every texture nothing else holds.
  void purgeUnused();
  void clear() { textures_.clear(); }
  size_t size() const { return textures_.size(); }

 private:
  std::map<std::string, RcPtr<Texture>> textures_;
};

}  // namespace engine
