/*
 * Turns a parsed property list into emitter settings, or into nothing when the list cannot
 * describe an emitter. load() fetches the text and has it parsed, fromVariant() checks the root,
 * the required values and the named choices, and small helpers read the rest. Each helper receives
 * a fallback, mostly the value the new definition already holds, so the struct's initialisers
 * serve as the defaults. Some reads depend on earlier ones: the rate needs capacity and life, and
 * the end colour needs the start colour.
 */
#include "engine/fx/EmitterDef.h"

#include <algorithm>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/base/PlistReader.h"
#include "engine/fx/FxFile.h"

namespace engine {

namespace {

// Value and variance fall back separately, so a file may give just one of them.
Spread spread(const Variant& root, const char* key, Spread fallback) {
  const std::string name = key;
  return {float(root[name].asDouble(fallback.base)), float(root[name + "Variance"].asDouble(fallback.variance))};
}

Vec2 pair(const Variant& value, Vec2 fallback) {
  // A list of the wrong length is ignored as a whole, so a given coordinate is never mixed with a
  // default one.
  if (value.size() != 2) return fallback;
  return {float(value[0].asDouble()), float(value[1].asDouble())};
}

void channels(const Variant& value, float (&out)[4]) {
  // With any other length all four channels keep what the caller put there; with four, each
  // channel has its own old value as fallback.
  if (value.size() != 4) return;
  for (size_t i = 0; i < 4; ++i) out[i] = float(value[i].asDouble(out[i]));
}

ColourSpread colour(const Variant& root, const std::string& key, const ColourSpread& fallback) {
  ColourSpread out = fallback;
  channels(root[key], out.base);
  channels(root[key + "Variance"], out.variance);
  return out;
}

// Answers false for a value outside the names; an absent key keeps the default.
template <typename Enum, size_t N>
bool choice(const Variant& root, const char* key, const char* const (&names)[N], const Enum (&values)[N], Enum& out) {
  // An absent key counts as success and leaves the output untouched, which separates it from a
  // misspelt value.
  if (!root.has(key)) return true;
  const std::string text = root[key].asString();
  for (size_t i = 0; i < N; ++i) {
    if (text == names[i]) {
      out = values[i];
      return true;
    }
  }
  log("EmitterDef: %s \"%s\" is not one of the known values", key, text.c_str());
  return false;
}

// Names and values match by index, and the shared N makes arrays of different lengths fail to
// compile. Reading stops at the first bad choice, so only that one is logged.
bool readChoices(const Variant& root, EmitterDef& def) {
  static const char* const kModes[] = {"gravity", "radial"};
  static const EmitterMode kModeValues[] = {EmitterMode::Gravity, EmitterMode::Radial};
  static const char* const kBlends[] = {"normal", "additive"};
  static const BlendMode kBlendValues[] = {BlendMode::Normal, BlendMode::Additive};
  static const char* const kTypes[] = {"free", "relative", "grouped"};
  static const PositionType kTypeValues[] = {PositionType::Free, PositionType::Relative, PositionType::Grouped};
  return choice(root, "mode", kModes, kModeValues, def.mode) && choice(root, "blend", kBlends, kBlendValues, def.blend) &&
         choice(root, "positionType", kTypes, kTypeValues, def.positionType);
}

}  // namespace

std::optional<EmitterDef> EmitterDef::fromVariant(const Variant& root) {
  if (root.type() != Variant::Type::Map) {
    log("EmitterDef: the root is not a dict");
    return std::nullopt;
  }
  EmitterDef def;
  def.capacity = root["capacity"].asInt(0);
  def.life = spread(root, "life", {0, 0});
  // Must precede the default rate, which divides by the base life.
  if (def.capacity < 1 || def.life.base <= 0) {
    log("EmitterDef: capacity and life must be positive");
    return std::nullopt;
  }
  if (!readChoices(root, def)) return std::nullopt;
  // A rate of 0 or less written in the file is kept here; Emitter::init() replaces it.
  def.rate = float(root["rate"].asDouble(def.capacity / def.life.base));
  def.duration = float(root["duration"].asDouble(def.duration));
  def.angle = spread(root, "angle", def.angle);
  def.speed = spread(root, "speed", def.speed);
  def.positionVariance = pair(root["positionVariance"], def.positionVariance);
  def.gravity = pair(root["gravity"], def.gravity);
  def.radialAccel = spread(root, "radialAccel", def.radialAccel);
  def.tangentialAccel = spread(root, "tangentialAccel", def.tangentialAccel);
  def.startRadius = spread(root, "startRadius", def.startRadius);
  def.endRadius = spread(root, "endRadius", def.endRadius);
  def.turnRate = spread(root, "turnRate", def.turnRate);
  def.startSize = spread(root, "startSize", def.startSize);
  def.endSize = spread(root, "endSize", def.endSize);
  def.startSpin = spread(root, "startSpin", def.startSpin);
  def.endSpin = spread(root, "endSpin", def.endSpin);
  def.startColour = colour(root, "startColour", def.startColour);
  ColourSpread endFallback = def.startColour;
  // The end colour inherits the start's base but not its variance. With start red 200 +- 40 and no
  // end colour, a particle born at 230 fades to exactly 200.
  std::fill(std::begin(endFallback.variance), std::end(endFallback.variance), 0.0f);
  def.endColour = colour(root, "endColour", endFallback);
  def.texture = root["texture"].asString();
  return def;
}

std::optional<EmitterDef> EmitterDef::load(const std::string& file) {
  const auto text = FxFile::read(file, "EmitterDef");
  if (!text) return std::nullopt;
  auto def = fromVariant(PlistReader::parse(*text));
  // The reason has been logged without a file name, so this adds which file it was.
  if (!def) {
    log("EmitterDef: %s is not a particle file", file.c_str());
    return std::nullopt;
  }
  // Only load() knows the path; a definition made by fromVariant() alone has an empty folder, and
  // its texture is then not looked for beside a file.
  def->folder = FxFile::folderOf(file);
  return def;
}

}  // namespace engine
