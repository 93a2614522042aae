#pragma once
// The armature file ("folder/name.ExportJson"): one armature of slots, each
// showing one sprite of its display list, animated by movements of keyframes.
// The file is JSON:
//
// {
//   "name": "main_count",             armature name (required; the folder's name)
//   "fps": 60,                         frames per second (default 60, > 0)
//   "size": [96, 96],                  content size; absent: the bounds of the
//                                      setup pose's displays
//   "anchor": [0.5, 0.5],              where the armature's origin sits in its
//                                      content box (default [0.5, 0.5])
//   "sheets": ["main_count.plist"],    sprite sheets holding the displays, beside
//                                      this file; loaded with it (optional)
//   "slots": [                         drawn in this order, then by "z"
//     { "name": "base",                unique (required)
//       "parent": "",                  a slot listed before this one, or "" for the
//                                      armature's origin; children move, turn and
//                                      scale with it
//       "z": 0,                        draw order among the slots (default 0)
//       "displays": ["clock.png", null],   sprite frames or image files, centred on
//                                      the slot; null entries show nothing
//       "pose": { key properties }     the setup pose (defaults below)
//     } ],
//   "movements": [                     index order is the order of playIndex
//     { "name": "main_count_01",       unique (required)
//       "frames": 60,                  frame count N >= 1: frames 0..N-1, lasting
//                                      N / fps seconds; the last frame is shown
//                                      from (N-1) / fps to N / fps
//       "loop": false,                 default false
//       "tracks": [ { "slot": "base", "keys": [ key, ... ] } ],
//       "events": [ { "frame": 30, "name": "max", "slot": "base" } ]
//     } ]
// }
//
// A key is { "frame": F, key properties..., "tween": true }, keys in rising
// frame order. Key properties, each optional (absent: the slot's setup pose):
//   "x", "y"               position in the parent's space, units, y up (0, 0)
//   "scaleX", "scaleY"     (1, 1)
//   "rotation"             degrees, clockwise (0)
//   "opacity"              0-255 (255)
//   "colour"               [r, g, b], 0-255, tints the display ([255, 255, 255])
//   "display"              index into "displays", -1 for none (0)
//   "z"                    replaces the slot's z (the slot's "z")
// With "tween" true (the default) the numbers move linearly to the next key;
// false holds them until it. "display" and "z" always step. Before the first
// key a track holds the first key, after the last key the last.
//
// Frame events fire once when playback reaches their frame; "slot" names the
// slot they belong to ("" allowed). Unknown keys are ignored.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Rgb.h"
#include "engine/base/Size2.h"
#include "engine/base/Vec2.h"

namespace engine {

struct RigPose {
  Vec2 position;
  float scaleX = 1;
  float scaleY = 1;
  float rotation = 0;
  float opacity = 255;
  Rgb colour;
  int display = 0;
  int z = 0;
};

struct RigKey {
  int frame = 0;
  RigPose pose;
  bool tween = true;
};

struct RigSlotDef {
  std::string name;
  int parent = -1;  // slot index, -1 for the origin
  int z = 0;
  std::vector<std::string> displays;  // "" where the file has null
  RigPose pose;
};

struct RigTrack {
  int slot = 0;
  std::vector<RigKey> keys;  // never empty
};

struct RigEventDef {
  int frame = 0;
  std::string name;
  std::string slot;
};

struct RigMovementDef {
  std::string name;
  int frames = 1;
  bool loop = false;
  std::vector<RigTrack> tracks;
  std::vector<RigEventDef> events;  // by frame, file order among equals
};

struct RigDef {
  std::string name;
  float fps = 60;
  Size2 size;
  bool hasSize = false;
  Vec2 anchor{0.5f, 0.5f};
  std::vector<std::string> sheets;
  std::vector<RigSlotDef> slots;
  std::vector<RigMovementDef> movements;
  // The folder of the file ("" for the search paths' roots), where sheets and
  // display images are looked for first.
  std::string folder;

  int movementIndex(const std::string& movement) const;  // -1 when absent
  int slotIndex(const std::string& slot) const;          // -1 when absent
  // The pose of one slot at a frame (fractions tween) of a movement.
  RigPose poseAt(const RigMovementDef& movement, int slot, float frame) const;

  // nullopt, with the reason logged, when the text is not an armature file.
  static std::optional<RigDef> fromJson(const std::string& text);
  // Reads the named file through the search paths.
  static std::optional<RigDef> load(const std::string& file);
};

}  // namespace engine
