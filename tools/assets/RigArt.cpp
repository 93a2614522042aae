/*
 * Draws the pictures and builds the animation rigs that use them. addPictures registers drawing
 * functions under folder/file names, files builds the JSON for the same folders through RigWriter,
 * and write saves that JSON. The two halves meet through file names: a rig's slot lists the bare
 * name of a picture in its own folder, so a rename has to be made on both sides. Frame constants
 * from RigArt place keys and events together, so an event stays on the frame of the change it
 * reports.
 */
#include "tools/assets/RigArt.h"

#include <algorithm>
#include <cmath>

#include "tools/assets/Glyphs.h"
#include "tools/assets/Hourglass.h"
#include "tools/assets/Palette.h"
#include "tools/assets/RigWriter.h"
#include "tools/assets/Widgets.h"

using namespace palette;
using Key = RigWriter::Key;
using Track = RigWriter::Track;
using Movement = RigWriter::Movement;

namespace {

// Pads to two digits, 7 to "07" and 12 to "12". Pictures, slots, movements and events all build
// their numbers with it, so they match.
std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Size of both the crystal canvas and its armature; the glow picture is 80 larger each way.
const int CRYSTAL_W = 300, CRYSTAL_H = 340;

// One breakable crystal. The folder name is also the movement name and the prefix of its picture
// files, and its length feeds the crack seed.
struct Crystal {
  std::string folder;  // also the armature name
  Tone tone;
};

// The single list behind both the crystal pictures and the crystal rigs, so an entry added here
// gets both.
std::vector<Crystal> crystals() {
  std::vector<Crystal> out = {{"gacha_gold", {{255, 236, 150, 255}, {200, 140, 30, 255}}},
                              {"gacha_silver", {{240, 244, 255, 255}, {140, 150, 176, 255}}},
                              {"gacha_bronze", {{236, 170, 120, 255}, {140, 80, 44, 255}}}};
  for (int color = 1; color <= 4; ++color) out.push_back({"tutorial_unit_" + two(color), elementTone(color)});
  return out;
}

// Bare file name, such as gacha_gold_crystal_01.png: the rig uses it as it is, addPictures puts
// the folder in front.
std::string crystalPicture(const Crystal& c, int stage) { return c.folder + "_crystal_" + two(stage) + ".png"; }

Canvas softGlow(int w, int h, Rgba c, float core = 0) {
  Canvas canvas(w, h, CLEAR);
  Paint p(canvas);
  Widgets::softGlow(p, {0, 0, static_cast<float>(w), static_cast<float>(h)}, c, core);
  return canvas;
}

// The line's circle lies one width inside the canvas edge, which leaves room for the stroke: size
// 160 and width 8 give a radius of 72. The glow starts from a circle one width smaller still.
Canvas ring(int size, float width, Rgba c) {
  Canvas canvas(size, size, CLEAR);
  Paint p(canvas);
  float m = size / 2.0f;
  p.glow({m - 1, m - 1, 2, 2}, Paint::disc(m, m, m - width * 2), width, withAlpha(c, 200));
  p.stroke({0, 0, static_cast<float>(size), static_cast<float>(size)}, Paint::disc(m, m, m - width), width * 0.6f, c);
  return canvas;
}

// Crack lines from the centre outwards, kept inside clip; stage k shows the first k - 1 sets.
void cracks(Paint& p, const Sdf& clip, float cx, float cy, float reach, int sets, unsigned seed) {
  // The larger of two distances is the overlap of two shapes, and the + 3 pulls the clip edge in
  // by 3 pixels. The line is captured by value because it is a temporary; the clip outlives every
  // use in this call.
  auto inside = [&clip](const Sdf& line) { return [&clip, line](float x, float y) { return std::max(line(x, y), clip(x, y) + 3); }; };
  std::vector<std::pair<Pt, Pt>> segments;
  for (int set = 0; set < sets; ++set) {
    for (int arm = 0; arm < 3; ++arm) {
      // Unsigned arithmetic wraps, so a seed gives the same cracks on every run. The sets are
      // drawn from one sequence, so a higher count repeats the earlier sets exactly and only adds
      // new ones.
      seed = seed * 1664525u + 1013904223u;
      // 0 to 6.27 radians, about a full turn.
      float a = static_cast<float>(seed % 628) / 100.0f;
      Pt from{cx, cy};
      for (int step = 1; step <= 4; ++step) {
        seed = seed * 1664525u + 1013904223u;
        // Bends by at most 0.45 radians a step, so an arm wanders but keeps heading outwards.
        a += (static_cast<float>(seed % 100) / 100.0f - 0.5f) * 0.9f;
        // Four steps of a quarter reach each, so an arm never gets further from the centre than
        // reach.
        Pt to{from.x + std::cos(a) * reach / 4, from.y + std::sin(a) * reach / 4};
        segments.push_back({from, to});
        from = to;
      }
    }
  }
  // Dark edges first, light cores over them, so joints do not show.
  for (auto [width, colour] : {std::pair{2.0f, withAlpha(INK, 200)}, {0.75f, withAlpha(WHITE, 230)}}) {
    for (auto [from, to] : segments) p.shape(Paint::boundsOf({from, to}, 4), inside(Paint::segment(from, to, width)), colour);
  }
}

Canvas crystal(const Crystal& c, int stage) {
  Canvas canvas(CRYSTAL_W, CRYSTAL_H, CLEAR);
  Paint p(canvas);
  float cx = CRYSTAL_W / 2.0f;
  // Both six-point shapes mirror around cx. The dark one is larger all round, and what the body
  // leaves uncovered is the outline.
  std::vector<Pt> outline{{cx, 6}, {CRYSTAL_W - 40.0f, 90}, {CRYSTAL_W - 60.0f, 270}, {cx, CRYSTAL_H - 6.0f}, {60, 270}, {40, 90}};
  p.polygon(outline, withAlpha(INK, 230));
  std::vector<Pt> body{{cx, 14}, {CRYSTAL_W - 48.0f, 94}, {CRYSTAL_W - 66.0f, 266}, {cx, CRYSTAL_H - 14.0f}, {66, 266}, {48, 94}};
  p.shape(Paint::boundsOf(body), Paint::poly(body), Paint::vertical({0, 14, 0, CRYSTAL_H - 28.0f}, c.tone.top, c.tone.bottom));
  // Three facets over the gradient: light in the middle and on the left, dark on the right.
  p.polygon({{cx, 14}, {cx + 40, 120}, {cx, CRYSTAL_H - 14.0f}, {cx - 40, 120}}, withAlpha(WHITE, 60));
  p.polygon({{48, 94}, {cx - 40, 120}, {66, 266}}, withAlpha(WHITE, 40));
  p.polygon({{CRYSTAL_W - 48.0f, 94}, {cx + 40, 120}, {CRYSTAL_W - 66.0f, 266}}, withAlpha(INK, 50));
  // Stage 1 has no cracks and stage 4 has three sets. The seed leaves the stage out, so each stage
  // keeps the cracks of the one before. Names of equal length share a pattern: gacha_silver and
  // gacha_bronze both give 19.
  cracks(p, Paint::poly(body), cx, CRYSTAL_H * 0.45f, 130, stage - 1, 7u + static_cast<unsigned>(c.folder.size()));
  return canvas;
}

// The gauge's crystal, for keeping cracks inside it.
const std::vector<Pt> GAUGE_INNER{{24, 6}, {40, 24}, {40, 104}, {24, 122}, {8, 104}, {8, 24}};

// Draws on the same 48 x 128 canvas as hpCrack and fills GAUGE_INNER, the shape the cracks are
// clipped to, so the two pictures line up when the rig lays one over the other.
Canvas hpGauge(int color) {
  Canvas canvas(48, 128, CLEAR);
  Paint p(canvas);
  Tone t = elementTone(color);
  std::vector<Pt> shape{{24, 2}, {44, 22}, {44, 106}, {24, 126}, {4, 106}, {4, 22}};
  p.polygon(shape, withAlpha(INK, 230));
  p.shape(Paint::boundsOf(GAUGE_INNER), Paint::poly(GAUGE_INNER), Paint::vertical({0, 6, 0, 116}, t.top, t.bottom));
  p.polygon({{24, 6}, {30, 24}, {30, 104}, {24, 122}, {18, 104}, {18, 24}}, withAlpha(WHITE, 70));
  return canvas;
}

// Step k: k cracks, from the bottom of the gauge upwards.
Canvas hpCrack(int step) {
  Canvas canvas(48, 128, CLEAR);
  Paint p(canvas);
  // Centres climb 18 pixels at a time, from 108 for the first crack to 18 for the sixth. The seed
  // depends on k alone, so each picture holds all the cracks of the previous step and the rig can
  // simply swap one for the next.
  for (int k = 0; k < step; ++k) cracks(p, Paint::poly(GAUGE_INNER), 24, 108 - k * 18.0f, 32, 1, 31u * (k + 1));
  return canvas;
}

// The dark glyph is slightly larger and lower than the gold one, so it shows as an edge and a
// shadow.
Canvas padlock() {
  Canvas canvas(48, 56, CLEAR);
  Paint p(canvas);
  Glyphs::draw(p, Glyph::Lock, 25, 30, 24, withAlpha(INK, 220));
  Glyphs::draw(p, Glyph::Lock, 24, 28, 22, GOLD);
  return canvas;
}

Canvas veil() {
  Canvas canvas(96, 96, CLEAR);
  Paint p(canvas);
  p.roundRect({4, 4, 88, 88}, 10, withAlpha(Rgba{10, 12, 30, 255}, 170));
  // Five parallel slanted stripes, 22 pixels apart; the outer ones start at x -24 and end at x
  // 120, past the canvas, so the pattern runs to its sides.
  for (int i = -2; i <= 2; ++i) p.line({20 + i * 22.0f, 4}, {76 + i * 22.0f, 92}, 2, withAlpha(WHITE, 30));
  return canvas;
}

Canvas chevron() {
  Canvas canvas(32, 32, CLEAR);
  Paint p(canvas);
  p.polygon({{28, 16}, {10, 2}, {4, 6}, {18, 16}, {4, 26}, {10, 30}}, withAlpha(INK, 220));
  p.polygon({{25, 16}, {10, 5}, {8, 7}, {20, 16}, {8, 25}, {10, 27}}, GOLD);
  return canvas;
}

// Leaves the colour list empty; tinted is the variant that fills it.
Key key(int frame, RigWriter::Props props, bool tween = true) { return {frame, std::move(props), tween, {}}; }

// Passes on red, green and blue only. Alpha is dropped, so opacity has to come from the props.
Key tinted(int frame, RigWriter::Props props, Rgba c) { return {frame, std::move(props), true, {c.r, c.g, c.b}}; }

// Both slots start at opacity 0, so nothing shows before the movement plays. The "max" event
// shares its frame with the glow's brightest key. FLASH_MAX has to stay between 0 and 29 to keep
// the keys in order.
std::string flashRig() {
  RigWriter rig("NewAnimation14", 128, 128);
  rig.slot({"glow", {"htob_glow.png"}, 0, {{"opacity", 0}}});
  rig.slot({"ring", {"htob_ring.png"}, 1, {{"opacity", 0}}});
  rig.movement({"summon_flash", 30, false,
                {{"glow", {key(0, {{"scaleX", 0.3}, {"scaleY", 0.3}, {"opacity", 0}}),
                           key(RigArt::FLASH_MAX, {{"scaleX", 1.2}, {"scaleY", 1.2}, {"opacity", 255}}),
                           key(29, {{"scaleX", 1.6}, {"scaleY", 1.6}, {"opacity", 0}})}},
                 {"ring", {key(0, {{"scaleX", 0.2}, {"scaleY", 0.2}, {"opacity", 255}}),
                           key(29, {{"scaleX", 1.8}, {"scaleY", 1.8}, {"opacity", 0}})}}},
                {{RigArt::FLASH_MAX, "max", "glow"}}});
  return rig.json();
}

// The lock rests for two frames, swings to -15 and 15 degrees and is straight again at frame 20.
// From there to 32 it grows and fades while the veil fades with it. The veil's second key at 20
// holds it opaque until then.
std::string lockRig() {
  RigWriter rig("unit_unlock_anim", 96, 96);
  rig.slot({"veil", {"unlock_veil.png"}, 0, {}});
  rig.slot({"lock", {"unlock_padlock.png"}, 1, {}});
  rig.movement({"unlock", 40, false,
                {{"veil", {key(0, {{"opacity", 255}}), key(20, {{"opacity", 255}}), key(32, {{"opacity", 0}})}},
                 {"lock", {key(0, {{"rotation", 0}}), key(2, {{"rotation", 0}}), key(8, {{"rotation", -15}}),
                           key(14, {{"rotation", 15}}), key(20, {{"rotation", 0}, {"scaleX", 1}, {"scaleY", 1}, {"opacity", 255}}),
                           key(32, {{"rotation", 0}, {"scaleX", 1.6}, {"scaleY", 1.6}, {"opacity", 0}, {"y", 12}})}}},
                {}});
  return rig.json();
}

// One armature holds twelve movements, one for each colour and grade, such as unit_effect_03_02.
// The glow picture is white, so the tint in the keys gives the colour and one picture serves them
// all.
std::string glowRig() {
  RigWriter rig("unit_effect_01_01", 128, 128);
  rig.slot({"glow", {"effect_glow.png"}, 0, {}});
  rig.slot({"spark", {"effect_spark.png"}, 1, {{"opacity", 0}}});
  for (int color = 1; color <= 4; ++color) {
    for (int grade = 1; grade <= 3; ++grade) {
      Rgba c = element(color);
      // Higher grades pulse faster and swell more: grade 1 takes 80 frames and grows to 1.07,
      // grade 3 takes 40 and grows to 1.13.
      int frames = 100 - 20 * grade;
      double swell = 1.04 + 0.03 * grade;
      double sparkOpacity = grade == 1 ? 0 : 110.0 * grade;
      rig.movement({"unit_effect_" + two(color) + "_" + two(grade), frames, true,
                    {{"glow", {tinted(0, {{"scaleX", 1}, {"scaleY", 1}, {"opacity", 150}}, c),
                               tinted(frames / 2, {{"scaleX", swell}, {"scaleY", swell}, {"opacity", 240}}, c),
                               tinted(frames - 1, {{"scaleX", 1}, {"scaleY", 1}, {"opacity", 150}}, c)}},
                     {"spark", {key(0, {{"x", -54}, {"y", 54}, {"opacity", sparkOpacity}}), key(frames / 4, {{"x", 54}, {"y", 54}}),
                                key(frames / 2, {{"x", 54}, {"y", -54}}), key(frames * 3 / 4, {{"x", -54}, {"y", -54}}),
                                key(frames - 1, {{"x", -54}, {"y", 54}, {"opacity", sparkOpacity}})}}},
                    {}});
    }
  }
  return rig.json();
}

// The name serves as both armature and movement name. The last key repeats the first, so the loop
// has no seam.
std::string pulseRig(const std::string& name, const std::string& picture, int w, int h) {
  RigWriter rig(name, w, h);
  rig.slot({"light", {picture}, 0, {}});
  rig.movement({name, 120, true,
                {{"light", {key(0, {{"opacity", 120}, {"scaleX", 0.9}, {"scaleY", 0.9}, {"y", 0}}),
                            key(60, {{"opacity", 220}, {"scaleX", 1.05}, {"scaleY", 1.05}, {"y", 6}}),
                            key(119, {{"opacity", 120}, {"scaleX", 0.9}, {"scaleY", 0.9}, {"y", 0}})}}},
                {}});
  return rig.json();
}

// hikari_2 is a single flash that ends at opacity 60 and scale 1, the pose in which the looping
// hikari_1 starts, so the loop can follow it without a jump.
std::string deckRig() {
  RigWriter rig("tefuda_ani", 96, 128);
  rig.slot({"light", {"tefuda_light.png"}, 0, {}});
  rig.movement({"hikari_1", 90, true,
                {{"light", {key(0, {{"opacity", 60}}), key(45, {{"opacity", 140}}), key(89, {{"opacity", 60}})}}}, {}});
  rig.movement({"hikari_2", 24, false,
                {{"light", {key(0, {{"opacity", 255}, {"scaleX", 1.3}, {"scaleY", 1.3}}),
                            key(23, {{"opacity", 60}, {"scaleX", 1}, {"scaleY", 1}})}}},
                {}});
  return rig.json();
}

std::string lifeRig(int color) {
  std::string n = two(color);
  RigWriter rig("main_hp_" + n, 48, 128);
  rig.slot({"glow", {"main_hp_flash.png"}, -1, {{"opacity", 0}}});
  rig.slot({"gauge", {"main_hp_gauge_" + n + ".png"}, 0, {}});
  std::vector<std::string> crackPictures;
  for (int step = 1; step <= 6; ++step) crackPictures.push_back("main_hp_crack_" + two(step) + ".png");
  // Display -1 shows no picture; 0 to 5 pick the crack pictures of steps 1 to 6.
  rig.slot({"crack", crackPictures, 1, {{"display", -1}}});
  rig.movement({"main_hp_flash_" + n, 40, false,
                {{"gauge", {key(0, {{"opacity", 0}}), key(15, {{"opacity", 255}})}},
                 {"glow", {key(0, {{"opacity", 0}, {"scaleX", 1}, {"scaleY", 1}}), key(15, {{"opacity", 255}, {"scaleX", 1.3}, {"scaleY", 1.3}}),
                           key(39, {{"opacity", 0}, {"scaleX", 1}, {"scaleY", 1}})}}},
                {}});
  // The cracking movement also starts with no crack shown and the gauge at rest.
  Track crack{"crack", {key(0, {{"display", -1}})}};
  Track gauge{"gauge", {key(0, {{"x", 0}, {"opacity", 255}})}};
  std::vector<RigWriter::Event> events;
  for (int step = 1; step <= 6; ++step) {
    // Each step begins 30 frames before its stop: the crack appears, the gauge shakes for 12
    // frames and rests for 18, then the event fires. A first stop below 30 would give negative
    // frames, and stops 12 frames apart or less would put the gauge's keys out of order.
    int at = RigArt::CRACK_STOP[step - 1];
    crack.keys.push_back(key(at - 30, {{"display", step - 1}}));
    for (auto [offset, x] : {std::pair{-30, 0}, {-26, 3}, {-22, -3}, {-18, 0}}) gauge.keys.push_back(key(at + offset, {{"x", x}, {"opacity", 255}}));
    events.push_back({at, "crack_" + two(step) + "_stop", "crack"});
  }
  // The last shake key still has opacity 255, so the gauge dims only from there to the end.
  gauge.keys.push_back(key(RigArt::CRACK_FRAMES - 1, {{"x", 0}, {"opacity", 150}}));
  rig.movement({"main_hp_crack_" + n, RigArt::CRACK_FRAMES, false, {crack, gauge}, events});
  return rig.json();
}

// The hourglass turns as one: every layer sits on the armature's origin and takes the same
// turn. Its sand runs down in steps, then the glass flips. Half turned it is the upright glass
// with the sand still against the far cap, so the loop's first picture only lets it settle.
const int SAND_RUN_END = 48, FLIP_END = 57, CLOCK_LOOP = 60;

// The keys of a run, then the half turn from the pose the run ends in.
std::vector<Key> thenFlipped(std::vector<Key> keys) {
  // Starts from the run's last props so that other values, such as the sand's display stage, hold
  // during the turn. The keys must not be empty and should end at SAND_RUN_END. The turn takes
  // frames 48 to 57, and the second key rests it until 59.
  RigWriter::Props last = keys.back().props;
  last["rotation"] = 180;
  for (int frame : {FLIP_END, CLOCK_LOOP - 1}) keys.push_back(key(frame, last));
  return keys;
}

std::string clockRig() {
  RigWriter rig("main_count", Hourglass::SIZE, Hourglass::SIZE);
  std::vector<std::string> sand;
  // Counts from 0 to SAND_STAGES inclusive, as the picture loop in addPictures does, so a display
  // index equals its stage number.
  for (int stage = 0; stage <= Hourglass::SAND_STAGES; ++stage) sand.push_back("main_count_sand_" + two(stage) + ".png");
  rig.slot({"glass", {"main_count_glass.png"}, 0, {}});
  rig.slot({"sand", sand, 1, {}});
  rig.slot({"frame", {"main_count_frame.png"}, 2, {}});
  const std::vector<Key> popIn = {key(0, {{"scaleX", 0.6}, {"scaleY", 0.6}, {"opacity", 0}}), key(12, {{"scaleX", 1}, {"scaleY", 1}, {"opacity", 255}})};
  rig.movement({"main_count_01", 30, false, {{"glass", popIn}, {"sand", popIn}, {"frame", popIn}}, {}});
  std::vector<Key> running;
  for (int stage = 0; stage <= Hourglass::SAND_STAGES; ++stage) {
    // Multiplying before dividing spreads the stages evenly in whole frames and puts the last one
    // exactly on SAND_RUN_END.
    running.push_back(key(SAND_RUN_END * stage / Hourglass::SAND_STAGES, {{"rotation", 0}, {"display", stage}}));
  }
  // The second key holds the glass and frame upright until the sand has run. Without it they would
  // start turning at frame 0 and part from the sand.
  const std::vector<Key> still = thenFlipped({key(0, {{"rotation", 0}}), key(SAND_RUN_END, {{"rotation", 0}})});
  rig.movement({"main_count_02", CLOCK_LOOP, true, {{"glass", still}, {"sand", thenFlipped(running)}, {"frame", still}}, {}});
  return rig.json();
}

// The arrow slides from -4 to 6 and is brightest midway. The jump back at the loop's end happens
// at opacity 100, where it shows least.
std::string arrowRig() {
  RigWriter rig("icon_quest_next", 32, 32);
  rig.slot({"arrow", {"icon_quest_next_arrow.png"}, 0, {}});
  rig.movement({"icon_quest_next", 30, true,
                {{"arrow", {key(0, {{"x", -4}, {"opacity", 100}}), key(15, {{"x", 2}, {"opacity", 255}}), key(29, {{"x", 6}, {"opacity", 100}})}}},
                {}});
  return rig.json();
}

// Plays the three breaks in turn, then lets the crystal grow and fade while the glow spreads.
std::string crystalRig(const Crystal& c) {
  RigWriter rig(c.folder, CRYSTAL_W, CRYSTAL_H);
  rig.slot({"glow", {c.folder + "_glow.png"}, -1, {{"opacity", 120}}});
  std::vector<std::string> stages;
  for (int stage = 1; stage <= 4; ++stage) stages.push_back(crystalPicture(c, stage));
  rig.slot({"crystal", stages, 0, {}});
  Track crystalTrack{"crystal", {key(0, {{"display", 0}, {"y", 0}})}};
  std::vector<RigWriter::Event> events;
  for (int i = 0; i < 3; ++i) {
    int at = RigArt::CRYSTAL_START[i];
    for (auto [offset, x] : {std::pair{-6, 0}, {-4, 6}, {-2, -6}, {0, 0}}) {
      // Shakes for six frames with the old picture and swaps on the last key: for i = 0 that is
      // index 0 until the start frame, then index 1, the picture numbered 02. The event on that
      // frame is crack_02_start. Starts must be more than six frames apart to keep the keys in
      // order.
      crystalTrack.keys.push_back(key(at + offset, {{"x", x}, {"display", offset == 0 ? i + 1 : i}}));
    }
    events.push_back({at, "crack_" + two(i + 2) + "_start", "crystal"});
  }
  int last = RigArt::CRYSTAL_FRAMES - 1;
  // Holds the crystal at full size for ten frames after the last break; without this key the
  // growth and fade would begin at the break itself. CRYSTAL_FRAMES must exceed the last start by
  // more than 21, or the fade key would not come after this one.
  crystalTrack.keys.push_back(key(RigArt::CRYSTAL_START[2] + 10, {{"scaleX", 1}, {"scaleY", 1}, {"opacity", 255}, {"display", 3}}));
  crystalTrack.keys.push_back(key(last - 10, {{"scaleX", 1.3}, {"scaleY", 1.3}, {"opacity", 0}, {"display", 3}}));
  // The glow goes on growing for ten frames after the crystal has faded out.
  Track glowTrack{"glow", {key(0, {{"opacity", 120}}), key(RigArt::CRYSTAL_START[2] + 10, {{"opacity", 160}}),
                           key(last, {{"opacity", 255}, {"scaleX", 2}, {"scaleY", 2}})}};
  rig.movement({c.folder, RigArt::CRYSTAL_FRAMES, false, {crystalTrack, glowTrack}, events});
  return rig.json();
}

}  // namespace

