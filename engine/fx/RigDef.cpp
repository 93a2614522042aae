/*
 * Turns the JSON text of an armature into a RigDef and works out slot poses from it. Loading runs
 * from load through fromJson to the readers of slots and movements, which fill one RigDef and stop
 * at the first entry they cannot accept, logging the reason. Slots are read first, because tracks
 * find their slot by name in the finished list and keys start from that slot's setup pose. Keys
 * are stored sorted by frame, which poseAt relies on for its binary search and tween.
 */
#include "engine/fx/RigDef.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/base/JsonDepth.h"
#include "engine/base/Log.h"
#include "engine/fx/FxFile.h"

namespace engine {

namespace {

using Json = rapidjson::Value;

float number(const Json& object, const char* key, float fallback) {
  const auto it = object.FindMember(key);
  return it != object.MemberEnd() && it->value.IsNumber() ? it->value.GetFloat() : fallback;
}

// A number outside the int range answers the fallback.
int integer(const Json& object, const char* key, int fallback) {
  const auto it = object.FindMember(key);
  if (it == object.MemberEnd() || !it->value.IsNumber()) return fallback;
  const double value = it->value.GetDouble();
  // The range is tested on the double before rounding, since converting an out-of-range value to
  // int gives no dependable result. Halves round away from zero: 2.5 becomes 3.
  return value >= INT_MIN && value <= INT_MAX ? int(std::lround(value)) : fallback;
}

// Frames and frame counts stay this small so that their differences and their float
// values are exact.
constexpr double kMaxFrame = 1 << 24;

// False when the member is there but is not a number within kMaxFrame of 0.
bool frameNumber(const Json& object, const char* key, int& frame) {
  const auto it = object.FindMember(key);
  // A missing or non-numeric member passes and leaves the caller's value in place, so the default
  // has to be set before the call; only a number out of range fails.
  if (it == object.MemberEnd() || !it->value.IsNumber()) return true;
  const double value = it->value.GetDouble();
  if (!(value >= -kMaxFrame && value <= kMaxFrame)) return false;
  frame = int(std::lround(value));
  return true;
}

std::string text(const Json& object, const char* key) {
  const auto it = object.FindMember(key);
  return it != object.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
}

const Json* array(const Json& object, const char* key) {
  const auto it = object.FindMember(key);
  return it != object.MemberEnd() && it->value.IsArray() ? &it->value : nullptr;
}

// Two numbers of an array member, or false.
bool pair(const Json& object, const char* key, float& a, float& b) {
  const Json* values = array(object, key);
  // Both numbers are checked before either is written, so a failed call leaves the caller's
  // defaults whole.
  if (!values || values->Size() != 2 || !(*values)[0].IsNumber() || !(*values)[1].IsNumber()) return false;
  a = (*values)[0].GetFloat();
  b = (*values)[1].GetFloat();
  return true;
}

// Clamped as a double before the narrowing cast, which then drops the fraction: 300 gives 255,
// 127.9 gives 127. A non-number counts as 255.
uint8_t channel(const Json& value) {
  return uint8_t(std::clamp(value.IsNumber() ? value.GetDouble() : 255.0, 0.0, 255.0));
}

// The pose passed in supplies each property the object leaves out: the type's defaults plus the
// slot's z for a setup pose, the slot's setup pose for a key. A key therefore never inherits from
// the key before it.
RigPose readPose(const Json& object, RigPose pose) {
  pose.position = {number(object, "x", pose.position.x), number(object, "y", pose.position.y)};
  pose.scaleX = number(object, "scaleX", pose.scaleX);
  pose.scaleY = number(object, "scaleY", pose.scaleY);
  pose.rotation = number(object, "rotation", pose.rotation);
  pose.opacity = std::clamp(number(object, "opacity", pose.opacity), 0.0f, 255.0f);
  if (const Json* rgb = array(object, "colour"); rgb && rgb->Size() == 3) {
    pose.colour = {channel((*rgb)[0]), channel((*rgb)[1]), channel((*rgb)[2])};
  }
  pose.display = integer(object, "display", pose.display);
  pose.z = integer(object, "z", pose.z);
  return pose;
}

bool fail(const char* reason, const std::string& detail = "") {
  log("RigDef: %s%s%s", reason, detail.empty() ? "" : " ", detail.c_str());
  return false;
}

bool readSlots(const Json& root, RigDef& def) {
  const Json* slots = array(root, "slots");
  if (!slots) return true;
  for (const Json& entry : slots->GetArray()) {
    if (!entry.IsObject()) return fail("a slot is not an object");
    RigSlotDef slot;
    slot.name = text(entry, "name");
    if (slot.name.empty() || def.slotIndex(slot.name) >= 0) return fail("slot name missing or repeated:", slot.name);
    const std::string parent = text(entry, "parent");
    // Only slots already stored can be found, so a parent's index is always below its child's.
    // That rules out cycles and self-parenting, and lets a parent be handled before its children
    // in one forward pass.
    slot.parent = parent.empty() ? -1 : def.slotIndex(parent);
    if (!parent.empty() && slot.parent < 0) return fail("unknown parent slot", parent);
    slot.z = integer(entry, "z", 0);
    if (const Json* displays = array(entry, "displays")) {
      // Entries that are not strings still take a place, since poses refer to displays by index.
      for (const Json& display : displays->GetArray()) slot.displays.push_back(display.IsString() ? display.GetString() : "");
    }
    RigPose pose;
    pose.z = slot.z;
    const auto it = entry.FindMember("pose");
    slot.pose = it != entry.MemberEnd() && it->value.IsObject() ? readPose(it->value, pose) : pose;
    def.slots.push_back(std::move(slot));
  }
  return true;
}

bool readTracks(const Json& entry, const RigDef& def, RigMovementDef& movement) {
  const Json* tracks = array(entry, "tracks");
  if (!tracks) return true;
  for (const Json& trackEntry : tracks->GetArray()) {
    if (!trackEntry.IsObject()) return fail("a track is not an object in", movement.name);
    RigTrack track;
    track.slot = def.slotIndex(text(trackEntry, "slot"));
    if (track.slot < 0) return fail("a track names an unknown slot in", movement.name);
    if (const Json* keys = array(trackEntry, "keys")) {
      for (const Json& keyEntry : keys->GetArray()) {
        if (!keyEntry.IsObject()) return fail("a key is not an object in", movement.name);
        RigKey key;
        if (!frameNumber(keyEntry, "frame", key.frame)) return fail("a key frame is out of range in", movement.name);
        key.pose = readPose(keyEntry, def.slots[track.slot].pose);
        const auto tween = keyEntry.FindMember("tween");
        // Only an explicit false turns tweening off; a missing or non-boolean member leaves it on.
        key.tween = tween == keyEntry.MemberEnd() || !tween->value.IsBool() || tween->value.GetBool();
        track.keys.push_back(key);
      }
    }
    // poseAt takes the first and last key of a track unchecked, so a track without keys is dropped
    // and counts as no track.
    if (track.keys.empty()) continue;
    // Stable, so that keys on the same frame stay in file order; with two at frame 10, tweening
    // runs up to the first and goes on from the second.
    std::stable_sort(track.keys.begin(), track.keys.end(), [](const RigKey& a, const RigKey& b) { return a.frame < b.frame; });
    movement.tracks.push_back(std::move(track));
  }
  return true;
}

bool readEvents(const Json& entry, RigMovementDef& movement) {
  const Json* events = array(entry, "events");
  if (!events) return true;
  for (const Json& event : events->GetArray()) {
    if (!event.IsObject()) continue;
    int frame = 0;
    if (!frameNumber(event, "frame", frame)) return fail("an event frame is out of range in", movement.name);
    movement.events.push_back({frame, text(event, "name"), text(event, "slot")});
  }
  std::stable_sort(movement.events.begin(), movement.events.end(),
                   [](const RigEventDef& a, const RigEventDef& b) { return a.frame < b.frame; });
  return true;
}

bool readMovements(const Json& root, RigDef& def) {
  const Json* movements = array(root, "movements");
  if (!movements) return true;
  for (const Json& entry : movements->GetArray()) {
    if (!entry.IsObject()) return fail("a movement is not an object");
    RigMovementDef movement;
    movement.name = text(entry, "name");
    if (movement.name.empty() || def.movementIndex(movement.name) >= 0) {
      return fail("movement name missing or repeated:", movement.name);
    }
    movement.frames = 1;
    // The count is tested after rounding, so 0.4 becomes 0 and is refused, while 0.5 becomes 1 and
    // passes.
    if (!frameNumber(entry, "frames", movement.frames) || movement.frames < 1) {
      return fail("a movement needs from one frame to 2^24 frames:", movement.name);
    }
    const auto loop = entry.FindMember("loop");
    movement.loop = loop != entry.MemberEnd() && loop->value.IsBool() && loop->value.GetBool();
    if (!readTracks(entry, def, movement) || !readEvents(entry, movement)) return false;
    def.movements.push_back(std::move(movement));
  }
  return true;
}

float mix(float a, float b, float t) { return a + (b - a) * t; }

RigPose between(const RigKey& from, const RigKey& to, float frame) {
  // A key with tweening off holds its pose until the next key. The frame test keeps the division
  // below from a zero or negative span.
  if (!from.tween || to.frame <= from.frame) return from.pose;
  // With keys at 10 and 20, frame 12.5 gives t = 0.25, so an x going from 0 to 40 stands at 10.
  const float t = std::clamp((frame - float(from.frame)) / float(to.frame - from.frame), 0.0f, 1.0f);
  RigPose pose = from.pose;  // display and z step
  const RigPose& a = from.pose;
  const RigPose& b = to.pose;
  pose.position = {mix(a.position.x, b.position.x, t), mix(a.position.y, b.position.y, t)};
  pose.scaleX = mix(a.scaleX, b.scaleX, t);
  pose.scaleY = mix(a.scaleY, b.scaleY, t);
  // Mixed as plain numbers, with no search for the shorter way round: 350 to 10 turns back through
  // 180.
  pose.rotation = mix(a.rotation, b.rotation, t);
  pose.opacity = mix(a.opacity, b.opacity, t);
  // Rounded, as a bare cast would drop the fraction: halfway from 0 to 255 is 127.5, stored as
  // 128.
  pose.colour = {uint8_t(std::lround(mix(a.colour.r, b.colour.r, t))), uint8_t(std::lround(mix(a.colour.g, b.colour.g, t))),
                 uint8_t(std::lround(mix(a.colour.b, b.colour.b, t)))};
  return pose;
}

}  // namespace

int RigDef::movementIndex(const std::string& movement) const {
  for (size_t i = 0; i < movements.size(); ++i) {
    if (movements[i].name == movement) return int(i);
  }
  return -1;
}

int RigDef::slotIndex(const std::string& slot) const {
  for (size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].name == slot) return int(i);
  }
  return -1;
}

