/*
 * Paints the pictures of the screens outside the duel and registers each one in the catalogue as a
 * file name with the function that draws it. ScreenArt::add is the way in: it registers some
 * pictures itself and hands the rest to addShop and addDeckPage, which in turn calls addSortIcons.
 * The painters build a canvas from back to front, so the order of their drawing calls decides what
 * covers what. They take no state from one another, only their arguments and the shared palette.
 */
#include "tools/assets/ScreenArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/assets/Glyphs.h"
#include "tools/assets/IconArt.h"
#include "tools/assets/Lettering.h"
#include "tools/assets/Resample.h"
#include "tools/assets/UnitArt.h"
#include "tools/assets/Widgets.h"

using namespace palette;

namespace {

// Pads to two digits for file names: 7 gives "07" and 12 gives "12".
std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

const Lettering::Style TITLE{40, WHITE, INK, 3};

// Normal and pressed pictures of one button, named name + "01" / "02" unless given.
void pair(Catalogue& c, const std::string& first, const std::string& second, int w, int h, Tone tone, Label label) {
  // Both painters hold their own copies of size, tone and label, so they do not depend on the
  // arguments of pair() once it has returned.
  c.add(first, [=] { return Widgets::button(w, h, tone, Press::Normal, label); });
  c.add(second, [=] { return Widgets::button(w, h, tone, Press::Pressed, label); });
}

// The four discs sit a quarter turn apart, 26 from the point (80, 80): colour 1 lands at (80,
// 106), 2 at (54, 80), 3 at (80, 54) and 4 at (106, 80). The dark diamond is painted after them
// and so covers their inner parts.
Canvas companyLogo() {
  Canvas c(480, 160, CLEAR);
  Paint p(c);
  for (int color = 1; color <= 4; ++color) {
    float a = static_cast<float>(M_PI) / 2 * color;
    p.circle(80 + 26 * std::cos(a), 80 + 26 * std::sin(a), 18, shaded(element(color), 1.15f), shaded(element(color), 0.75f));
  }
  p.polygon({{80, 44}, {96, 80}, {80, 116}, {64, 80}}, INK);
  Lettering::draw(c, "QUILLMAR", 290, 66, {44, INK, CLEAR, 0, Lettering::Face::Latin});
  Lettering::draw(c, "GAME WORKS", 290, 112, {24, Rgba{90, 96, 120, 255}, CLEAR, 0, Lettering::Face::Latin});
  return c;
}

Canvas titleLogo() {
  Canvas c(560, 320, CLEAR);
  Paint p(c);
  Widgets::softGlow(p, {0, 40, 560, 280}, withAlpha(Rgba{120, 140, 255, 255}, 150));
  for (int color = 1; color <= 4; ++color) {
    // Subtracting 2.5, the middle of 1 to 4, centres the row on x = 280: the discs stand at 175,
    // 245, 315 and 385. Each gets a dark disc first as a rim, then the colour, then a small
    // highlight up and to the left.
    float x = 280 + (color - 2.5f) * 70;
    p.circle(x, 46, 22, withAlpha(INK, 220));
    p.circle(x, 46, 19, shaded(element(color), 1.3f), shaded(element(color), 0.65f));
    p.circle(x - 6, 39, 6, withAlpha(WHITE, 140));
  }
  Lettering::draw(c, "Quillmar", 280, 140, {86, GOLD, INK, 5, Lettering::Face::Latin});
  Lettering::draw(c, "of Varnel", 280, 220, {44, PARCHMENT, INK, 4, Lettering::Face::Latin});
  Lettering::draw(c, "ヴァーネルの魔導書", 280, 286, {30, WHITE, INK, 3});
  return c;
}

Canvas textImage(int w, int h, const std::string& text, const Lettering::Style& style) {
  Canvas c(w, h, CLEAR);
  Lettering::draw(c, text, w / 2, h / 2, style);
  return c;
}

// The letters are centred on the gold pill, which spans 10 to 74 across and 16 to 48 down, hence
// the point (42, 32). Moving the pill means moving the text with it.
Canvas idBox() {
  Canvas c(320, 64, CLEAR);
  Paint p(c);
  Box b{1, 8, 318, 48};
  p.roundRect(b, 24, withAlpha(INK, 200));
  p.roundRectStroke(b, 24, 2, GOLD);
  p.roundRect({10, 16, 64, 32}, 16, GOLD, GOLD_DARK);
  Lettering::draw(c, "ID", 42, 32, {20, INK, CLEAR, 0, Lettering::Face::Latin});
  return c;
}

Canvas nameBox() {
  Canvas c(48, 48, CLEAR);
  Paint p(c);
  Box b{0.5f, 0.5f, 47, 47};
  Widgets::rimmed(p, b, 12, {{252, 250, 242, 255}, {232, 226, 210, 255}}, 3);
  return c;
}

// The colour indexes both word tables directly, so it must be 1 to 4; the empty entry at 0 only
// keeps the numbering from starting at zero.
Canvas colourChoice(int color) {
  static const char* const NAMES[] = {"", "火", "草", "光", "水"};
  static const char* const WORDS[] = {"", "炎のちから", "森のちから", "光のちから", "水のちから"};
  Canvas c(582, 502, CLEAR);
  Paint p(c);
  Tone t = elementTone(color);
  Box b{2, 2, 578, 498};
  Widgets::rimmed(p, b, 32, t, 6);
  p.circle(291, 210, 150, withAlpha(WHITE, 40));
  // The first box is the area the stroke is painted in, here the whole canvas, while the disc
  // gives the outline. It repeats the centre and radius of the filled circle above, so the ring
  // follows its edge.
  p.stroke({0, 0, 582, 502}, Paint::disc(291, 210, 150), 8, withAlpha(WHITE, 160));
  Lettering::draw(c, NAMES[color], 291, 210, {170, WHITE, withAlpha(INK, 220), 6});
  Lettering::draw(c, WORDS[color], 291, 420, {48, WHITE, withAlpha(INK, 220), 4});
  return c;
}

Canvas pageArrow(bool right) {
  Canvas c(48, 64, CLEAR);
  Paint p(c);
  // The sign mirrors the arrow about x = 24. Pointing right, the tip is at 42 and the base at 10;
  // pointing left, they are at 6 and 38. The smaller gradient triangle on top leaves the dark one
  // showing as a border.
  float d = right ? 1 : -1;
  std::vector<Pt> shape{{24 + d * 18, 32}, {24 - d * 14, 4}, {24 - d * 14, 60}};
  p.polygon(shape, withAlpha(INK, 220));
  std::vector<Pt> inner{{24 + d * 12, 32}, {24 - d * 10, 12}, {24 - d * 10, 52}};
  p.shape(Paint::boundsOf(inner), Paint::poly(inner), Paint::vertical({0, 12, 48, 40}, Rgba{255, 236, 150, 255}, GOLD_DARK));
  return c;
}

// A narrow plate whose caption runs downwards, one character under the other.
// A box behind the other shows only the top 64 pixels of its tag, so a long
// caption packs its letters closer to stay within them.
Canvas verticalTag(const std::string& caption) {
  // Splits the caption into whole characters by the length that the first byte of each UTF-8
  // sequence announces, since cutting by bytes would break Japanese text. A kanji such as 所 starts
  // with 0xE6 and so takes three bytes. The caption has to be valid UTF-8.
  std::vector<std::string> letters;
  for (size_t i = 0; i < caption.size();) {
    const auto lead = static_cast<unsigned char>(caption[i]);
    const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    letters.push_back(caption.substr(i, n));
    i += n;
  }
  constexpr int kMaxHeight = 64;
  constexpr int kInset = 4;
  const int count = static_cast<int>(letters.size());
  // Shares the 56 pixels between the insets among the characters, with at most 18 each. Two
  // characters get 18 and a plate 44 high; four get 14 and a plate of exactly 64. The lower bound
  // of 1 on the count avoids dividing by zero for an empty caption.
  const int letter = std::min(18, (kMaxHeight - kInset * 2) / std::max(1, count));
  // Letters may be 2 larger than their spacing, up to 18, so four characters spaced 14 apart are
  // drawn at size 16.
  const int size = std::min(18, letter + 2);
  Canvas c = Widgets::plate(36, kInset * 2 + letter * count, "", 18, SLATE);
  // Each character is centred in its own step: with a spacing of 14 the centres fall at 11, 25, 39
  // and 53. The long vowel mark is a horizontal stroke, so it is swapped for a vertical bar to
  // suit text that runs downwards.
  for (int i = 0; i < count; ++i)
    Lettering::draw(c, letters[size_t(i)] == "ー" ? "｜" : letters[size_t(i)], 18, kInset + letter / 2 + letter * i,
                    {size, WHITE, withAlpha(INK, 200), 1});
  return c;
}

// A big menu panel button: a title, a large glyph and a caption line.
Canvas menuPanel(const std::string& title, Glyph glyph, Tone tone, const std::string& caption) {
  Canvas c(576, 512, CLEAR);
  Paint p(c);
  Widgets::drawPanel(p, {0, 0, 576, 512}, 24);
  // The centre of this box is (288, 246), which the glow and the white glyph below use as plain
  // numbers. Keep the three in step when the box moves.
  Box art{32, 96, 512, 300};
  p.roundRect(art, 20, tone.top, tone.bottom);
  p.glow(art, Paint::disc(288, 246, 110), 40, withAlpha(WHITE, 60));
  // The dark copy goes first and slightly lower, so that it shows as a shadow beneath the white
  // glyph.
  Glyphs::draw(p, glyph, 290, 252, 96, withAlpha(INK, 140));
  Glyphs::draw(p, glyph, 288, 246, 96, WHITE);
  Lettering::draw(c, title, 288, 52, {48, GOLD, INK, 3});
  Lettering::draw(c, caption, 288, 448, {28, WHITE, INK, 2});
  return c;
}

Canvas lotteryPage(const std::string& title, Tone tone) {
  Canvas c(576, 512, CLEAR);
  Paint p(c);
  Widgets::drawPanel(p, {0, 0, 576, 512}, 24);
  // The page's buttons stand 72 up from its bottom edge, below the art.
  Box art{24, 84, 528, 240};
  p.roundRect(art, 20, tone.top, tone.bottom);
  for (int i = 0; i < 3; ++i) {
    // Puts the crystals at x = 168, 288 and 408, evenly about the middle of the page, with the
    // centre one larger and brighter.
    float x = 168 + i * 120.0f, s = i == 1 ? 90 : 60;
    Glyphs::draw(p, Glyph::Crystal, x + 3, 208, s, withAlpha(INK, 120));
    Glyphs::draw(p, Glyph::Crystal, x, 204, s, i == 1 ? Rgba{190, 236, 255, 255} : Rgba{150, 200, 250, 255});
  }
  Lettering::draw(c, title, 288, 48, {44, GOLD, INK, 3});
  return c;
}

// One painter serves both lottery backgrounds: a bright one with rays for the reveal, and a dark
// one with rings and a star for the wait before it.
Canvas crystalScreen(bool reveal) {
  Canvas c = reveal ? Widgets::backdrop(ScreenArt::SCREEN_W, ScreenArt::SCREEN_H, Rgba{90, 70, 160, 255}, Rgba{20, 16, 50, 255},
                                        Rgba{255, 230, 160, 255}, 41)
                    : Widgets::backdrop(ScreenArt::SCREEN_W, ScreenArt::SCREEN_H, Rgba{20, 30, 80, 255}, Rgba{6, 8, 26, 255},
                                        Rgba{120, 200, 255, 255}, 17);
  Paint p(c);
  float cx = ScreenArt::SCREEN_W / 2.0f, cy = ScreenArt::SCREEN_H / 2.0f;
  if (reveal) {
    for (int i = 0; i < 16; ++i) {
      // Sixteen thin wedges start 22.5 degrees apart, each 0.12 radians or about 7 degrees wide.
      // Their length of 1400 exceeds the distance from the centre to a corner, about 673, so the
      // outer ends stay off the picture.
      float a0 = static_cast<float>(M_PI) * i / 8, a1 = a0 + 0.12f;
      p.polygon({{cx, cy}, {cx + 1400 * std::cos(a0), cy + 1400 * std::sin(a0)}, {cx + 1400 * std::cos(a1), cy + 1400 * std::sin(a1)}},
                withAlpha(WHITE, 22));
    }
  } else {
    // The box repeats the screen size as plain numbers, as does the one in synthesisScreen. Change
    // them together with SCREEN_W and SCREEN_H, or the rings may be cut off.
    for (float r : {300.0f, 250.0f}) p.stroke({0, 0, 720, 1138}, Paint::disc(cx, cy, r), 3, withAlpha(Rgba{140, 210, 255, 255}, 90));
    // Each line joins a point to the one a third of a turn (2.094 radians) further on. Starting
    // from six points 60 degrees apart, this draws two interlocked triangles, a six-pointed star
    // that touches the inner ring.
    for (int i = 0; i < 6; ++i) {
      float a = static_cast<float>(M_PI) / 3 * i;
      p.line({cx + 250 * std::cos(a), cy + 250 * std::sin(a)}, {cx + 250 * std::cos(a + 2.094f), cy + 250 * std::sin(a + 2.094f)}, 2,
             withAlpha(Rgba{140, 210, 255, 255}, 70));
    }
  }
  return c;
}

Canvas synthesisScreen() {
  Canvas c = Widgets::backdrop(ScreenArt::SCREEN_W, ScreenArt::SCREEN_H, Rgba{60, 24, 90, 255}, Rgba{12, 6, 30, 255},
                               Rgba{255, 170, 240, 255}, 73);
  Paint p(c);
  float cx = ScreenArt::SCREEN_W / 2.0f, cy = ScreenArt::SCREEN_H / 2.0f;
  Rgba line = withAlpha(Rgba{255, 200, 250, 255}, 90);
  for (float r : {320.0f, 290.0f, 180.0f}) p.stroke({0, 0, 720, 1138}, Paint::disc(cx, cy, r), 3, line);
  for (int i = 0; i < 5; ++i) {
    // Starts at the top, because y grows downwards and the quarter turn is subtracted. Each line
    // then runs 144 degrees on, skipping one of the five points, so the five lines close into a
    // single star on the ring of radius 290.
    float a = static_cast<float>(M_PI) * 2 * i / 5 - static_cast<float>(M_PI) / 2;
    float b = a + static_cast<float>(M_PI) * 4 / 5;
    p.line({cx + 290 * std::cos(a), cy + 290 * std::sin(a)}, {cx + 290 * std::cos(b), cy + 290 * std::sin(b)}, 3, line);
  }
  for (int color = 1; color <= 4; ++color) {
    // The extra eighth of a turn puts the four discs on the diagonals, at 135, 225, 315 and 405
    // degrees, on the outermost ring.
    float a = static_cast<float>(M_PI) / 2 * color + static_cast<float>(M_PI) / 4;
    float x = cx + 320 * std::cos(a), y = cy + 320 * std::sin(a);
    p.glow({x - 20, y - 20, 40, 40}, Paint::disc(x, y, 20), 24, withAlpha(element(color), 200));
    p.circle(x, y, 20, shaded(element(color), 1.3f), shaded(element(color), 0.7f));
  }
  return c;
}

// The frame is made of three nested fills, not strokes. Each corner radius shrinks by the same
// amount as its inset, 12 to 10.5 to 8.5, which keeps the corners concentric. The art callback
// draws after the frame and before the caption, so it should stay around (48, 30), clear of the
// text at y = 62.
Canvas sortTile(const std::string& caption, const std::function<void(Paint&)>& art) {
  Canvas c(96, 80, CLEAR);
  Paint p(c);
  Box b{0.5f, 0.5f, 95, 79};
  p.roundRect(b, 12, withAlpha(INK, 220));
  p.roundRect(b.inset(1.5f), 10.5f, Rgba{130, 140, 176, 255}, Rgba{64, 70, 100, 255});
  p.roundRect(b.inset(3.5f), 8.5f, NIGHT_TOP, NIGHT_BOTTOM);
  art(p);
  Lettering::draw(c, caption, 48, 62, {16, WHITE, withAlpha(INK, 220), 2});
  return c;
}

void addSortIcons(Catalogue& c) {
  static const char* const COLOR_WORD[] = {"", "火", "草", "光", "水"};
  // Kind and value make up the file name, so each pair must be used once: kind 1 with value 3
  // gives "sort_icon_01_03_01.png". The helper itself refers to the catalogue, but the painter it
  // registers owns copies of the caption and the art function.
  auto add = [&c](int kind, int value, std::string caption, std::function<void(Paint&)> art) {
    c.add("sort_icon_" + two(kind) + "_" + two(value) + "_01.png", [=] { return sortTile(caption, art); });
  };
  for (int color = 1; color <= 4; ++color) {
    add(1, color, std::string(COLOR_WORD[color]) + "属性", [color](Paint& p) {
      p.circle(48, 30, 17, withAlpha(INK, 200));
      p.circle(48, 30, 15, shaded(element(color), 1.3f), shaded(element(color), 0.7f));
    });
  }
  for (int grade = 1; grade <= 3; ++grade) {
    add(2, grade, "ランク" + std::to_string(grade), [grade](Paint& p) {
      // Centres one to three stars on x = 48 with 22 between them: one stands at 48, two at 37 and
      // 59, three at 26, 48 and 70.
      for (int i = 0; i < grade; ++i) Glyphs::star(p, 48 + (i - (grade - 1) / 2.0f) * 22, 30, 11, 5, GOLD);
    });
  }
  for (int color = 1; color <= 4; ++color) {
    add(3, color, std::string(COLOR_WORD[color]) + "の石", [color](Paint& p) {
      for (int i = 0; i < 3; ++i) {
        float x = 28 + i * 20.0f;
        p.circle(x, 30, 9, withAlpha(INK, 220));
        p.circle(x, 30, 7.5f, shaded(element(color), 1.35f), shaded(element(color), 0.6f));
      }
    });
  }
  add(4, 1, "お気に入り", [](Paint& p) { Glyphs::draw(p, Glyph::Heart, 48, 30, 15, HEART); });
  add(4, 2, "指定なし", [](Paint& p) { Glyphs::draw(p, Glyph::Ban, 48, 30, 15, Rgba{176, 184, 200, 255}); });
  add(5, 1, "新しい順", [](Paint& p) { Glyphs::draw(p, Glyph::ArrowDown, 48, 30, 15, Rgba{130, 220, 255, 255}); });
  add(5, 2, "古い順", [](Paint& p) { Glyphs::draw(p, Glyph::ArrowUp, 48, 30, 15, Rgba{130, 220, 255, 255}); });
  // The two experience icons differ only in how far the same gauge is filled, 44 wide here against
  // 14 in the next.
  add(6, 1, "経験値多い", [](Paint& p) {
    p.roundRect({20, 22, 56, 16}, 8, withAlpha(INK, 220));
    p.roundRect({22, 24, 44, 12}, 6, Rgba{140, 230, 255, 255}, Rgba{30, 130, 220, 255});
  });
  add(6, 2, "経験値少ない", [](Paint& p) {
    p.roundRect({20, 22, 56, 16}, 8, withAlpha(INK, 220));
    p.roundRect({22, 24, 14, 12}, 6, Rgba{140, 230, 255, 255}, Rgba{30, 130, 220, 255});
  });
  static const char* const SKILL_WORD[] = {"", "攻撃", "封印", "移動", "回復", "蘇生", "特殊", "なし"};
  for (int family = 1; family <= 7; ++family) {
    add(7, family, SKILL_WORD[family], [family](Paint& p) {
      // The badge is 40 by 30, so pasting its corner at (28, 15) centres it on (48, 30) like the
      // other icons.
      Canvas badge = IconArt::skillBadge(40, 30, family, true);
      Resample::paste(p.canvas(), badge, 28, 15);
    });
  }
}

void addDeckPage(Catalogue& c) {
  // The deck page puts it on the menu bar's last button: as large, so that it covers it whole.
  c.add("button_sort_01.png", [] { return Widgets::button(96, 96, SLATE, Press::Normal, {"並替", 22}); });
  c.add("unit_expframe.png", [] { return Widgets::gaugeFrame(320, 32); });
  // The fills are 32 narrower and 16 lower than the frame registered before them, which leaves a
  // margin for its border. The larger set further down leaves 64 and 28.
  c.add("unit_expbar_01.png", [] { return Widgets::gaugeFill(288, 16, Rgba{140, 230, 255, 255}, Rgba{30, 130, 220, 255}); });
  c.add("unit_expbar_02.png", [] { return Widgets::gaugeFill(288, 16, Rgba{255, 236, 140, 255}, Rgba{220, 140, 30, 255}); });
  c.add("deck_menu_01.png", [] { return menuPanel("デッキ編集", Glyph::Cards, AZURE, "デッキを組みかえる"); });
  c.add("deck_menu_02.png", [] { return menuPanel("強化", Glyph::Hammer, VIOLET, "合成・進化・スキル開放"); });
  c.add("deck_menu_03.png", [] { return menuPanel("売却", Glyph::Coin, AMBER, "ユニットをコインにかえる"); });
  c.add("window_deck_main.png", [] { return Widgets::panel(640, 416, 20); });
  c.add("window_deck_sub.png", [] { return Widgets::panel(640, 416, 20); });
  for (int n = 1; n <= 9; ++n) {
    c.add("deck_txt_" + two(n) + ".png", [=] {
      // The plate is made without a caption, so that the digit can be drawn on it in the Latin
      // face and with its own outline.
      Canvas p = Widgets::plate(48, 32, "", 18, AZURE);
      Lettering::draw(p, std::to_string(n), 24, 16, {22, WHITE, withAlpha(INK, 220), 2, Lettering::Face::Latin});
      return p;
    });
  }
  struct Caption {
    int n;
    const char* text;
  };
  // Tags on a box's left edge, read top to bottom.
  for (Caption cap : {Caption{10, "所持一覧"}, {12, "素材"}, {13, "売却"}, {14, "交換"}, {15, "図鑑"}, {16, "デッキ"}}) {
    // The numbers continue after the digit tags but skip 11, so the file name comes from the
    // stored number and not from the position in the list. The text pointer stays valid in the
    // painter because it points to a string literal.
    c.add("deck_txt_" + two(cap.n) + ".png", [=] { return verticalTag(cap.text); });
  }
  addSortIcons(c);
  c.add("gousei_bg.png", synthesisScreen);
  c.add("unit_expframe_02.png", [] { return Widgets::gaugeFrame(576, 48); });
  c.add("unit_expbar_02_01.png", [] { return Widgets::gaugeFill(512, 20, Rgba{140, 230, 255, 255}, Rgba{30, 130, 220, 255}); });
  c.add("unit_expbar_02_02.png", [] { return Widgets::gaugeFill(512, 20, Rgba{255, 236, 140, 255}, Rgba{220, 140, 30, 255}); });
  const char* const titles[] = {"合成成功！", "進化成功！", "スキル開放！"};
  for (int i = 0; i < 3; ++i) {
    // The painter captures this string by value, so it does not refer to the local titles array.
    std::string t = titles[i];
    c.add("gousei_txt_" + two(i + 1) + ".png", [=] { return Widgets::banner(512, 128, t, 60, GOLD, Rgba{120, 40, 140, 255}, true); });
  }
  c.add("window_trade.png", [] { return Widgets::panel(576, 128, 18); });
}

void addShop(Catalogue& c) {
  // The lessons send the player to [ガチャ].
  c.add("gacha_menu.png", [] { return menuPanel("ガチャ", Glyph::Crystal, VIOLET, "ユニットを召喚する"); });
  c.add("shop_menu.png", [] { return menuPanel("ショップ", Glyph::Bag, AMBER, "アイテムを買う"); });
  c.add("gacha_menu01.png", [] { return lotteryPage("コイン召喚", AZURE); });
  c.add("gacha_menu02.png", [] { return lotteryPage("クリスタル召喚", VIOLET); });
  pair(c, "button_gacha_nomal_a01.png", "button_gacha_nomal_a02.png", 192, 96, AZURE, {"1回召喚", 26});
  // The shop's lesson names the five-unit button by its caption.
  pair(c, "button_gacha_nomal_b01.png", "button_gacha_nomal_b02.png", 192, 96, AZURE, {"PACK", 30});
  pair(c, "button_gacha_rare_b01.png", "button_gacha_rare_b02.png", 192, 96, VIOLET, {"召喚する", 26});
  pair(c, "button_gacha_event_b01.png", "button_gacha_event_b02.png", 192, 96, AMBER, {"祭典召喚", 26});
  // Both backgrounds need an argument and are therefore wrapped in a lambda, while painters
  // without parameters, such as synthesisScreen, are passed as they are.
  c.add("gacha_bg.png", [] { return crystalScreen(false); });
  c.add("gacha_bg_02.png", [] { return crystalScreen(true); });
  c.add("gacha_txt.png", [] { return Widgets::banner(384, 96, "ユニット獲得！", 44, GOLD, Rgba{40, 50, 130, 255}, true); });
  // Shared by the lottery reveal, where it stands over the illustration's bottom band,
  // so it stays low; the lobby sets its record text small enough to fit.
  c.add("window_duel_info.png", [] { return Widgets::panel(576, 224, 18); });
}

}  // namespace

