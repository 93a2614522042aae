#pragma once
// The particle file: what an emitter is made of, read from an XML property
// list whose root is a dict with the keys below. Every key is optional except
// `capacity` and `life`; numbers may be <integer> or <real>.
//
//   key                        type          default   meaning
//   capacity                   integer >= 1  -         most particles alive at once
//   rate                       real > 0      capacity / life   particles emitted per second
//   duration                   real          -1        seconds of emission; negative: endless;
//                                                      0: emits during one step, then stops
//   life, lifeVariance         real > 0      -, 0      seconds a particle lives (each spread
//                                                      by +- variance, uniformly)
//   angle, angleVariance       real          90, 0     emission direction, degrees
//                                                      counter-clockwise from +x
//   speed, speedVariance       real          0, 0      units per second along the direction
//   positionVariance           array [x, y]  [0, 0]    birth place spread around the emitter
//   mode                       string        "gravity" "gravity" or "radial"
//   -- gravity mode
//   gravity                    array [x, y]  [0, 0]    units per second squared
//   radialAccel, radialAccelVariance         0, 0      away from the birth centre
//   tangentialAccel, tangentialAccelVariance 0, 0      counter-clockwise around it
//   -- radial mode (particles circle the birth centre)
//   startRadius, startRadiusVariance         0, 0      units
//   endRadius, endRadiusVariance             -1, 0     -1: keeps the start radius
//   turnRate, turnRateVariance               0, 0      degrees per second, counter-clockwise
//   -- look
//   startSize, startSizeVariance             16, 0     edge of the particle's square, units
//   endSize, endSizeVariance                 -1, 0     -1: keeps the start size
//   startSpin, startSpinVariance             0, 0      rotation in degrees, clockwise
//   endSpin, endSpinVariance                 -1, 0     -1: keeps the start spin
//   startColour, startColourVariance  array [r, g, b, a] 0-255  [255,255,255,255], [0,0,0,0]
//   endColour, endColourVariance      array [r, g, b, a] 0-255  startColour, [0,0,0,0]
//   blend                      string        "normal"  "normal" or "additive"
//   positionType               string        "free"    where live particles stay when the
//                                                      emitter moves: "free" (the world),
//                                                      "relative" (the emitter's parent),
//                                                      "grouped" (the emitter itself)
//   texture                    string        ""        a sprite frame or image name: a loaded
//                                                      sprite frame of that name first, then
//                                                      the file beside the particle file, then
//                                                      through the search paths; "" draws
//                                                      plain squares
//
// A misspelt enumeration value or a missing `capacity` / `life` makes the file
// unreadable: a wrong look is better caught when the file is made.
#include <optional>
#include <string>

#include "engine/base/Rgba.h"
#include "engine/base/Variant.h"
#include "engine/base/Vec2.h"
#include "engine/gfx/DrawCommand.h"

namespace engine {

// A value spread by +- variance.
struct Spread {
  float base = 0;
  float variance = 0;
};

// Per channel, 0-255.
struct ColourSpread {
  float base[4] = {255, 255, 255, 255};
  float variance[4] = {0, 0, 0, 0};
};

enum class EmitterMode { Gravity, Radial };
enum class PositionType { Free, Relative, Grouped };

struct EmitterDef {
  int capacity = 0;
  float rate = 0;  // 0 or less: capacity / life
  float duration = -1;
  Spread life;
  Spread angle{90, 0};
  Spread speed;
  Vec2 positionVariance;
  EmitterMode mode = EmitterMode::Gravity;

  Vec2 gravity;
  Spread radialAccel;
  Spread tangentialAccel;

  Spread startRadius;
  Spread endRadius{-1, 0};
  Spread turnRate;

  Spread startSize{16, 0};
  Spread endSize{-1, 0};
  Spread startSpin;
  Spread endSpin{-1, 0};
  ColourSpread startColour;
  ColourSpread endColour;
  BlendMode blend = BlendMode::Normal;
  PositionType positionType = PositionType::Free;
  std::string texture;

  // The folder of the file it was read from ("" for the search paths' roots),
  // where `texture` is looked for first.
  std::string folder;

  // Reads a parsed property list; nullopt (with the reason logged) when it is
  // not a particle file.
  static std::optional<EmitterDef> fromVariant(const Variant& root);
  // Reads the named file through the search paths.
  static std::optional<EmitterDef> load(const std::string& file);
};

}  // namespace engine
