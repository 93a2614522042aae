/*
 * Describes the game's particle effects as maps of settings and writes each map as a plist, and
 * draws two of the textures they name. Each effect starts from base() and lays its own changes
 * over it through with(). files() pairs every map with its relative path, and write() sends them
 * to the output directory one by one. Flights and hits come in three layers per colour, which are
 * separate files, while most skills have a main file and a secondary one.
 */
#include "tools/assets/ParticleArt.h"

#include <algorithm>
#include <cmath>

#include "tools/assets/Glyphs.h"
#include "tools/assets/Palette.h"
#include "tools/assets/PlistWriter.h"

using engine::Variant;

namespace {

using Settings = Variant::Map;

// Two-part settings such as gravity and positionVariance are stored as an array of x and y.
Variant pair(double x, double y) { return Variant::Array{x, y}; }

// A negative alpha means the colour keeps its own; the end colours pass 0 so that particles fade
// to nothing.
Variant rgba(Rgba c, int alpha = -1) { return Variant::Array{c.r, c.g, c.b, alpha < 0 ? c.a : alpha}; }

// Moves each channel half of the way to 255, so 100 becomes 177 and the hue stays recognisable.
Rgba bright(int color) {
  Rgba c = palette::element(color);
  auto up = [](int v) { return static_cast<std::uint8_t>(std::min(255, v + (255 - v) / 2)); };
  return {up(c.r), up(c.g), up(c.b), 255};
}

// The settings every file starts from: additive soft dots that fade out.
Settings base(int capacity, double life, double duration) {
  // The life varies by a quarter of itself, 0.1 for a life of 0.4. Both colours are white here, so
  // an effect that wants a tint has to set them.
  return {{"capacity", capacity},   {"life", life},        {"lifeVariance", life * 0.25},
          {"duration", duration},   {"blend", "additive"}, {"texture", ParticleArt::DOT},
          {"startSize", 24.0},      {"endSize", 6.0},      {"startColour", rgba(palette::WHITE)},
          {"endColour", rgba(palette::WHITE, 0)}};
}

// Works on its own copy of the map: keys in changes replace those of the base, and new keys are
// added.
Settings with(Settings s, const Settings& changes) {
  for (const auto& [k, v] : changes) s[k] = v;
  return s;
}

// Attack flights: the code moves the emitter along its curve; free particles leave the trail.
Settings flight(int color, int layer) {
  Rgba c = palette::element(color), hi = bright(color);
  // Each capacity is the rate times the life: 240 * 0.25 = 60, 100 * 0.4 = 40 and 100 * 0.3 = 30.
  // When a rate or a life is raised, the capacity should follow, or it will limit how many
  // particles are alive.
  switch (layer) {
    case 1:
      // The bright core: small, dense and short-lived, drifting slowly in all directions.
      return with(base(60, 0.25, 0.5), {{"rate", 240.0}, {"startSize", 34.0}, {"endSize", 8.0}, {"startColour", rgba(hi)},
                                       {"endColour", rgba(c, 0)}, {"speed", 20.0}, {"angleVariance", 180.0}});
    case 2:
      // The wide haze behind it, larger and half transparent, with no speed of its own.
      return with(base(40, 0.4, 0.5), {{"rate", 100.0}, {"startSize", 48.0}, {"endSize", 20.0}, {"startColour", rgba(c, 160)},
                                       {"endColour", rgba(c, 0)}, {"positionVariance", pair(6, 6)}});
    default:
      // White stars that spin while they scatter and fade through the brightened colour.
      return with(base(30, 0.3, 0.5), {{"rate", 100.0}, {"texture", ParticleArt::STAR}, {"startSize", 20.0}, {"endSize", 4.0},
                                       {"speed", 80.0}, {"speedVariance", 30.0}, {"angleVariance", 180.0},
                                       {"startSpinVariance", 180.0}, {"endSpin", 360.0}, {"startColour", rgba(palette::WHITE)},
                                       {"endColour", rgba(hi, 0)}});
  }
}

// Hits: in place, a burst, a ring and a flash.
Settings hit(int color, int layer) {
  Rgba c = palette::element(color), hi = bright(color);
  // Here the emission ends before the particles do, so each capacity is the rate times the
  // duration: 400 * 0.1 = 40, 240 * 0.1 = 24 and 80 * 0.05 = 4.
  switch (layer) {
    case 1:
      return with(base(40, 0.35, 0.1), {{"rate", 400.0}, {"speed", 220.0}, {"speedVariance", 60.0}, {"angleVariance", 180.0},
                                        {"startSize", 26.0}, {"endSize", 4.0}, {"startColour", rgba(hi)}, {"endColour", rgba(c, 0)}});
    case 2:
      // Radial mode sets a distance from the centre in place of a speed, so the particles spread
      // from 8 to 90 as one ring.
      return with(base(24, 0.4, 0.1), {{"rate", 240.0}, {"mode", "radial"}, {"startRadius", 8.0}, {"endRadius", 90.0},
                                       {"angleVariance", 180.0}, {"turnRate", 90.0}, {"startSize", 20.0}, {"endSize", 10.0},
                                       {"startColour", rgba(c)}, {"endColour", rgba(c, 0)}});
    default:
      // The flash is four very large dots that keep growing while they fade; without life variance
      // they vanish together.
      return with(base(4, 0.3, 0.05), {{"rate", 80.0}, {"startSize", 140.0}, {"endSize", 220.0}, {"lifeVariance", 0.0},
                                       {"startColour", rgba(hi, 200)}, {"endColour", rgba(hi, 0)}});
  }
}

// Both tables are indexed by colour, which starts at 1, so entry 0 only fills the place. The
// entries end in a slash because the file name is appended directly.
const char* const FLIGHT_FOLDER[] = {"", "fx_fire8/", "fx_wind4/", "fx_light4/", "fx_water3/"};
const char* const HIT_FOLDER[] = {"", "hitFx_fire2/", "hitFx_wind3/", "hitFx_light2/", "hitFx_water3/"};

// The skill families' colours: attack, seal, move, heal, revive.
Rgba familyColour(int family) {
  static const Rgba colours[] = {{255, 120, 80, 255}, {190, 110, 255, 255}, {110, 190, 255, 255}, {120, 255, 150, 255}, {255, 220, 110, 255}};
  // Takes families 1 to 5 only and does not wrap as IconArt::skillTone() does.
  return colours[family - 1];
}

Settings skill(int family, bool secondary, double duration) {
  Rgba c = familyColour(family);
  // The life is 0.6 of the duration, held between 0.25 and 0.5: a duration of 0.25 gives 0.25, 0.5
  // gives 0.3 and 1.3 gives 0.5.
  double life = std::min(0.5, std::max(0.25, duration * 0.6));
  // The secondary layer is the same cloud of spinning stars for every family; only the colour they
  // fade to differs.
  if (secondary) {
    return with(base(30, life, duration), {{"texture", ParticleArt::STAR}, {"speed", 60.0}, {"angleVariance", 180.0},
                                           {"positionVariance", pair(40, 40)}, {"startSize", 22.0}, {"endSize", 4.0},
                                           {"startSpinVariance", 180.0}, {"endSpin", 270.0}, {"startColour", rgba(palette::WHITE)},
                                           {"endColour", rgba(c, 0)}});
  }
  switch (family) {
    case 2:  // seal: swirling in
      // The radius shrinks from 70 to 0 while the particles turn, which draws them into the
      // centre.
      return with(base(50, life, duration), {{"mode", "radial"}, {"startRadius", 70.0}, {"endRadius", 0.0}, {"angleVariance", 180.0},
                                             {"turnRate", 240.0}, {"startColour", rgba(c)}, {"endColour", rgba(c, 0)}});
    case 4:
    case 5:  // heal and revive: rising
      // The positive y gravity lifts the particles, and they start from an area wider than it is
      // high.
      return with(base(50, life, duration), {{"gravity", pair(0, 160)}, {"positionVariance", pair(44, 20)}, {"startColour", rgba(c)},
                                             {"endColour", rgba(c, 0)}, {"startSize", 28.0}});
    default:  // attack and move: bursts
      return with(base(50, life, duration), {{"speed", 160.0}, {"speedVariance", 40.0}, {"angleVariance", 180.0},
                                             {"startColour", rgba(c)}, {"endColour", rgba(c, 0)}});
  }
}

}  // namespace

