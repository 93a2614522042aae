/*
 * Hands out one shared face per font, size and outline, opening it on first request. Names that
 * fail to open are remembered, so later requests go straight to the default font.
 */
#include "engine/gfx/GlyphCache.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"

namespace engine {

GlyphCache& GlyphCache::shared() {
  static GlyphCache* cache = new GlyphCache;  // never destroyed: textures may outlive static teardown
  return *cache;
}

GlyphCache::GlyphCache() {
  if (!TTF_WasInit() && TTF_Init() != 0) logTag("font", "TrueType start failed: %s", TTF_GetError());
}

_TTF_Font* GlyphCache::open(const std::string& font, int size) {
  std::string path = Files::shared().fullPath(font);
  if (path.empty() && !font.empty() && font[0] == '/' && Files::shared().exists(font)) path = font;
  if (path.empty()) return nullptr;
  TTF_Font* f = TTF_OpenFont(path.c_str(), size);
  if (!f) logTag("font", "cannot open %s: %s", font.c_str(), TTF_GetError());
  return f;
}

FontFace* GlyphCache::face(const std::string& font, int size, int outline) {
  // Clamped before the key is built, so sizes 0 and 1 share one face.
  size = std::max(1, size);
  outline = std::max(0, outline);
  Key key{font, size, outline};
  auto it = faces_.find(key);
  if (it != faces_.end()) return it->second.get();

  if (missing_.count(font)) return face(kDefaultFont, size, outline);
  TTF_Font* f = open(font, size);
  if (!f) {
    // Ends the fallback: the default font never enters missing_, so face() calls itself at most
    // once.
    if (font == kDefaultFont) return nullptr;
    logTag("font", "%s not found, using the default font", font.c_str());
    missing_.insert(font);
    return face(kDefaultFont, size, outline);
  }
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  TTF_SetFontOutline(f, outline);
  auto face = std::make_unique<FontFace>(f, outline, atlas_);
  FontFace* raw = face.get();
  faces_[key] = std::move(face);
  return raw;
}

// Pointers from face() dangle after this. Forgetting the missing names lets fonts that have since
// become available be found.
void GlyphCache::clear() {
  faces_.clear();
  atlas_.clear();
  missing_.clear();
}

}  // namespace engine
