/*
 * Draws the parts of unit medals and cards and registers them in add() under numbered file names.
 * Faces come from UnitPicture and are shrunk; frames, stones, card back and rarity marks are
 * painted directly from shapes. Colours 1 to 4 select an element and grades 1 to 3 a metal, and
 * both number pairs go into the file names, so the loops in add() decide which names exist. Faces
 * and frame parts are registered under two separate group names.
 */
#include "tools/assets/UnitArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/art/UnitPicture.h"
#include "tools/assets/Glyphs.h"
#include "tools/assets/IconArt.h"
#include "tools/assets/Lettering.h"
#include "tools/assets/Palette.h"
#include "tools/assets/Resample.h"
#include "tools/assets/Widgets.h"

using namespace palette;

namespace {

std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Pads with zeros to five digits, so 42 becomes "00042". The number must not be negative or longer
// than five digits, because the unsigned pad count would wrap round.
std::string five(int n) {
  std::string s = std::to_string(n);
  return std::string(5 - s.size(), '0') + s;
}

const char* const FRAMES = "unit_frames";

// The illustration's square above its name band, so the face is the picture in small.
constexpr int FACE_CROP_X = 60, FACE_CROP_SIZE = 520;

Canvas blankFace() {
  Canvas c(UnitArt::FACE, UnitArt::FACE, CLEAR);
  Paint p(c);
  Box b{6, 6, 84, 84};
  p.roundRect(b, 10, Rgba{70, 76, 100, 255}, Rgba{34, 38, 56, 255});
  p.circle(48, 40, 14, withAlpha(WHITE, 50));
  p.roundRect({26, 56, 44, 30}, 14, withAlpha(WHITE, 50));
  Lettering::draw(c, "?", 48, 44, {34, withAlpha(WHITE, 170), CLEAR, 0, Lettering::Face::Latin});
  return c;
}

// Builds the ring from four strokes, each drawn over the last: ink, metal for the grade, a band
// for the element and a thin inner ink line. All insets follow from thickness. At 9 the metal
// starts 1.5 px in and is 6 wide, the band starts 4.05 px in and is 2.88 wide, and the inner line
// starts 7.5 px in.
void frameRing(Paint& p, Box outer, float thickness, int color, int grade) {
  Rgba m = metal(grade);
  auto box = Paint::roundBox(outer, 12);
  p.stroke(outer, box, thickness, withAlpha(INK, 230));
  p.stroke(outer.inset(1.5f), Paint::roundBox(outer.inset(1.5f), 10.5f), thickness - 3, m);
  Box band = outer.inset(thickness * 0.45f);
  p.stroke(band, Paint::roundBox(band, 12 - thickness * 0.45f), thickness * 0.32f, element(color));
  p.stroke(outer.inset(thickness - 1.5f), Paint::roundBox(outer.inset(thickness - 1.5f), 6), 1.5f, withAlpha(INK, 200));
}

}  // namespace

// Unit 0 gets the blank face whatever its colour. Any other unit is drawn at full size without a
// name, then a 520 px square from the top of the picture is reduced to 88 x 88 and set 4 px in
// from each side, with rounded corners.
Canvas UnitArt::face(int unitId, int color) {
  if (unitId == 0) return blankFace();
  Canvas full = UnitPicture::draw(UnitPicture::Kind::FullSize, unitId, color, "", nullptr);
  Canvas small = Resample::area(full, FACE_CROP_X, 0, FACE_CROP_SIZE, FACE_CROP_SIZE, FACE - 8, FACE - 8);
  Canvas c(FACE, FACE, CLEAR);
  Paint p(c);
  Box b{4, 4, FACE - 8.0f, FACE - 8.0f};
  // The shape asks for colours in canvas coordinates, so the 4 px margin is taken off again. The
  // upper limit matters at the far edge: x = 92 would give column 88, one past the last.
  p.shape(b, Paint::roundBox(b, 10), [&small](float x, float y) {
    return small.at(std::min(small.width() - 1, static_cast<int>(x) - 4), std::min(small.height() - 1, static_cast<int>(y) - 4));
  });
  return c;
}

Canvas UnitArt::handFrame(int color, int grade) {
  Canvas c(FACE, FACE, CLEAR);
  Paint p(c);
  frameRing(p, {0.5f, 0.5f, FACE - 1.0f, FACE - 1.0f}, 9, color, grade);
  return c;
}

// The ring is set 12.5 px in from the canvas edge, which leaves room for the glow and for the
// corner diamonds. Those are centred on 14 and 114 and reach 9 px each way, so they span 5 to 123
// of the 128 px.
Canvas UnitArt::fieldFrame(int color, int grade) {
  Canvas c(FIELD, FIELD, CLEAR);
  Paint p(c);
  Box outer{0.5f, 0.5f, FIELD - 1.0f, FIELD - 1.0f};
  Rgba glowColor = element(color);
  p.glow(outer.inset(14), Paint::roundBox(outer.inset(14), 12), 14, withAlpha(glowColor, 160));
  frameRing(p, outer.inset(12), 10, color, grade);
  for (auto [x, y] : {std::pair{14.0f, 14.0f}, {114.0f, 14.0f}, {14.0f, 114.0f}, {114.0f, 114.0f}}) {
    p.polygon({{x, y - 9}, {x + 9, y}, {x, y + 9}, {x - 9, y}}, withAlpha(INK, 230));
    p.polygon({{x, y - 6.5f}, {x + 6.5f, y}, {x, y + 6.5f}, {x - 6.5f, y}}, metal(grade));
    p.polygon({{x, y - 3.5f}, {x + 3.5f, y}, {x, y + 3.5f}, {x - 3.5f, y}}, element(color));
  }
  return c;
}

