/*
 * Registers the duel's pictures in the catalogue and holds the code that draws them. Adding a
 * picture stores a name, a sheet and a callable; the drawing happens when that callable is run,
 * after the registering function may have returned, so the lambdas hold copies of what they need.
 * Each drawing function starts a new canvas, paints from back to front and returns it, and those
 * here keep no changing state between calls. Landscapes are derived from the image name alone, so
 * a name picks the same scene and seed each time.
 */
#include "tools/assets/DuelArt.h"

#include <algorithm>
#include <cmath>

#include "tools/assets/Glyphs.h"
#include "tools/assets/Lettering.h"
#include "tools/assets/Widgets.h"

using namespace palette;

namespace {

// Pads to two digits: 7 gives "07", while 12 stays "12".
std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

const char* const DIALOG = "duel_dialog";
const char* const END = "end_info";
const char* const BG = "bg_frame";

struct Scene {
  Rgba skyTop, skyBottom, hills, glow;
};

// Each battle image picks a landscape by its name, so new battle rows get a picture too.
Scene sceneFor(const std::string& image) {
  static const Scene scenes[] = {
      {{54, 70, 130, 255}, {22, 30, 60, 255}, {30, 44, 70, 255}, {160, 190, 255, 255}},    // night plain
      {{240, 170, 110, 255}, {90, 60, 90, 255}, {70, 46, 60, 255}, {255, 210, 140, 255}},  // dusk road
      {{60, 130, 100, 255}, {14, 40, 34, 255}, {16, 56, 40, 255}, {160, 255, 190, 255}},   // deep forest
      {{96, 70, 150, 255}, {24, 16, 50, 255}, {40, 30, 70, 255}, {220, 170, 255, 255}},    // tower
      {{70, 150, 210, 255}, {20, 50, 110, 255}, {24, 60, 96, 255}, {180, 230, 255, 255}},  // lake
  };
  unsigned h = 0;
  // A rolling hash in unsigned arithmetic, where overflow wraps by definition. The cast keeps
  // bytes above 127, as in UTF-8 names, from turning negative where char is signed.
  for (char ch : image) h = h * 31 + static_cast<unsigned char>(ch);
  // Scene 0 is kept for "bg_00_01"; other names share the four after it. "a" hashes to 97, and 1 +
  // 97 % 4 = 2 picks the deep forest. The 4 has to follow the table's length, and reordering the
  // table changes existing pictures.
  return scenes[image == "bg_00_01" ? 0 : 1 + h % 4];
}

Canvas sideFrame(int color, bool right) {
  Canvas c(226, 184, CLEAR);
  Paint p(c);
  Box b{2, 2, 222, 180};
  Tone t = elementTone(color);
  Widgets::rimmed(p, b, 28, {shaded(t.top, 0.8f), shaded(t.bottom, 0.6f)}, 5);
  p.roundRect(b.inset(16), 14, withAlpha(Rgba{8, 10, 24, 255}, 200));
  float gx = right ? 196 : 30;
  for (int i = 0; i < 3; ++i) {
    // The three gems are centred at y 50, 92 and 134. Each is a dark diamond with a smaller bright
    // one over it, which leaves a dark edge.
    float y = 50 + i * 42.0f;
    p.polygon({{gx, y - 9}, {gx + 9, y}, {gx, y + 9}, {gx - 9, y}}, withAlpha(INK, 220));
    p.polygon({{gx, y - 6}, {gx + 6, y}, {gx, y + 6}, {gx - 6, y}}, shaded(element(color), 1.3f));
  }
  return c;
}

Canvas turnPlate(bool player) {
  Canvas c(640, 128, CLEAR);
  Paint p(c);
  Rgba band = player ? Rgba{30, 90, 200, 230} : Rgba{180, 40, 50, 230};
  p.polygon({{0, 20}, {640, 20}, {640, 108}, {0, 108}}, band);
  // The gold lines sit just outside the band, on rows 16 to 19 and 108 to 111.
  p.roundRect({0, 16, 640, 4}, 0, GOLD);
  p.roundRect({0, 108, 640, 4}, 0, GOLD);
  Lettering::draw(c, player ? "あなたのターン" : "あいてのターン", 320, 64, {56, WHITE, withAlpha(INK, 230), 4});
  return c;
}

Canvas versus() {
  Canvas c(256, 160, CLEAR);
  Paint p(c);
  // The glow is painted first so that it lies behind the letters.
  p.glow({40, 30, 176, 100}, Paint::roundBox({60, 40, 136, 80}, 30), 30, withAlpha(Rgba{255, 200, 80, 255}, 160));
  Lettering::draw(c, "VS", 128, 80, {110, GOLD, Rgba{150, 20, 30, 255}, 6, Lettering::Face::Latin});
  return c;
}

Canvas whiteLine() {
  Canvas c(640, 8, CLEAR);
  for (int y = 0; y < 8; ++y) {
    // Brightness falls off from the middle, which lies between rows 3 and 4: those two get t =
    // 0.875 and alpha 223, rows 0 and 7 get t = 0.125 and alpha 31.
    float t = 1 - std::fabs(y - 3.5f) / 4;
    for (int x = 0; x < 640; ++x) c.blend(x, y, withAlpha(WHITE, static_cast<int>(255 * t)));
  }
  return c;
}

Canvas controlArrow(Glyph glyph, Tone tone) {
  Canvas c(64, 64, CLEAR);
  Paint p(c);
  p.glow({8, 8, 48, 48}, Paint::disc(32, 32, 24), 8, withAlpha(tone.top, 180));
  Widgets::rimmedDisc(p, 32, 32, 25, tone);
  Glyphs::draw(p, glyph, 32, 32, 13, WHITE);
  return c;
}

Canvas menuTab() {
  Canvas c(80, 128, CLEAR);
  Paint p(c);
  // The box starts 20 pixels left of the canvas, so its rounded left corners are cut off and the
  // tab seems to grow out of the screen's edge.
  Box b{-20, 2, 98, 124};
  Widgets::rimmed(p, b, 22, {NIGHT_TOP, NIGHT_BOTTOM}, 3.5f);
  for (int i = 0; i < 3; ++i) p.roundRect({22, 44 + i * 14.0f, 36, 7}, 3.5f, WHITE);
  return c;
}

Canvas menuBelt() {
  Canvas c(456, 96, CLEAR);
  Paint p(c);
  Box b{1, 4, 454, 88};
  // The same colour at top and bottom makes the fill flat instead of a gradient.
  Widgets::rimmed(p, b, 14, {withAlpha(NIGHT_BOTTOM, 245), withAlpha(NIGHT_BOTTOM, 245)}, 2.5f);
  return c;
}

Canvas dragArrow() {
  Canvas c(32, 32, CLEAR);
  Paint p(c);
  p.polygon({{30, 16}, {6, 2}, {12, 16}, {6, 30}}, withAlpha(INK, 220));
  p.polygon({{26, 16}, {9, 6}, {14, 16}, {9, 26}}, GOLD);
  return c;
}

Canvas questNow() {
  Canvas c(96, 96, CLEAR);
  Paint p(c);
  p.glow({6, 6, 84, 84}, Paint::roundBox({6, 6, 84, 84}, 14), 6, withAlpha(GOLD, 220));
  p.stroke({0, 0, 96, 96}, Paint::roundBox({4, 4, 88, 88}, 14), 5, GOLD);
  p.roundRect({22, 74, 52, 20}, 10, CRIMSON.top, CRIMSON.bottom);
  // The text shares the plate's centre: 22 + 52 / 2 = 48 and 74 + 20 / 2 = 84. Move both together.
  Lettering::draw(c, "NOW", 48, 84, {13, WHITE, withAlpha(INK, 200), 1, Lettering::Face::Latin});
  return c;
}

Canvas newBadge() {
  Canvas c(64, 32, CLEAR);
  Paint p(c);
  p.roundRect({1, 3, 62, 26}, 13, withAlpha(INK, 220));
  // Inset by 1.5 pixels with the radius reduced by the same amount, so the dark border stays even
  // round the ends.
  p.roundRect({2.5f, 4.5f, 59, 23}, 11.5f, CRIMSON.top, CRIMSON.bottom);
  Lettering::draw(c, "NEW", 32, 16, {17, WHITE, withAlpha(INK, 200), 1, Lettering::Face::Latin});
  return c;
}

void addDialogSheet(Catalogue& c) {
  c.add("window_unit_info.png", [] { return Widgets::panel(640, 272, 20); }, DIALOG);
  c.add("button_win_close_01.png", [] { return Widgets::roundButton(48, CRIMSON, Press::Normal, Glyph::Close); }, DIALOG);
  c.add("button_win_close_02.png", [] { return Widgets::roundButton(48, CRIMSON, Press::Pressed, Glyph::Close); }, DIALOG);
  c.add("window_main_00.png", [] { return Widgets::panel(96, 96, 16); }, DIALOG);
  const Tone tones[] = {AZURE, AMBER};
  const Press presses[] = {Press::Normal, Press::Pressed, Press::Disabled};
  for (int kind = 1; kind <= 2; ++kind) {
    for (int state = 1; state <= 3; ++state) {
      // File names count from 1 and the arrays from 0: "button_win_duel_02_03.png" is AMBER,
      // Disabled, with the Arrows glyph.
      Tone t = tones[kind - 1];
      Press press = presses[state - 1];
      c.add("button_win_duel_" + two(kind) + "_" + two(state) + ".png",
            [=] { return Widgets::button(176, 64, t, press, {"", 0, kind == 1 ? Glyph::Star : Glyph::Arrows, true, true}); },
            DIALOG);
    }
  }
  c.add("button_win_duel_03_01.png", [] { return Widgets::button(192, 64, JADE, Press::Normal); }, DIALOG);
  c.add("button_win_duel_03_02.png", [] { return Widgets::button(192, 64, JADE, Press::Pressed); }, DIALOG);
  c.add("main_button_menu_01.png", menuTab, DIALOG);
  c.add("main_button_line.png", menuBelt, DIALOG);
  c.add("main_button_submenu_01.png", [] { return Widgets::button(176, 72, SLATE, Press::Normal); }, DIALOG);
  c.add("main_button_submenu_02.png", [] { return Widgets::button(176, 72, SLATE, Press::Pressed); }, DIALOG);
  c.add("menu_arrow.png", dragArrow, DIALOG);
  c.add("unit_arrow_summon.png", [] { return controlArrow(Glyph::ArrowUp, AZURE); }, DIALOG);
  c.add("unit_arrow_special.png", [] { return controlArrow(Glyph::Star, VIOLET); }, DIALOG);
  c.add("unit_arrow_attack.png", [] { return controlArrow(Glyph::Sword, CRIMSON); }, DIALOG);
  c.add("unit_arrow_skill.png", [] { return controlArrow(Glyph::Spark, AMBER); }, DIALOG);
}

}  // namespace