// Both pictures are white, so the colour settings of an effect can tint them. DOT is not drawn
// here.
void ParticleArt::addTextures(Catalogue& c) {
  c.add(STAR, [] {
    Canvas s(32, 32, palette::CLEAR);
    Paint p(s);
    // The disc of radius 4 has the box 12 to 20, and growing it by 12 on each side covers exactly
    // 0 to 32, the whole canvas. The halo therefore fades out right at the edge, and the spark is
    // drawn over its empty middle.
    p.glow({12, 12, 8, 8}, Paint::disc(16, 16, 4), 12, withAlpha(palette::WHITE, 150));
    Glyphs::draw(p, Glyph::Spark, 16, 16, 15, palette::WHITE);
    return s;
  });
  c.add(SHARD, [] {
    Canvas s(16, 16, palette::CLEAR);
    Paint p(s);
    // An uneven triangle, so that its spin can be seen.
    p.polygon({{8, 1}, {14, 12}, {3, 15}}, palette::WHITE);
    return s;
  });
}

// Builds the complete list anew on each call. The paths are relative to the output root and must
// be unique, since a later file would overwrite an earlier one.
std::vector<std::pair<std::string, Variant>> ParticleArt::files() {
  std::vector<std::pair<std::string, Variant>> out;
  for (int color = 1; color <= 4; ++color) {
    for (int layer = 1; layer <= 3; ++layer) {
      std::string file = "particle_texture" + std::to_string(layer) + ".plist";
      out.push_back({FLIGHT_FOLDER[color] + file, flight(color, layer)});
      out.push_back({HIT_FOLDER[color] + file, hit(color, layer)});
    }
    Rgba c = palette::element(color);
    // The capacity of 40 covers the longest life: 0.8 plus a quarter is 1.0, at a rate of 40.
    out.push_back({"life_animation/particle_main_hp_0" + std::to_string(color) + ".plist",
                   with(base(40, 0.8, -1), {{"rate", 40.0}, {"gravity", pair(0, 90)}, {"positionVariance", pair(16, 40)},
                                            {"startColour", rgba(bright(color))}, {"endColour", rgba(c, 0)}})});
  }
  // Normal blending lets the shards cover what lies behind them instead of brightening it, and the
  // negative gravity pulls them down after the burst.
  out.push_back({"hahen_bakuhatsu.plist",
                 with(base(30, 0.5, 0.1), {{"rate", 300.0}, {"blend", "normal"}, {"texture", SHARD}, {"speed", 200.0},
                                           {"speedVariance", 60.0}, {"angleVariance", 180.0}, {"gravity", pair(0, -400)},
                                           {"startSize", 16.0}, {"endSize", 10.0}, {"startSpinVariance", 180.0}, {"endSpin", 540.0},
                                           {"startColour", rgba(Rgba{230, 236, 255, 255})}, {"endColour", rgba(Rgba{160, 170, 220, 255}, 0)}})});
  // The fragments fly to the grave with their node.
  out.push_back({"hahen_idou.plist", with(base(40, 0.3, 0.5), {{"rate", 120.0}, {"positionVariance", pair(30, 30)}, {"positionType", "grouped"},
                                                               {"startColour", rgba(Rgba{200, 210, 255, 255})},
                                                               {"endColour", rgba(Rgba{120, 130, 200, 255}, 0)}})});
  // The name becomes part of the file name. The family is given separately as a number, because
  // skill() picks its colour and movement by it.
  struct SkillFile {
    const char* name;
    int family;
    double duration;
  };
  const SkillFile skills[] = {{"01_01", 1, 0.25}, {"01_02", 1, 0.5}, {"02_02", 2, 1.3}, {"03_01", 3, 0.5}, {"03_03", 3, 0.5},
                              {"04_01", 4, 0.5},  {"04_02", 4, 1.0}, {"05_01", 5, 1.0}};
  for (const SkillFile& s : skills) {
    std::string stem = std::string("skill_plist/skill_effect_") + s.name;
    // This one skill has only the secondary file. The name is made a std::string first, since
    // comparing two char pointers would compare addresses and not text.
    if (std::string(s.name) != "03_01") out.push_back({stem + "a.plist", skill(s.family, false, s.duration)});
    out.push_back({stem + "b.plist", skill(s.family, true, s.duration)});
  }
  // A brief spray of 120 * 0.1 = 12 sparks, which is the whole capacity.
  out.push_back({"particle_texture.plist", with(base(12, 0.3, 0.1), {{"rate", 120.0}, {"speed", 90.0}, {"angleVariance", 180.0},
                                                                     {"startSize", 18.0}, {"endSize", 2.0},
                                                                     {"startColour", rgba(Rgba{255, 240, 170, 255})},
                                                                     {"endColour", rgba(Rgba{255, 200, 80, 255}, 0)}})});
  // Placed at the dialog's corner: a spread of a whole screen each way covers it.
  out.push_back({"particle_texture_gacya2.plist",
                 with(base(320, 1.6, -1), {{"rate", 160.0}, {"texture", STAR}, {"positionVariance", pair(640, 960)}, {"gravity", pair(0, 40)},
                                          {"startSize", 26.0}, {"startSizeVariance", 10.0}, {"endSize", 4.0}, {"startSpinVariance", 180.0},
                                          {"endSpin", 180.0}, {"startColour", rgba(Rgba{200, 236, 255, 255})},
                                          {"endColour", rgba(Rgba{120, 180, 255, 255}, 0)}})});
  // Particles start on a wide ring, 260 give or take 40, and spiral in to a radius of 10 while
  // they shrink.
  out.push_back({"effect_gousei.plist", with(base(120, 1.2, -1), {{"rate", 100.0}, {"mode", "radial"}, {"startRadius", 260.0},
                                                                  {"startRadiusVariance", 40.0}, {"endRadius", 10.0}, {"angleVariance", 180.0},
                                                                  {"turnRate", 120.0}, {"startSize", 30.0}, {"endSize", 8.0},
                                                                  {"startColour", rgba(Rgba{255, 170, 240, 255})},
                                                                  {"endColour", rgba(Rgba{180, 110, 255, 255}, 0)}})});
  return out;
}

// An exception from a failed write ends the loop, and the files written before it stay in place.
void ParticleArt::write(const OutputDir& out) {
  for (const auto& [name, settings] : files()) out.write(name, PlistWriter::write(settings));
}
