#pragma once
// Line breaking and placement of a text, apart from any font: advances come
// from a callback, so the rules run the same headless and on the desktop.
//
// "\n" breaks a line. With a box width above 0, lines also wrap: Japanese
// (any wide character) may break before or after any character, Latin only
// after a space, and a word longer than the box breaks where it overflows.
// Spaces never start a wrap; they hang at the end of the line they close, as
// do Japanese commas and full stops. Closing brackets and small kana never
// start a line.
#include <functional>
#include <vector>

#include "engine/base/Size2.h"
#include "engine/base/Vec2.h"

namespace engine {

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Centre, Bottom };

struct LetterPlace {
  char32_t cp = 0;
  int line = 0;
  float advance = 0;  // 0 for line feeds
  Vec2 centre;        // of the letter's cell (advance x line height), origin bottom-left
};

struct TextLayoutResult {
  std::vector<LetterPlace> letters;  // one per code point, line feeds included
  Size2 size;
  int lines = 0;
};

class TextLayout {
 public:
  using Advance = std::function<float(char32_t)>;

  // The width is box.w, or else the longest line; the height is box.h, or
  // else lines x lineHeight. Alignment applies per line, inside the box.
  static TextLayoutResult layout(const std::vector<char32_t>& text, const Advance& advance, float lineHeight,
                                 Size2 box, HAlign h, VAlign v);

  // Japanese and other full-width scripts, which wrap at any character.
  static bool isWide(char32_t cp);
};

}  // namespace engine
