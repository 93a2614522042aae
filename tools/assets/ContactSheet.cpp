/*
 * Lays thumbnails out in a grid, 48 to a page, in the map's name order, and writes each page as a
 * PNG. Each picture is scaled to fit its cell, pasted in the middle and captioned below. An empty
 * map writes no page.
 */
#include "tools/assets/ContactSheet.h"

#include <algorithm>
#include <vector>

#include "tools/art/PngWriter.h"
#include "tools/assets/Lettering.h"
#include "tools/assets/Resample.h"

namespace {

Canvas page() {
  Canvas c(ContactSheet::COLUMNS * ContactSheet::CELL, ContactSheet::ROWS * (ContactSheet::CELL + ContactSheet::CAPTION));
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      std::uint8_t v = ((x / 8 + y / 8) % 2) ? 150 : 110;
      c.blend(x, y, {v, v, v, 255});
    }
  }
  return c;
}

Canvas thumbnail(const Canvas& src, int box) {
  // Keeps the proportions and at most doubles the size: 640x256 in a box of 128 scales by 0.2 to
  // 128x51. A side that would truncate to 0 becomes 1.
  double scale = std::min(2.0, std::min(static_cast<double>(box) / src.width(), static_cast<double>(box) / src.height()));
  int w = std::max(1, static_cast<int>(src.width() * scale)), h = std::max(1, static_cast<int>(src.height() * scale));
  return Resample::area(src, 0, 0, src.width(), src.height(), w, h);
}

}  // namespace

void ContactSheet::write(const std::map<std::string, Canvas>& pictures, const OutputDir& out) {
  std::vector<const std::pair<const std::string, Canvas>*> all;
  for (const auto& p : pictures) all.push_back(&p);
  const int perPage = COLUMNS * ROWS, box = CELL - 8;
  for (std::size_t first = 0, n = 1; first < all.size(); first += perPage, ++n) {
    Canvas sheet = page();
    for (std::size_t i = first; i < std::min(all.size(), first + perPage); ++i) {
      int slot = static_cast<int>(i - first);
      // Slot 10 is column 2 of row 1: x = 272, y = 154.
      int x = slot % COLUMNS * CELL, y = slot / COLUMNS * (CELL + CAPTION);
      Canvas thumb = thumbnail(all[i]->second, box);
      Resample::paste(sheet, thumb, x + (CELL - thumb.width()) / 2, y + (CELL - thumb.height()) / 2);
      // Drops the last four characters, taken to be an extension such as ".png".
      std::string label = all[i]->first.substr(0, all[i]->first.size() - 4);
      if (label.size() > 22) label = label.substr(0, 21) + "~";
      Lettering::draw(sheet, label, x + CELL / 2, y + CELL + CAPTION / 2, {10, {255, 255, 255, 255}, {0, 0, 0, 255}, 1, Lettering::Face::Latin});
    }
    out.write("contact_" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".png", PngWriter::encode(sheet));
  }
}
