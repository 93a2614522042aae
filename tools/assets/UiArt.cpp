/*
 * Registers the interface pictures by file name, each with a function that draws it. The small
 * helpers above add() paint one kind of picture each on a clear canvas, back to front, and Widgets
 * supplies the panels, buttons, strips and gauges. Some entries also carry the shared MENU name as
 * a third argument. The drawing functions capture their values by copy, so they stay valid after
 * the loops and tables in add() are gone.
 */
#include "tools/assets/UiArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/assets/Glyphs.h"
#include "tools/assets/Lettering.h"
#include "tools/assets/Widgets.h"

using namespace palette;

namespace {

std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

const char* const MENU = "MenuTexture";

// Copies a w x h rectangle whose top left is at x, y in src. The caller keeps the rectangle inside
// src, as no bounds are checked here.
Canvas cut(const Canvas& src, int x, int y, int w, int h) {
  Canvas out(w, h, CLEAR);
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) out.blend(i, j, src.at(x + i, y + j));
  }
  return out;
}

// The larger ink star goes first, so what the smaller one leaves uncovered becomes its outline.
Canvas pageStar(bool full) {
  Canvas c(24, 24, CLEAR);
  Paint p(c);
  Glyphs::star(p, 12, 13, 11.5f, 5.5f, withAlpha(INK, 220));
  Glyphs::star(p, 12, 13, 9, 4, full ? GOLD : Rgba{90, 96, 120, 255});
  return c;
}

// Half the shorter side is the corner radius, which makes the ends round in either direction: 16 x
// 96 and 20 x 10 give radii of 8 and 5.
Canvas pill(int w, int h, Rgba c1, Rgba c2) {
  Canvas c(w, h, CLEAR);
  Paint p(c);
  Box b{0, 0, static_cast<float>(w), static_cast<float>(h)};
  float r = std::min(w, h) / 2.0f;
  p.roundRect(b, r, withAlpha(INK, 160));
  p.roundRect(b.inset(1), r - 1, c1, c2);
  return c;
}

Canvas footerPillar() {
  Canvas c(32, 96, CLEAR);
  Paint p(c);
  p.roundRect({4, 2, 24, 92}, 8, withAlpha(INK, 230));
  p.roundRect({6, 4, 20, 88}, 6, GOLD, GOLD_DARK);
  p.roundRect({9, 7, 14, 82}, 4, NIGHT_TOP, NIGHT_BOTTOM);
  for (int color = 1; color <= 4; ++color) {
    // The four beads sit 21 px apart, at y 16, 37, 58 and 79, inside the dark inlay that runs from
    // 7 to 89.
    p.circle(16, 16 + (color - 1) * 21.0f, 5, shaded(element(color), 1.2f), shaded(element(color), 0.7f));
  }
  return c;
}

Canvas statusFrame() {
  Canvas c(640, 160, CLEAR);
  Paint p(c);
  Box all{0, 0, 640, 160};
  // The constant -1 counts every point as inside, so the gradient fills the whole box with square
  // corners.
  p.shape(all, [](float, float) { return -1.0f; }, Paint::vertical(all, withAlpha(NIGHT_TOP, 245), withAlpha(NIGHT_BOTTOM, 245)));
  // Each row is 44 px high with 4 px between rows; the last ends at 148, clear of the gold lines
  // that start at 154.
  for (float y : {8.0f, 56.0f, 104.0f}) p.roundRect({8, y, 624, 44}, 12, withAlpha(Rgba{10, 12, 30, 255}, 170));
  p.roundRect({0, 154, 640, 3}, 0, GOLD);
  p.roundRect({0, 157, 640, 3}, 0, GOLD_DARK);
  return c;
}

Canvas menuButton(Glyph glyph, const std::string& caption, bool selected) {
  Canvas c(96, 96, CLEAR);
  Paint p(c);
  Box b{2, 2, 92, 92};
  // The glow has to be painted before the plate, which then covers its middle and leaves only the
  // light around the rim.
  if (selected) p.glow(b.inset(4), Paint::roundBox(b.inset(4), 16), 6, withAlpha(GOLD, 200));
  Tone t = selected ? Tone{{92, 110, 190, 255}, {40, 50, 110, 255}} : Tone{NIGHT_TOP, NIGHT_BOTTOM};
  p.roundRect(b, 18, withAlpha(INK, 230));
  p.roundRect(b.inset(2), 16, selected ? GOLD : Rgba{130, 140, 176, 255}, selected ? GOLD_DARK : Rgba{64, 70, 100, 255});
  p.roundRect(b.inset(4.5f), 14, t.top, t.bottom);
  Rgba ink = selected ? GOLD : Rgba{220, 226, 244, 255};
  Glyphs::draw(p, glyph, 48, 40, 20, withAlpha(INK, 150));
  Glyphs::draw(p, glyph, 48, 38, 20, ink);
  Lettering::draw(c, caption, 48, 76, {16, WHITE, withAlpha(INK, 220), 2});
  return c;
}

