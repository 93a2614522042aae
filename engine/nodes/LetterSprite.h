#pragma once
// One letter of a TextLabel: a child sprite at the centre of its advance cell,
// anchored in its middle, so it can be moved, faded and animated alone. It
// draws its own shadow and outline, which follow it and fade with it.
#include <memory>

#include "engine/base/Rgba.h"
#include "engine/gfx/Glyph.h"
#include "engine/nodes/Sprite.h"

namespace engine {

class FontFace;

// What a label's letters share; the label edits it in place.
struct LetterStyle {
  bool shadow = false;
  Rgba shadowColour{0, 0, 0, 255};
  Vec2 shadowOffset{1, -1};
  FontFace* outlineFace = nullptr;  // null: no outline
  Rgba outlineColour{0, 0, 0, 255};
};

class LetterSprite : public Sprite {
 public:
  static LetterSprite* create(char32_t cp, std::shared_ptr<const LetterStyle> style);
  LetterSprite(char32_t cp, std::shared_ptr<const LetterStyle> style);

  char32_t codePoint() const { return cp_; }
  void setGlyph(const Glyph* glyph) { glyph_ = glyph; }
  // False for a space or a glyph the font lacks: the letter then draws nothing.
  bool hasInk() const { return glyph_ && glyph_->texture; }

  // The shadow and the outline, drawn before every letter's glyph so that a
  // wide outline never covers the neighbouring letters.
  void drawBackdrop(DrawList& list, const Affine& parentWorld) const;

 protected:
  void draw(DrawList& list, const Affine& world) override;

 private:
  void addGlyph(DrawList& list, const Affine& world, const Glyph& glyph, Vec2 shift, Rgba colour) const;

  char32_t cp_;
  std::shared_ptr<const LetterStyle> style_;
  const Glyph* glyph_ = nullptr;
};

}  // namespace engine
