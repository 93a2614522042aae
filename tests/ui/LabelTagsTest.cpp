#include "ui/LabelTags.h"

#include <gtest/gtest.h>

namespace {

struct Walk {
  const char* text;
  std::vector<uint16_t> attributes;
  const char* shown;
};

}  // namespace

TEST(LabelTags, WalksTagsCharactersAndCutEnds) {
  const Walk cases[] = {
      // colour bits carried, the coin icon on the placeholder after "コイン" only
      {"#{c02}コイン#{i34}が足りません",
       {0x200, 0x200, 0x200, 0x222, 0x200, 0x200, 0x200, 0x200, 0x200, 0x200}, "コイン・が足りません"},
      // a line feed has no attribute, so the icon keeps its placeholder
      {"A\n#{i34}B", {0, 34, 0}, "A\n・B"},
      // spaces, ASCII and full-width, are characters like any other
      {"a　#{i35} b", {0, 0, 35, 0, 0}, "a　・ b"},
      {"#{i00}", {0}, "・"},
      // jumping until the animation is cleared; two numbers OR together
      {"#{a01}ab#{a00}c", {0x1000, 0x1000, 0}, "abc"},
      {"#{a01}#{a02}x", {0x3000}, "x"},
      {"#{a02}xy#{c01}z#{c00}", {0x2000, 0x2000, 0x2100}, "xyz"},
      // not tags: shown as they stand, one attribute per byte
      {"#A", {0, 0}, "#A"},
      {"#{x12}", {0, 0, 0, 0, 0, 0}, "#{x12}"},
      {"#{i12]", {0, 0, 0, 0, 0, 0}, "#{i12]"},
      // cut inside a tag or a character: nothing is read past the end
      {"ab#{i3", {0, 0, 0, 0, 0, 0}, "ab#{i3"},
      {"#{c0", {0, 0, 0, 0}, "#{c0"},
      {"あ\xE3\x81", {0}, "あ"},
      {"x\xF0\x9F", {0}, "x"},
      {"", {}, ""},
      // numbers: leading digits only, and masked to their bits
      {"#{i3x}#{ix3}#{i-1}", {3, 0, 0}, "・・・"},
      {"#{c99}q", {0x300}, "q"},
      {"#{a18}q", {0x2000}, "q"},
  };
  for (const Walk& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LabelTags::attributes(c.text), c.attributes);
    EXPECT_EQ(LabelTags::shownText(c.text), c.shown);
  }
}
