/*
 * Hands texture, rectangle and name to make(), which builds the sprite frame.
 */
#include "engine/gfx/SpriteFrame.h"

#include "engine/base/Make.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, Rect2 rect, std::string name) {
  return make<SpriteFrame>(texture, rect, std::move(name));
}

}  // namespace engine
