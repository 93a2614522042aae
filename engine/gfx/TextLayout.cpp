/*
 * Breaks a text into lines and gives each character a cell in a box. layout() asks for the
 * advances, LineBreaker sorts the characters' indices into lines, and layout() then walks those
 * lines to set the centres. Breaking is greedy: a line takes letters until one overflows, and is
 * then cut at an allowed break if it has one.
 */
#include "engine/gfx/TextLayout.h"

#include <algorithm>
#include <string_view>

namespace engine {

namespace {

struct Line {
  std::vector<size_t> letters;  // indices into the text
  float width = 0;              // without the spaces hanging at a wrap
};

bool isOneOf(char32_t cp, std::u32string_view set) { return set.find(cp) != std::u32string_view::npos; }

// Japanese commas and full stops hang past the box at the end of the line
// they close rather than start the next one alone.
bool hangs(char32_t cp) { return isOneOf(cp, U"、。，．"); }

// Closing brackets, small kana and the like never start a line: the break
// moves before the letter they follow.
bool startsNoLine(char32_t cp) {
  return hangs(cp) || isOneOf(cp, U"）」』】〕〉》！？：；・ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々");
}

// Reads the letter before i, so i must be at least 1. wrapBefore() keeps to this, as it is called
// with a line that already has a letter.
bool breakBefore(const std::vector<char32_t>& text, size_t i) {
  char32_t prev = text[i - 1], cur = text[i];
  if (startsNoLine(cur)) return false;
  return prev == U' ' || TextLayout::isWide(prev) || TextLayout::isWide(cur);
}

// Holds the text and advances by reference, so both must outlive it.
class LineBreaker {
 public:
  LineBreaker(const std::vector<char32_t>& text, const std::vector<float>& adv, float wrapWidth)
      : text_(text), adv_(adv), wrap_(wrapWidth) {}

  std::vector<Line> run() {
    if (text_.empty()) return {};
    lines_.emplace_back();
    for (size_t i = 0; i < text_.size(); ++i) {
      if (text_[i] == U'\n') {
        // The line feed joins the line it closes, and a new line opens even at the end of the
        // text: "a\n" makes two lines, the second empty.
        finish(false);
        lines_.back().letters.push_back(i);
        lines_.emplace_back();
        continue;
      }
      if (wrap_ > 0 && text_[i] != U' ' && !hangs(text_[i]) && overflows(i)) wrapBefore(i);
      lines_.back().letters.push_back(i);
    }
    finish(false);
    return lines_;
  }

 private:
  float penOf(const Line& line) const {
    float pen = 0;
    for (size_t i : line.letters) pen += adv_[i];
    return pen;
  }

  bool overflows(size_t i) const {
    const Line& line = lines_.back();
    // An empty line takes any letter, so one wider than the box still gets a place. The small
    // margin absorbs rounding in the summed advances, so letters that exactly fill the box stay on
    // one line.
    return !line.letters.empty() && penOf(line) + adv_[i] > wrap_ + 1e-3f;
  }

  // Wraps before letter i when that is allowed, else after the last break
  // opportunity of the current line; with none, the word breaks at i.
  void wrapBefore(size_t i) {
    Line& line = lines_.back();
    size_t cut = line.letters.size();
    if (!breakBefore(text_, i)) {
      // The search stops at k = 1, so a cut leaves at least one letter behind. With "ab cd",
      // advances of 10 and a box of 40, d overflows; the search finds the break before c, leaving
      // "ab " with width 20 and moving c down to meet d.
      for (size_t k = line.letters.size(); k-- > 1;) {
        if (breakBefore(text_, line.letters[k])) {
          cut = k;
          break;
        }
      }
    }
    Line next;
    next.letters.assign(line.letters.begin() + long(cut), line.letters.end());
    line.letters.resize(cut);
    // finish() measures the last line, so it must run before the new one is pushed.
    finish(true);
    lines_.push_back(std::move(next));
  }

  void finish(bool wrapped) {
    Line& line = lines_.back();
    float width = penOf(line);
    if (wrapped)
      for (size_t k = line.letters.size(); k-- > 0 && text_[line.letters[k]] == U' ';) width -= adv_[line.letters[k]];
    line.width = width;
  }

  const std::vector<char32_t>& text_;
  const std::vector<float>& adv_;
  float wrap_;
  std::vector<Line> lines_;
};

// The share of the free room that goes before the content. Room is negative when the content is
// larger than the box: -20 centred gives -10, an equal overhang on both sides.
float alignOffset(float room, HAlign h) {
  switch (h) {
    case HAlign::Left: return 0;
    case HAlign::Centre: return room / 2;
    case HAlign::Right: return room;
  }
  return 0;
}

float alignOffset(float room, VAlign v) {
  switch (v) {
    case VAlign::Top: return 0;
    case VAlign::Centre: return room / 2;
    case VAlign::Bottom: return room;
  }
  return 0;
}

}  // namespace

bool TextLayout::isWide(char32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
         (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

TextLayoutResult TextLayout::layout(const std::vector<char32_t>& text, const Advance& advance, float lineHeight,
                                    Size2 box, HAlign h, VAlign v) {
  std::vector<float> adv(text.size());
  for (size_t i = 0; i < text.size(); ++i) adv[i] = text[i] == U'\n' ? 0 : advance(text[i]);
  std::vector<Line> lines = LineBreaker(text, adv, box.w).run();

  TextLayoutResult out;
  out.lines = int(lines.size());
  float longest = 0;
  for (const Line& line : lines) longest = std::max(longest, line.width);
  float blockHeight = float(lines.size()) * lineHeight;
  out.size = {box.w > 0 ? box.w : longest, box.h > 0 ? box.h : blockHeight};

  // Heights count up from the bottom. A block of two lines of 20 centred in a box 100 high has its
  // top at 100 - 30 = 70, and line centres at 60 and 40.
  float top = out.size.h - alignOffset(out.size.h - blockHeight, v);
  // Each index of the text lies in exactly one line, so the loops below fill every slot.
  out.letters.resize(text.size());
  for (size_t n = 0; n < lines.size(); ++n) {
    float pen = alignOffset(out.size.w - lines[n].width, h);
    float centreY = top - (float(n) + 0.5f) * lineHeight;
    for (size_t i : lines[n].letters) {
      LetterPlace& p = out.letters[i];
      p.cp = text[i];
      p.line = int(n);
      p.advance = adv[i];
      p.centre = {pen + adv[i] / 2, centreY};
      pen += adv[i];
    }
  }
  return out;
}

}  // namespace engine