// The slot must be a valid index. Of several tracks for one slot the first in the list is used;
// without one the slot keeps its setup pose.
RigPose RigDef::poseAt(const RigMovementDef& movement, int slot, float frame) const {
  const auto track = std::find_if(movement.tracks.begin(), movement.tracks.end(),
                                  [slot](const RigTrack& t) { return t.slot == slot; });
  if (track == movement.tracks.end()) return slots[slot].pose;
  const auto& keys = track->keys;
  // The first key after the frame; the one before it leads.
  const auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                     [](float f, const RigKey& key) { return f < float(key.frame); });
  if (next == keys.begin()) return keys.front().pose;
  if (next == keys.end()) return keys.back().pose;
  return between(*(next - 1), *next, frame);
}

std::optional<RigDef> RigDef::fromJson(const std::string& json) {
  rapidjson::Document doc;
  // Checked before parsing, because the parser recurses into nested values and deep nesting could
  // use up the stack.
  if (!JsonDepth::within(json)) {
    fail("nested too deep");
    return std::nullopt;
  }
  doc.Parse(json.data(), json.size());
  if (doc.HasParseError()) {
    fail("not JSON:", rapidjson::GetParseError_En(doc.GetParseError()));
    return std::nullopt;
  }
  if (!doc.IsObject()) {
    fail("the root is not an object");
    return std::nullopt;
  }
  RigDef def;
  def.name = text(doc, "name");
  def.fps = number(doc, "fps", def.fps);
  if (def.name.empty() || !(def.fps > 0)) {
    fail("an armature needs a name and a positive fps");
    return std::nullopt;
  }
  def.hasSize = pair(doc, "size", def.size.w, def.size.h);
  pair(doc, "anchor", def.anchor.x, def.anchor.y);
  if (const Json* sheets = array(doc, "sheets")) {
    for (const Json& sheet : sheets->GetArray()) {
      if (sheet.IsString()) def.sheets.push_back(sheet.GetString());
    }
  }
  if (!readSlots(doc, def) || !readMovements(doc, def)) return std::nullopt;
  return def;
}

std::optional<RigDef> RigDef::load(const std::string& file) {
  const auto text = FxFile::read(file, "RigDef");
  if (!text) return std::nullopt;
  auto def = fromJson(*text);
  if (!def) {
    log("RigDef: %s is not an armature file", file.c_str());
    return std::nullopt;
  }
  // The text does not know its path, so the folder is filled in here; a RigDef straight from
  // fromJson has it empty.
  def->folder = FxFile::folderOf(file);
  return def;
}

}  // namespace engine