// Only registers functions; the drawing happens later and in parallel, so they must not share
// state that changes. Lambdas in the loops capture by value because the loop variables are gone by
// then.
void RigArt::addPictures(Catalogue& c) {
  c.add("unit_HtoB_effect/htob_glow.png", [] { return softGlow(192, 192, WHITE); });
  c.add("unit_HtoB_effect/htob_ring.png", [] { return ring(160, 8, Rgba{255, 240, 190, 255}); });
  c.add("unit_unlock_anim/unlock_veil.png", veil);
  c.add("unit_unlock_anim/unlock_padlock.png", padlock);
  // Strong out to the field frame's edge (128 of 176), fading beyond it.
  c.add("unit_effect_01_01/effect_glow.png", [] { return softGlow(176, 176, WHITE, 0.7f); });
  c.add("unit_effect_01_01/effect_spark.png", [] {
    Canvas s(24, 24, CLEAR);
    Paint p(s);
    Glyphs::draw(p, Glyph::Spark, 12, 12, 11, WHITE);
    return s;
  });
  c.add("deck_grave_anim/hakaba_ani2/hakaba_wisp.png", [] { return softGlow(96, 96, Rgba{190, 140, 255, 255}); });
  c.add("deck_grave_anim/tefuda_ani/tefuda_light.png", [] { return softGlow(96, 128, Rgba{255, 230, 150, 255}); });
  for (int color = 1; color <= 4; ++color) {
    std::string folder = "life_animation/main_hp_" + two(color) + "/";
    c.add(folder + "main_hp_gauge_" + two(color) + ".png", [=] { return hpGauge(color); });
    // Each colour's folder has its own flash under the same file name, tinted here instead of in
    // the rig.
    c.add(folder + "main_hp_flash.png", [=] { return softGlow(80, 176, element(color)); });
    // The cracks do not depend on the colour, but each folder gets its own copies because its rig
    // looks for them there.
    for (int step = 1; step <= 6; ++step) c.add(folder + "main_hp_crack_" + two(step) + ".png", [=] { return hpCrack(step); });
  }
  c.add("main_count/main_count_glass.png", Hourglass::glass);
  c.add("main_count/main_count_frame.png", Hourglass::frame);
  for (int stage = 0; stage <= Hourglass::SAND_STAGES; ++stage) {
    c.add("main_count/main_count_sand_" + two(stage) + ".png", [=] { return Hourglass::sand(stage); });
  }
  c.add("icon_quest_next/icon_quest_next_arrow.png", chevron);
  for (const Crystal& crystalSpec : crystals()) {
    for (int stage = 1; stage <= 4; ++stage) {
      // Capturing by value copies the whole Crystal, although crystalSpec is a reference into a
      // list that ends with the loop.
      c.add(crystalSpec.folder + "/" + crystalPicture(crystalSpec, stage), [=] { return crystal(crystalSpec, stage); });
    }
    c.add(crystalSpec.folder + "/" + crystalSpec.folder + "_glow.png", [=] { return softGlow(CRYSTAL_W + 80, CRYSTAL_H + 80, crystalSpec.tone.top, 0.6f); });
  }
}

