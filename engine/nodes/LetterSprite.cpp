/*
 * Turns one letter into textured quads in two passes, drawBackdrop for shadow and outline and draw
 * for the glyph itself, both through addGlyph. The shared style is read at each backdrop pass, so
 * an edit shows the next time the letter is drawn.
 */
#include "engine/nodes/LetterSprite.h"

#include "engine/base/Make.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/FontFace.h"

namespace engine {

namespace {

// Integer maths, rounding down: alpha 128 at opacity 128 gives 16384 / 255 = 64.
Rgba faded(Rgba c, uint8_t opacity) { return {c.r, c.g, c.b, uint8_t(c.a * opacity / 255)}; }

}  // namespace

LetterSprite::LetterSprite(char32_t cp, std::shared_ptr<const LetterStyle> style) : cp_(cp), style_(std::move(style)) {}

LetterSprite* LetterSprite::create(char32_t cp, std::shared_ptr<const LetterStyle> style) {
  return make<LetterSprite>(cp, std::move(style));
}

void LetterSprite::addGlyph(DrawList& list, const Affine& world, const Glyph& glyph, Vec2 shift, Rgba colour) const {
  float w = glyph.source.w, h = glyph.source.h;
  float left = glyph.offset.x + shift.x;
  // The glyph's offset runs down from the top while y grows upwards: height 20, offset 3 and glyph
  // height 10 put the bottom at 7.
  float bottom = contentSize().h - glyph.offset.y - h + shift.y;
  DrawCommand c;
  c.texture = glyph.texture;
  c.source = glyph.source;
  c.corners[0] = world.apply({left, bottom});
  c.corners[1] = world.apply({left + w, bottom});
  c.corners[2] = world.apply({left + w, bottom + h});
  c.corners[3] = world.apply({left, bottom + h});
  c.colour = colour;
  c.globalZ = globalZ();
  c.node = this;
  list.add(std::move(c));
}

void LetterSprite::drawBackdrop(DrawList& list, const Affine& parentWorld) const {
  if (!isVisible() || !hasInk() || displayedOpacity() == 0) return;
  Affine world = parentWorld * localTransform();
  uint8_t opacity = displayedOpacity();
  const LetterStyle& s = *style_;
  const Glyph* outline = s.outlineFace ? &s.outlineFace->glyph(cp_) : nullptr;
  // An outline glyph without a texture counts as no outline, so the shadow falls back to the
  // letter's own glyph.
  if (outline && !outline->texture) outline = nullptr;
  // The shadow is cast by the outlined shape when there is one.
  if (s.shadow) addGlyph(list, world, outline ? *outline : *glyph_, s.shadowOffset, faded(s.shadowColour, opacity));
  if (outline) addGlyph(list, world, *outline, {0, 0}, faded(s.outlineColour, opacity));
}

void LetterSprite::draw(DrawList& list, const Affine& world) {
  if (hasInk()) addGlyph(list, world, *glyph_, {0, 0}, Rgba(displayedColour(), displayedOpacity()));
}

}  // namespace engine
