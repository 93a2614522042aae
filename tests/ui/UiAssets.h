#pragma once
// Small pictures the toolkit loads by name, written into a harness
// directory, and the search paths the tests read them through.
#include <string>

#include "engine/Assets.h"
#include "engine/platform/Files.h"
#include "engine/testkit/Harness.h"

namespace uiassets {

// The harness directory first (pictures written by the test), then the
// build tree's resources (fonts and the generated pictures).
inline void useResources(const engine::Harness& h) {
  engine::Files::shared().setSearchPaths({h.dir(), std::string(QV_BINARY_DIR) + "/resources/"});
}

// Only the pictures the test wrote.
inline void useOwnFilesOnly(const engine::Harness& h) { engine::Files::shared().setSearchPaths({h.dir()}); }

// The window frame: 32 x 32 corners, edges one unit thin along their length
// and a 1 x 1 centre.
inline void writeWindow(const engine::Harness& h) {
  const engine::Rgba frame{60, 70, 140, 255}, edge{90, 100, 170, 255}, centre{20, 24, 60, 230};
  const int sizes[9][2] = {{32, 32}, {1, 32}, {32, 32}, {32, 1}, {1, 1}, {32, 1}, {32, 32}, {1, 32}, {32, 32}};
  for (int i = 0; i < 9; ++i) {
    const engine::Rgba colour = i == 4 ? centre : (i % 2 ? edge : frame);
    h.writeFile("window_0" + std::to_string(i + 1) + ".png", assets::png(sizes[i][0], sizes[i][1], colour));
  }
}


// The template dialog's button, 160 x 64, normal and pressed.
inline void writeDialogButton(const engine::Harness& h) {
  h.writeFile("button_win_01_01.png", assets::png(160, 64, {70, 120, 200, 255}));
  h.writeFile("button_win_01_02.png", assets::png(160, 64, {40, 80, 150, 255}));
}

}  // namespace uiassets

namespace uiassets {

// "LabelIcon.plist" with two 24 x 24 icons, the coin and the crystal.
inline void writeLabelIcons(const engine::Harness& h) {
  h.writeFile("LabelIcon.png", assets::png(48, 24, {240, 200, 40, 255}));
  h.writeFile("LabelIcon.plist",
              assets::sheet("LabelIcon.png", {{"echar_coin.png", {0, 0, 24, 24}}, {"echar_item.png", {24, 0, 24, 24}}}));
}

}  // namespace uiassets

namespace uiassets {

// The paged container's pictures: 24 x 24 stars, an 8 x 64 side bar, and a
// 100 x 50 button, normal and pressed.
inline void writeContainerPictures(const engine::Harness& h) {
  h.writeFile("unit_star_empty.png", assets::png(24, 24, {90, 90, 90, 255}));
  h.writeFile("unit_star_full.png", assets::png(24, 24, {250, 220, 60, 255}));
  h.writeFile("sidebar.png", assets::png(8, 64, {200, 200, 200, 255}));
  h.writeFile("btn.png", assets::png(100, 50, {60, 140, 220, 255}));
  h.writeFile("btn_on.png", assets::png(100, 50, {30, 90, 170, 255}));
}

}  // namespace uiassets

namespace uiassets {

// "spark.plist": 10 particles a second, each living `life` seconds, emitting
// for `duration` seconds (negative: endless), plain squares of 4 units.
inline void writeSpark(const engine::Harness& h, double life = 0.25, double duration = 0.5) {
  auto real = [](const char* key, double v) {
    return std::string("<key>") + key + "</key><real>" + std::to_string(v) + "</real>";
  };
  h.writeFile("spark.plist", std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>") +
                                 "<key>capacity</key><integer>50</integer>" + real("rate", 10) + real("life", life) +
                                 real("duration", duration) + real("startSize", 4) + real("endSize", 0) +
                                 "</dict></plist>\n");
}

}  // namespace uiassets