Canvas DuelArt::battleground(const std::string& image) {
  Scene s = sceneFor(image);
  unsigned seed = 1;
  // A different multiplier from sceneFor's, so two names that land on the same landscape will
  // usually still differ in seed and hill shape.
  for (char ch : image) seed = seed * 131 + static_cast<unsigned char>(ch);
  Canvas c = Widgets::backdrop(BOARD_W, BOARD_H, s.skyTop, s.skyBottom, s.glow, seed);
  Paint p(c);
  for (int layer = 0; layer < 2; ++layer) {
    // The outline runs from the bottom left corner along the ridge to the bottom right corner, so
    // the polygon fills everything below the ridge.
    std::vector<Pt> hills{{0, static_cast<float>(BOARD_H)}};
    // The ridges lie around y 886 and 1000 and swing by at most 62, so both stay on the 1136-pixel
    // board.
    float base = BOARD_H * (0.78f + 0.1f * layer);
    for (int x = 0; x <= BOARD_W; x += 16) {
      // The remainder keeps the phase between 0 and 6; a seed in the billions would swamp the x
      // term in float arithmetic and flatten the wave.
      float y = base - 40 * std::sin(x * 0.011f + seed % 7 + layer * 2.0f) - 22 * std::sin(x * 0.027f + layer);
      hills.push_back({static_cast<float>(x), y});
    }
    hills.push_back({static_cast<float>(BOARD_W), static_cast<float>(BOARD_H)});
    // The second, lower ridge is painted over the first and darker, so it looks nearer.
    p.polygon(hills, shaded(s.hills, layer ? 0.7f : 1.0f));
  }
  p.roundRect({0, BOARD_H / 2.0f - 2, static_cast<float>(BOARD_W), 4}, 0, withAlpha(GOLD, 90));
  return c;
}