// File names are fixed keys here, so a renamed picture has to be renamed wherever it is asked for.
// Pictures with a pressed state go through pair(), which needs both names spelled out.
void ScreenArt::add(Catalogue& c) {
  c.add("company_logo.png", companyLogo);
  c.add("top_bg.png", [] { return Widgets::backdrop(SCREEN_W, SCREEN_H, Rgba{60, 70, 140, 255}, Rgba{14, 16, 40, 255}, Rgba{150, 170, 255, 255}, 7); });
  c.add("title_logo.png", titleLogo);
  c.add("title_text.png", [] { return textImage(400, 48, "画面をタップしてください", {30, WHITE, INK, 3}); });
  c.add("box_id.png", idBox);
  c.add("copyright_txt.png", [] { return textImage(600, 24, "(C) QUILLMAR GAME WORKS", {14, Rgba{220, 224, 240, 255}, INK, 1, Lettering::Face::Latin}); });

  // An empty label leaves this wide button blank in both states.
  pair(c, "button_menu_01.png", "button_menu_02.png", 544, 112, SLATE, {});
  pair(c, "button_quest_continue_01.png", "button_quest_continue_02.png", 272, 96, JADE, {"つづきから", 32, Glyph::ArrowRight, true});
  pair(c, "button_quest_start_01.png", "button_quest_start_02.png", 272, 96, AMBER, {"スタート", 32, Glyph::Flag, true});
  c.add("window_quest_info.png", [] { return Widgets::panel(544, 320, 20); });
  c.add("load_text.png", [] { return textImage(256, 64, "よみこみ中…", {32, Rgba{40, 48, 90, 255}, CLEAR, 0}); });

  c.add("name_box.png", nameBox);
  // Capturing by value matters here: each painter must keep the colour of its own turn, not refer
  // to a loop variable that is gone afterwards.
  for (int color = 1; color <= 4; ++color) c.add("tutorial_unit_" + two(color) + ".png", [=] { return colourChoice(color); });
  c.add("icon_next_01.png", [] { return pageArrow(true); });
  c.add("icon_next_02.png", [] { return pageArrow(false); });

  addShop(c);
  addDeckPage(c);

  c.add("window_deck_zukan.png", [] { return Widgets::panel(640, 560, 20); });
  pair(c, "button_duel_start_01.png", "button_duel_start_02.png", 272, 96, CRIMSON, {"対戦開始", 32, Glyph::Swords, true});
  pair(c, "button_grade_start_01.png", "button_grade_start_02.png", 272, 96, VIOLET, {"段位戦", 32, Glyph::Crown, true});
  pair(c, "button_record_01.png", "button_record_02.png", 208, 96, SLATE, {"戦績", 30, Glyph::Scroll, true});
  pair(c, "button_reward_01.png", "button_reward_02.png", 208, 96, AMBER, {"報酬", 30, Glyph::Gem, true});
}
