#pragma once
// The tag language of decorated texts. A tag is six bytes, "#{", a letter,
// a two-digit number and "}": "i" puts an icon in place of one letter, "c"
// sets colour bits, "a" an animation. Both walks below share one tag test
// and stop before a character cut off at the end, so a server text can
// never make them read past it.
#include <cstdint>
#include <string>
#include <vector>

class LabelTags {
 public:
  static constexpr uint16_t ATTR_ICON_MASK = 0x00FF;
  static constexpr uint16_t ATTR_COLOR_MASK = 0x0F00;
  static constexpr uint16_t ATTR_ANIM_MASK = 0xF000;
  static constexpr int ATTR_COLOR_SHIFT = 8;
  static constexpr int ATTR_ANIM_SHIFT = 12;

  // One attribute per shown character; line feeds have none.
  static std::vector<uint16_t> attributes(const std::string& text);
  // The text to lay out: icon tags become "・", colour and animation tags go.
  static std::string shownText(const std::string& text);
};
