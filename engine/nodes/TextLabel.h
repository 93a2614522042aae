#pragma once
// A TrueType text made of one letter node per code point, laid out at once:
// the content size and every letter are valid as soon as a setter returns.
//
// Letters: letterCount() counts every code point, line feeds included;
// letter(i) is null for a line feed and a LetterSprite for everything else,
// spaces, "\r" and glyphs the font lacks included (those draw nothing). The
// text colour is the letters' own colour; the label's colour and opacity
// cascade over it. A new text rebuilds the letters; the other setters move
// and restyle the letters in place.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Rgba.h"
#include "engine/gfx/TextLayout.h"
#include "engine/nodes/LetterSprite.h"

namespace engine {

class TextLabel : public Node {
 public:
  // No dimensions: lines break only at "\n". A width wraps; a height also
  // fixes the box, in which the lines are aligned vertically.
  static TextLabel* create(const std::string& text, const std::string& font, float size, Size2 dimensions = {},
                           HAlign h = HAlign::Left, VAlign v = VAlign::Top);
  TextLabel(std::string text, std::string font, float size, Size2 dimensions, HAlign h, VAlign v);
  bool init() override;

  void setText(const std::string& text);
  const std::string& text() const { return text_; }
  void setFont(const std::string& font, float size);
  const std::string& font() const { return font_; }
  float fontSize() const { return size_; }
  void setDimensions(Size2 dimensions);
  Size2 dimensions() const { return dimensions_; }
  void setHAlign(HAlign h);
  void setVAlign(VAlign v);
  HAlign hAlign() const { return hAlign_; }
  VAlign vAlign() const { return vAlign_; }

  void setTextColour(Rgb colour);
  Rgb textColour() const { return textColour_; }
  void enableShadow(Rgba colour, Vec2 offset);
  void disableShadow();
  bool hasShadow() const { return style_->shadow; }
  // Width in pixels around every glyph.
  void enableOutline(Rgba colour, int width);
  void disableOutline();
  int outlineWidth() const { return outlineWidth_; }

  // Passed on to every letter.
  void setGlobalZ(float z) override;

  int letterCount() const { return int(letters_.size()); }
  LetterSprite* letter(int i) const;
  int lineCount() const { return lines_; }
  float lineHeight() const;

  void visit(DrawList& list, const Affine& parentWorld) override;

 private:
  void rebuildLetters();
  void layOut();
  FontFace* face() const;

  std::string text_;
  std::string font_;
  float size_;
  Size2 dimensions_;
  HAlign hAlign_;
  VAlign vAlign_;
  Rgb textColour_;
  int outlineWidth_ = 0;
  std::shared_ptr<LetterStyle> style_ = std::make_shared<LetterStyle>();
  std::vector<RcPtr<LetterSprite>> letters_;  // null entries for line feeds
  int lines_ = 0;
};

}  // namespace engine