Canvas UnitArt::stone(int color) {
  Canvas c(24, 24, CLEAR);
  Paint p(c);
  // Colour 0 has no element and gets a plain grey stone with a fainter highlight.
  Rgba base = color == 0 ? Rgba{110, 112, 126, 255} : element(color);
  p.circle(12, 12, 11.5f, withAlpha(INK, 230));
  p.circle(12, 12, 10, shaded(base, 1.35f), shaded(base, 0.6f));
  p.circle(9, 8, 3.5f, withAlpha(WHITE, color == 0 ? 70 : 150));
  return c;
}

Canvas UnitArt::cardBack() {
  Canvas c(FACE, FACE, CLEAR);
  Paint p(c);
  Box b{0.5f, 0.5f, FACE - 1.0f, FACE - 1.0f};
  Widgets::rimmed(p, b, 12, {NIGHT_TOP, NIGHT_BOTTOM}, 3);
  p.roundRectStroke(b.inset(10), 5, 1.5f, withAlpha(GOLD, 140));
  for (int color = 1; color <= 4; ++color) {
    // Steps of 90 degrees starting at -45 put colour 1 at the upper right, and the others follow
    // clockwise because y grows downwards.
    float a = static_cast<float>(M_PI) / 2 * (color - 1) - static_cast<float>(M_PI) / 4;
    p.circle(48 + 22 * std::cos(a), 48 + 22 * std::sin(a), 6, shaded(element(color), 1.2f), shaded(element(color), 0.7f));
  }
  p.polygon({{48, 26}, {62, 48}, {48, 70}, {34, 48}}, withAlpha(INK, 200));
  p.polygon({{48, 30}, {59, 48}, {48, 66}, {37, 48}}, GOLD);
  p.polygon({{48, 36}, {54, 48}, {48, 60}, {42, 48}}, NIGHT_TOP);
  return c;
}

Canvas UnitArt::rarity(int level) {
  Canvas c(96, 32, CLEAR);
  Paint p(c);
  Box b{0.5f, 4.5f, 95, 23};
  p.roundRect(b, 11, withAlpha(INK, 170));
  // Centres the row on x = 48: five stars run from 14 to 82, two stand at 39.5 and 56.5. Five is
  // the most that fits the 96 px width.
  float step = 17, x0 = 48 - step * (level - 1) / 2.0f;
  // Levels 1 and 2 share one metal, 3 takes the next, 4 is gold and 5 pink.
  Rgba starColor = level >= 5 ? Rgba{255, 120, 200, 255} : level >= 4 ? GOLD : metal(level >= 3 ? 2 : 1);
  for (int i = 0; i < level; ++i) {
    Glyphs::star(p, x0 + i * step, 16.5f, 9.5f, 4.5f, withAlpha(INK, 230));
    Glyphs::star(p, x0 + i * step, 16.5f, 7.5f, 3.4f, starColor);
  }
  return c;
}

void UnitArt::add(Catalogue& c, const std::vector<int>& colors) {
  // The position in colors is the unit id, so gaps in the ids must still have an entry.
  for (int id = 0; id < static_cast<int>(colors.size()); ++id) {
    int color = colors[id];
    c.add("unit_face_" + five(id) + ".png", [=] { return face(id, color); }, "unit_faces");
  }
  for (int color = 1; color <= 4; ++color) {
    for (int grade = 1; grade <= 3; ++grade) {
      std::string cg = two(color) + "_" + two(grade);
      c.add("unit_frame_hand_" + cg + ".png", [=] { return handFrame(color, grade); }, FRAMES);
      c.add("unit_frame_field_" + cg + ".png", [=] { return fieldFrame(color, grade); }, FRAMES);
    }
  }
  for (int color = 0; color <= 4; ++color) c.add("unit_ball_" + two(color) + ".png", [=] { return stone(color); }, FRAMES);
  for (int family = 1; family <= 6; ++family) {
    c.add("unit_skill_" + two(family) + "_01.png", [=] { return IconArt::skillBadge(32, 24, family, true); }, FRAMES);
    c.add("unit_skill_" + two(family) + "_02.png", [=] { return IconArt::skillBadge(32, 24, family, false); }, FRAMES);
  }
  c.add("unit_unlock_back.png", cardBack, FRAMES);
  for (int level = 1; level <= 5; ++level) c.add("unit_rarity_" + two(level) + ".png", [=] { return rarity(level); }, FRAMES);
  c.add("frame_unit_info.png", [] { return Widgets::panel(640, 240, 18); });
  // Opaque: the picture-book detail lays it over the book's own name and text.
  c.add("frame_unit_name.png", [] { return Widgets::strip(640, 80, NIGHT_TOP, NIGHT_BOTTOM); });
}
