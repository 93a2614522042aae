/*
 * Tests line breaking and letter placement without a font: a fixed advance function makes each
 * expected number follow from widths of 10 and 20 and a line height of 30. The layout answers with
 * one entry per code point, carrying its line and centre, and a helper turns these back into
 * strings per line. The decoding and encoding of UTF-8 that the helpers rely on is tested at the
 * end.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Utf8.h"
#include "engine/gfx/TextLayout.h"

using namespace engine;

namespace {

// Latin 10 wide, everything full-width 20, line height 30.
float fixedAdvance(char32_t cp) { return TextLayout::isWide(cp) ? 20.f : 10.f; }

TextLayoutResult lay(const std::string& text, Size2 box = {}, HAlign h = HAlign::Left, VAlign v = VAlign::Top) {
  return TextLayout::layout(decodeUtf8(text), fixedAdvance, 30, box, h, v);
}

// The text of each line, line feeds left out.
std::vector<std::string> linesOf(const TextLayoutResult& r) {
  // Sized from the line count and not from the letters, so an empty last line shows up as an empty
  // string.
  std::vector<std::string> out(size_t(r.lines));
  for (const LetterPlace& p : r.letters)
    if (p.cp != U'\n') out[size_t(p.line)] += encodeUtf8(p.cp);
  return out;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(TextLayout, BreaksLinesByScript) {
  struct Case {
    const char* what;
    std::string text;
    float width;
    Lines lines;
    Size2 size;
  };
  // Without a width the size is that of the longest line, otherwise the width of the box. "aa bb"
  // takes 50 of 55, and the space after it may stick out. A full stop hangs in the same way, but a
  // closing bracket does not: in a width of 40 it would start the second line, so the letter
  // before it moves down too.
  const Case cases[] = {
      {"no width: only line feeds break", "ab cd\nefg", 0, {"ab cd", "efg"}, {50, 60}},
      {"trailing line feed opens an empty line", "ab\n", 0, {"ab", ""}, {20, 60}},
      {"empty text has no line", "", 0, {}, {0, 0}},
      {"Japanese wraps at any character", "あいうえお", 50, {"あい", "うえ", "お"}, {50, 90}},
      {"Latin wraps at spaces, the space hangs", "aa bb cc", 55, {"aa bb ", "cc"}, {55, 60}},
      {"a word longer than the box breaks inside", "abcdefgh", 35, {"abc", "def", "gh"}, {35, 90}},
      {"Latin next to Japanese may break", "abあいcd", 50, {"abあ", "いcd"}, {50, 60}},
      {"a box narrower than one glyph puts one per line", "あい", 20 - 5, {"あ", "い"}, {15, 60}},
      {"width 570 keeps a short text on one line", "通信中...", 570, {"通信中..."}, {570, 30}},
      {"a full stop hangs at the end of the line it closes", "あいう。え", 60, {"あいう。", "え"}, {60, 60}},
      {"a closing bracket takes the letter before it along", "あい」う", 40, {"あ", "い」", "う"}, {40, 90}},
      {"a small kana never starts a line", "あいっ", 40, {"あ", "いっ"}, {40, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextLayoutResult r = lay(c.text, {c.width, 0});
    EXPECT_EQ(linesOf(r), c.lines);
    EXPECT_EQ(r.size, c.size);
    EXPECT_EQ(r.letters.size(), decodeUtf8(c.text).size());
  }
}

TEST(TextLayout, PlacesLetterCellsPerLineAndAlignment) {
  // Lines "ab" (20) and "あいう" (60) in a 100 x 150 box.
  struct Case {
    HAlign h;
    VAlign v;
    Vec2 firstCentre;  // of "a"
    Vec2 wideCentre;   // of "あ"
  };
  // The two lines are 60 high, so centred in 150 their top is at 105 and the first centre at 90.
  // "ab" is 20 wide and starts at 40 when centred, or at 80 when set to the right.
  const Case cases[] = {
      {HAlign::Left, VAlign::Top, {5, 135}, {10, 105}},
      {HAlign::Centre, VAlign::Centre, {45, 90}, {30, 60}},
      {HAlign::Right, VAlign::Bottom, {85, 45}, {50, 15}},
  };
  for (const Case& c : cases) {
    TextLayoutResult r = lay("ab\nあいう", {100, 150}, c.h, c.v);
    EXPECT_EQ(r.size, Size2(100, 150));
    EXPECT_EQ(r.letters[0].centre, c.firstCentre);
    EXPECT_EQ(r.letters[3].centre, c.wideCentre);
    EXPECT_EQ(r.letters[2].advance, 0) << "a line feed takes no room";
  }
}

TEST(Utf8, CountsOneCodePointPerLeadByte) {
  EXPECT_EQ(decodeUtf8("a\xE3\x81\x82\n"), (std::vector<char32_t>{U'a', 0x3042, U'\n'}));
  // A stray continuation byte counts as a two-byte lead, as the tag walk does.
  EXPECT_EQ(decodeUtf8("\x80zb"), (std::vector<char32_t>{0xFFFD, U'b'}));
  // A sequence cut off by the end of the text gives one replacement character, not one for each
  // byte.
  EXPECT_EQ(decodeUtf8("ab\xE3\x81"), (std::vector<char32_t>{U'a', U'b', 0xFFFD}));
  EXPECT_EQ(encodeUtf8(std::vector<char32_t>{0x3000, U'x', 0x1F600}), "\xE3\x80\x80x\xF0\x9F\x98\x80");
}
