/*
 * Returns an empty node when a name finds no picture, so callers need no null check.
 */
#include "duel/DuelPictures.h"

#include "engine/gfx/FrameAtlas.h"
#include "engine/stage/Stage.h"

engine::Sprite* DuelPictures::pictureOrEmpty(const char* name) {
  engine::Sprite* sprite = engine::Sprite::createNamed(name);
  return sprite ? sprite : engine::Sprite::create();
}

ExtendScale9Sprite* DuelPictures::frameOrEmpty(const char* frameName, float inset) {
  engine::SpriteFrame* frame = engine::Stage::instance().frames().frame(frameName);
  if (!frame) return ExtendScale9Sprite::create();
  const engine::Rect2 rect = frame->rect();
  // A 100 by 80 frame with inset 32 has a middle of 36 by 16.
  return ExtendScale9Sprite::createWithSpriteFrameName(frameName, {inset, inset, rect.w - 2 * inset, rect.h - 2 * inset});
}