void DuelArt::add(Catalogue& c, const std::vector<std::string>& backgrounds) {
  addDialogSheet(c);
  c.add("main_result_01.png", [] { return Widgets::banner(640, 160, "勝利！", 96, GOLD, Rgba{150, 30, 20, 255}, true); }, END);
  c.add("main_result_02.png", [] { return Widgets::banner(640, 160, "敗北…", 96, Rgba{190, 200, 230, 255}, Rgba{30, 34, 70, 255}, true); }, END);
  c.add("main_result_03.png", [] { return Widgets::banner(640, 160, "ステージクリア！", 72, GOLD, Rgba{30, 90, 160, 255}, true); }, END);
  c.add("main_result_04.png", [] { return Widgets::banner(640, 160, "初回クリア！", 80, Rgba{255, 240, 170, 255}, Rgba{140, 40, 130, 255}, true); }, END);
  for (int color = 1; color <= 4; ++color) {
    // The first number in the name is the side, the second the element colour: 01 has its gems on
    // the right, 02 on the left.
    c.add("main_frame_01_" + two(color) + ".png", [=] { return sideFrame(color, true); }, BG);
    c.add("main_frame_02_" + two(color) + ".png", [=] { return sideFrame(color, false); }, BG);
  }
  c.add("main_plate_01.png", [] { return turnPlate(true); }, BG);
  c.add("main_plate_02.png", [] { return turnPlate(false); }, BG);
  c.add("VS.png", versus, BG);
  c.add("whiteline.png", whiteLine, BG);

  std::vector<std::string> images{"bg_00_01"};
  for (const auto& b : backgrounds) {
    // Catalogue::add throws on a repeated name, so duplicates are dropped here. Backgrounds
    // "bg_00_01", "x", "x" give two pictures.
    if (std::find(images.begin(), images.end(), b) == images.end()) images.push_back(b);
  }
  // The capture copies the name, since the images vector is gone once this function returns. These
  // pictures and the ones below belong to no sheet.
  for (const auto& image : images) c.add("quest_" + image + ".png", [=] { return battleground(image); });
  c.add("result_expframe.png", [] { return Widgets::gaugeFrame(250, 26); });
  c.add("result_expbar.png", [] { return Widgets::gaugeFill(240, 16, Rgba{140, 230, 255, 255}, Rgba{30, 130, 220, 255}); });
  c.add("window_quest_now.png", [] { return Widgets::panel(512, 160, 18); });
  c.add("icon_quest_now.png", questNow);
  c.add("badge_new.png", newBadge);
}
