#pragma once
// The one palette of every generated picture: the four unit colours (the same as the unit
// illustrations'), night-blue panels with gold rims, and the button tones.
#include "tools/art/Canvas.h"
#include "tools/art/UnitPicture.h"

namespace palette {

inline constexpr Rgba CLEAR{0, 0, 0, 0};
inline constexpr Rgba WHITE{255, 255, 255, 255};
inline constexpr Rgba INK{24, 20, 32, 255};
inline constexpr Rgba NIGHT_TOP{52, 62, 112, 255};
inline constexpr Rgba NIGHT_BOTTOM{20, 24, 50, 255};
inline constexpr Rgba PANEL{28, 34, 68, 240};
inline constexpr Rgba PANEL_LINE{96, 112, 176, 255};
inline constexpr Rgba GOLD{240, 204, 112, 255};
inline constexpr Rgba GOLD_DARK{150, 104, 44, 255};
inline constexpr Rgba PARCHMENT{248, 238, 210, 255};
inline constexpr Rgba HEART{232, 70, 104, 255};

// Colour ids 1-4: fire, grass, light, water; anything else is colourless.
inline Rgba element(int color) { return UnitPicture::colorOf(color); }

// Grades 1-3: bronze, silver, gold rims.
inline Rgba metal(int grade) {
  switch (grade) {
    case 1: return {196, 128, 76, 255};
    case 2: return {206, 214, 228, 255};
    default: return {244, 206, 96, 255};
  }
}

struct Tone {
  Rgba top, bottom;
};
inline constexpr Tone AZURE{{110, 180, 246, 255}, {34, 88, 188, 255}};
inline constexpr Tone AMBER{{255, 204, 96, 255}, {214, 112, 32, 255}};
inline constexpr Tone CRIMSON{{242, 114, 104, 255}, {168, 36, 52, 255}};
inline constexpr Tone JADE{{126, 214, 144, 255}, {36, 138, 82, 255}};
inline constexpr Tone SLATE{{150, 162, 196, 255}, {70, 80, 116, 255}};
inline constexpr Tone VIOLET{{196, 146, 244, 255}, {104, 56, 178, 255}};

inline Tone elementTone(int color) {
  Rgba c = element(color);
  auto scale = [](Rgba v, int pct) {
    auto f = [pct](int x) { return static_cast<std::uint8_t>(x * pct / 100 > 255 ? 255 : x * pct / 100); };
    return Rgba{f(v.r), f(v.g), f(v.b), 255};
  };
  return {scale(c, 125), scale(c, 65)};
}

}  // namespace palette