// Builds all the rigs anew on each call and pairs each with its path: seven fixed ones, four life
// gauges and seven crystals. Each path uses the folder under which addPictures registers that
// rig's pictures.
std::vector<std::pair<std::string, std::string>> RigArt::files() {
  std::vector<std::pair<std::string, std::string>> out = {
      {"unit_HtoB_effect/NewAnimation14.ExportJson", flashRig()},
      {"unit_unlock_anim/unit_unlock_anim.ExportJson", lockRig()},
      {"unit_effect_01_01/unit_effect_01_01.ExportJson", glowRig()},
      {"deck_grave_anim/hakaba_ani2/hakaba_ani2.ExportJson", pulseRig("hakaba_ani2", "hakaba_wisp.png", 96, 96)},
      {"deck_grave_anim/tefuda_ani/tefuda_ani.ExportJson", deckRig()},
      {"main_count/main_count.ExportJson", clockRig()},
      {"icon_quest_next/icon_quest_next.ExportJson", arrowRig()},
  };
  for (int color = 1; color <= 4; ++color) {
    std::string n = two(color);
    out.push_back({"life_animation/main_hp_" + n + "/main_hp_" + n + ".ExportJson", lifeRig(color)});
  }
  for (const Crystal& c : crystals()) out.push_back({c.folder + "/" + c.folder + ".ExportJson", crystalRig(c)});
  return out;
}

// Saves the JSON only; the pictures reach the output through the catalogue that addPictures fills.
void RigArt::write(const OutputDir& out) {
  for (const auto& [name, json] : files()) out.write(name, json);
}