Canvas loadBarFrame() { return Widgets::gaugeFrame(416, 32); }

}  // namespace

// Cuts one piece from a 65 x 65 panel, numbered left to right and then down. Columns and rows
// start at 0, 32 and 33, so the single middle pixel supplies the edges and centre. Piece 6 is
// column 2, row 1: x 33, y 32, 32 wide and 1 high. The panel's radius of 16 stays within the 32 px
// corners, which keeps the edge pieces straight.
Canvas UiArt::windowPiece(int piece) {
  const int k = WINDOW_CORNER, whole = 2 * k + 1;
  Canvas full = Widgets::panel(whole, whole, 16);
  int col = (piece - 1) % 3, row = (piece - 1) / 3;
  int x = col == 0 ? 0 : col == 1 ? k : k + 1, w = col == 1 ? 1 : k;
  int y = row == 0 ? 0 : row == 1 ? k : k + 1, h = row == 1 ? 1 : k;
  return cut(full, x, y, w, h);
}

void UiArt::add(Catalogue& c) {
  for (int piece = 1; piece <= 9; ++piece) c.add("window_" + two(piece) + ".png", [=] { return windowPiece(piece); });
  c.add("window_00.png", [] { return Widgets::panel(96, 96, 16); }, MENU);
  c.add("button_win_01_01.png", [] { return Widgets::button(160, 64, AZURE, Press::Normal); }, MENU);
  c.add("button_win_01_02.png", [] { return Widgets::button(160, 64, AZURE, Press::Pressed); }, MENU);
  c.add("unit_star_empty.png", [] { return pageStar(false); }, MENU);
  c.add("unit_star_full.png", [] { return pageStar(true); }, MENU);
  c.add("sidebar.png", [] { return pill(16, 96, Rgba{230, 236, 255, 220}, Rgba{150, 160, 200, 220}); }, MENU);
  c.add("scrollbar_vertical.png", [] { return pill(10, 20, Rgba{230, 236, 255, 220}, Rgba{150, 160, 200, 220}); });
  c.add("scrollbar_horizontal.png", [] { return pill(20, 10, Rgba{230, 236, 255, 220}, Rgba{150, 160, 200, 220}); });
  c.add("load_bar_frame.png", loadBarFrame);
  c.add("load_bar.png", [] { return Widgets::gaugeFill(400, 24, Rgba{140, 230, 255, 255}, Rgba{30, 130, 220, 255}); });

  c.add("frame_status.png", statusFrame, MENU);
  c.add("frame_menu_01.png", footerPillar, MENU);
  c.add("frame_menu_02.png", footerPillar, MENU);
  c.add("status_bar_01.png", [] { return Widgets::gaugeFill(326, 16, Rgba{200, 250, 110, 255}, Rgba{70, 170, 40, 255}); }, MENU);
  c.add("status_bar_02.png", [] { return Widgets::gaugeFill(326, 16, Rgba{140, 230, 255, 255}, Rgba{30, 130, 220, 255}); }, MENU);
  c.add("frame_title.png", [] { return Widgets::strip(640, 48, NIGHT_TOP, NIGHT_BOTTOM); });
  c.add("frame_marquee.png", [] { return Widgets::strip(640, 48, Rgba{30, 34, 60, 240}, Rgba{12, 14, 30, 240}); });

  struct Item {
    const char* name;
    Glyph glyph;
    const char* caption;
  };
  const Item items[] = {{"top", Glyph::Home, "トップ"},      {"quest", Glyph::Flag, "クエスト"}, {"duel", Glyph::Swords, "対戦"},
                        {"deck", Glyph::Cards, "デッキ"},    {"gshop", Glyph::Bag, "ショップ"},  {"other", Glyph::Dots, "その他"}};
  // The suffix is selected + 1, so "button_top_01.png" is the plain look and "button_top_02.png"
  // the selected one.
  for (const Item& item : items) {
    for (int selected = 0; selected <= 1; ++selected) {
      c.add(std::string("button_") + item.name + "_0" + std::to_string(selected + 1) + ".png",
            [=] { return menuButton(item.glyph, item.caption, selected == 1); });
    }
  }
  c.add("particle_texture.png", [] {
    Canvas dot(8, 8, CLEAR);
    Paint p(dot);
    Widgets::softGlow(p, {0, 0, 8, 8}, WHITE);
    return dot;
  });
}
