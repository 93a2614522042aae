/*
 * Turns a tagged text into two matching results: the text to lay out and a list of attributes for
 * its letters. Both come from the same walk, so an icon tag yields one placeholder in the text and
 * one attribute in the list. For "#{c01}A#{i05}B" the text is "A・B" and the attributes are 0x0100,
 * 0x0105 and 0x0100.
 */
#include "ui/LabelTags.h"

#include <functional>

namespace {

constexpr size_t kTagLength = 6;
const char* const kIconPlaceholder = "・";

struct Tag {
  char letter;
  int number;
};

// The number of the two characters: their leading decimal digits.
int tagNumber(char a, char b) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // So "12" gives 12, "5x" gives 5 and "x5" gives 0.
  if (!digit(a)) return 0;
  return digit(b) ? (a - '0') * 10 + (b - '0') : a - '0';
}

bool tagAt(const std::string& text, size_t pos, Tag& tag) {
  // The length test guards the reads up to pos + 5 below. Anything that fails the tests is walked
  // as ordinary characters.
  if (text[pos] != '#' || pos + kTagLength > text.size()) return false;
  if (text[pos + 1] != '{' || text[pos + 5] != '}') return false;
  const char letter = text[pos + 2];
  if (letter != 'i' && letter != 'c' && letter != 'a') return false;
  tag = {letter, tagNumber(text[pos + 3], text[pos + 4])};
  return true;
}

size_t characterLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// Calls onTag for each tag and onCharacter(pos, length) for everything else,
// in order; a character cut off at the end ends the walk.
void walk(const std::string& text, const std::function<void(const Tag&)>& onTag,
          const std::function<void(size_t, size_t)>& onCharacter) {
  size_t pos = 0;
  while (pos < text.size()) {
    Tag tag{};
    if (tagAt(text, pos, tag)) {
      onTag(tag);
      pos += kTagLength;
      continue;
    }
    const size_t length = characterLength(static_cast<unsigned char>(text[pos]));
    if (pos + length > text.size()) return;
    onCharacter(pos, length);
    pos += length;
  }
}

}  // namespace

std::vector<uint16_t> LabelTags::attributes(const std::string& text) {
  std::vector<uint16_t> out;
  uint16_t running = 0;
  auto append = [&] {
    out.push_back(running);
    // An icon belongs to one letter, while colour and animation bits run on until a tag changes
    // them.
    running &= uint16_t(~ATTR_ICON_MASK);
  };
  auto setBits = [&](uint16_t mask, int shift, int number) {
    if (number == 0) {
      running &= uint16_t(~mask);
    } else {
      // Bits are added to those already set: "#{c01}" then "#{c02}" leaves 0x0300. Only number 0
      // clears them.
      running |= uint16_t((number << shift) & mask);
    }
  };
  walk(
      text,
      [&](const Tag& tag) {
        switch (tag.letter) {
          case 'c': setBits(ATTR_COLOR_MASK, ATTR_COLOR_SHIFT, tag.number); break;
          case 'a': setBits(ATTR_ANIM_MASK, ATTR_ANIM_SHIFT, tag.number); break;
          default:
            running |= uint16_t(tag.number & ATTR_ICON_MASK);
            append();
        }
      },
      [&](size_t pos, size_t) {
        // The line feed stays in the shown text, so after one the attribute index falls behind the
        // character index.
        if (text[pos] != '\n') append();
      });
  return out;
}

std::string LabelTags::shownText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  walk(
      text, [&](const Tag& tag) { if (tag.letter == 'i') out += kIconPlaceholder; },
      [&](size_t pos, size_t length) { out.append(text, pos, length); });
  return out;
}
