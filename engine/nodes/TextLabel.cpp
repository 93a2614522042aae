/*
 * Turns a string into one child sprite per code point and keeps them laid out. init() and
 * setText() rebuild the letters, while the font, dimension and alignment setters only run layOut()
 * over the existing ones. The letters are created with the same shared LetterStyle, so the shadow
 * and outline setters write to that one object instead of visiting each letter.
 */
#include "engine/nodes/TextLabel.h"

#include <cmath>

#include "engine/base/Make.h"
#include "engine/base/Utf8.h"
#include "engine/gfx/GlyphCache.h"

namespace engine {

namespace {

// Halves round away from zero: 29.5 asks for a 30 pixel face, 29.4 for 29.
int pixelSize(float size) { return int(std::lround(size)); }

}  // namespace

TextLabel::TextLabel(std::string text, std::string font, float size, Size2 dimensions, HAlign h, VAlign v)
    : text_(std::move(text)), font_(std::move(font)), size_(size), dimensions_(dimensions), hAlign_(h), vAlign_(v) {
  setCascadeOpacity(true);
  setCascadeColour(true);
}

TextLabel* TextLabel::create(const std::string& text, const std::string& font, float size, Size2 dimensions,
                             HAlign h, VAlign v) {
  return make<TextLabel>(text, font, size, dimensions, h, v);
}

bool TextLabel::init() {
  rebuildLetters();
  return true;
}

FontFace* TextLabel::face() const { return GlyphCache::shared().face(font_, pixelSize(size_)); }

float TextLabel::lineHeight() const {
  FontFace* f = face();
  return f ? f->lineHeight() : size_;
}

void TextLabel::setText(const std::string& text) {
  text_ = text;
  rebuildLetters();
}

void TextLabel::setFont(const std::string& font, float size) {
  font_ = font;
  size_ = size;
  // An outline face is fetched for one font, size and width, so a font change needs a new one; the
  // old outline would not fit the new glyphs.
  if (outlineWidth_ > 0) style_->outlineFace = GlyphCache::shared().face(font_, pixelSize(size_), outlineWidth_);
  layOut();
}

void TextLabel::setDimensions(Size2 dimensions) {
  dimensions_ = dimensions;
  layOut();
}

void TextLabel::setHAlign(HAlign h) {
  hAlign_ = h;
  layOut();
}

void TextLabel::setVAlign(VAlign v) {
  vAlign_ = v;
  layOut();
}

void TextLabel::setTextColour(Rgb colour) {
  // Kept as well as applied, because rebuildLetters() gives this colour to the letters of a later
  // text.
  textColour_ = colour;
  for (auto& l : letters_)
    if (l) l->setColour(colour);
}

void TextLabel::enableShadow(Rgba colour, Vec2 offset) {
  style_->shadow = true;
  style_->shadowColour = colour;
  style_->shadowOffset = offset;
}

void TextLabel::disableShadow() { style_->shadow = false; }

void TextLabel::enableOutline(Rgba colour, int width) {
  if (width <= 0) {
    disableOutline();
    return;
  }
  outlineWidth_ = width;
  style_->outlineColour = colour;
  style_->outlineFace = GlyphCache::shared().face(font_, pixelSize(size_), width);
}

void TextLabel::disableOutline() {
  outlineWidth_ = 0;
  style_->outlineFace = nullptr;
}

void TextLabel::setGlobalZ(float z) {
  Node::setGlobalZ(z);
  for (auto& l : letters_)
    if (l) l->setGlobalZ(z);
}

LetterSprite* TextLabel::letter(int i) const {
  if (i < 0 || i >= letterCount()) return nullptr;
  return letters_[size_t(i)].get();
}

void TextLabel::rebuildLetters() {
  // Letters are held as children too, so clearing the list alone would leave the old ones in the
  // tree.
  for (auto& l : letters_)
    if (l) removeChild(l.get());
  letters_.clear();
  for (char32_t cp : decodeUtf8(text_)) {
    if (cp == U'\n') {
      // The empty entry keeps the line feed's place, so letter indexes still match code point
      // indexes.
      letters_.emplace_back();
      continue;
    }
    LetterSprite* l = LetterSprite::create(cp, style_);
    l->setColour(textColour_);
    l->setGlobalZ(globalZ());
    add(l);
    letters_.emplace_back(l);
  }
  layOut();
}

void TextLabel::layOut() {
  FontFace* f = face();
  // Starts as all line feeds and is overwritten where a letter exists, which leaves r.letters
  // lined up with letters_ index by index.
  std::vector<char32_t> cps(letters_.size(), U'\n');
  for (size_t i = 0; i < letters_.size(); ++i)
    if (letters_[i]) cps[i] = letters_[i]->codePoint();
  auto advance = [f](char32_t cp) { return f ? f->glyph(cp).advance : 0.f; };
  float lineH = f ? f->lineHeight() : size_;
  TextLayoutResult r = TextLayout::layout(cps, advance, lineH, dimensions_, hAlign_, vAlign_);
  for (size_t i = 0; i < letters_.size(); ++i) {
    LetterSprite* l = letters_[i].get();
    if (!l) continue;
    l->setGlyph(f ? &f->glyph(l->codePoint()) : nullptr);
    l->setContentSize({r.letters[i].advance, lineH});
    l->setPosition(r.letters[i].centre);
  }
  lines_ = r.lines;
  setContentSize(r.size);
}

void TextLabel::visit(DrawList& list, const Affine& parentWorld) {
  if (!isVisible()) return;
  Affine world = parentWorld * localTransform();
  // Every backdrop is added before Node::visit() reaches the letters themselves, so it comes ahead
  // of neighbouring letters too. A letter moved to another parent is skipped, as this world
  // transform no longer applies to it.
  for (auto& l : letters_)
    if (l && l->parent() == this) l->drawBackdrop(list, world);
  Node::visit(list, parentWorld);
}

}  // namespace engine
