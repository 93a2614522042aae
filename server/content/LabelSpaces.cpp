#include "server/content/LabelSpaces.h"

const std::vector<LabelSpace>& LabelSpaces::all() {
  static const std::vector<LabelSpace> spaces = {
      // The quest list's button (544 wide), its label centred, 32 clear each side.
      {"quest list button", "master_quests", LabelSpace::NAME, 30, 480},
      // The stage list's button: from x 144 to 16 short of "消費スタミナ：99" (size 25), which
      // ends 32 before the button's right edge.
      {"stage list button", "master_stages", LabelSpace::NAME, 30, 152},
      // The quest result and stage windows (544 wide), centred, 32 clear each side.
      {"stage window", "master_stages", LabelSpace::NAME, 30, 480},
      // The unit detail's name strip: centred between the rarity stars and the grade icon.
      {"unit name strip", "master_units", LabelSpace::NAME, 50, 400},
      // The duel unit window: from x 122 to the close button.
      {"duel unit window", "master_units", LabelSpace::NAME, 30, 470},
      // The skill, in its brackets, on one line of the picture book's 496-wide description.
      {"unit description line", "master_units", LabelSpace::SKILL, 30, 496},
  };
  return spaces;
}

std::string LabelSpaces::skillName(const std::string& description) {
  const size_t open = description.rfind('<');
  const size_t close = description.rfind('>');
  if (open == std::string::npos || close == std::string::npos || close < open) return "";
  return description.substr(open, close - open + 1);
}

double LabelSpaces::ems(const std::string& text) {
  double width = 0;
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    unsigned code = lead < 0x80 ? lead : lead < 0xE0 ? lead & 0x1F : lead < 0xF0 ? lead & 0x0F : lead & 0x07;
    for (size_t k = 1; k < length && i + k < text.size(); ++k) code = code << 6 | (text[i + k] & 0x3F);
    const bool half = code < 0x80 || (code >= 0xFF61 && code <= 0xFF9F);
    width += half ? 0.5 : 1.0;
    i += length;
  }
  return width;
}
