/*
 * Turns a rig gathered in memory into one indented JSON text. Slots and movements are stored in
 * the order they were added, and json() walks them in that order without changing them, so it can
 * be called again after more have been added. Two small helpers write the free-form number
 * properties, shared by a slot's setup pose and by each keyframe.
 */
#include "tools/assets/RigWriter.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Whole values go out as integers, so 1.0 becomes 1 while 0.5 stays a double. The 1e9 bound keeps
// the cast inside the range of int.
void number(Writer& w, double v) {
  if (std::floor(v) == v && std::fabs(v) < 1e9) w.Int(static_cast<int>(v));
  else w.Double(v);
}

// Writes into the object the caller has already opened. The map is sorted by key, so the output
// order does not depend on how the properties were filled in.
void props(Writer& w, const RigWriter::Props& p) {
  for (const auto& [k, v] : p) {
    w.Key(k.c_str());
    number(w, v);
  }
}

}  // namespace

RigWriter::RigWriter(std::string name, int width, int height, int fps)
    : name_(std::move(name)), width_(width), height_(height), fps_(fps) {}

std::string RigWriter::json() const {
  rapidjson::StringBuffer buffer;
  Writer w(buffer);
  w.SetIndent(' ', 1);
  w.StartObject();
  w.Key("name");
  w.String(name_.c_str());
  w.Key("fps");
  w.Int(fps_);
  w.Key("size");
  w.StartArray();
  w.Int(width_);
  w.Int(height_);
  w.EndArray();
  w.Key("slots");
  w.StartArray();
  for (const Slot& s : slots_) {
    w.StartObject();
    w.Key("name");
    w.String(s.name.c_str());
    w.Key("z");
    w.Int(s.z);
    w.Key("displays");
    w.StartArray();
    for (const auto& d : s.displays) w.String(d.c_str());
    w.EndArray();
    w.Key("pose");
    w.StartObject();
    props(w, s.pose);
    w.EndObject();
    w.EndObject();
  }
  w.EndArray();
  w.Key("movements");
  w.StartArray();
  for (const Movement& m : movements_) {
    w.StartObject();
    w.Key("name");
    w.String(m.name.c_str());
    w.Key("frames");
    w.Int(m.frames);
    w.Key("loop");
    w.Bool(m.loop);
    w.Key("tracks");
    w.StartArray();
    for (const Track& t : m.tracks) {
      w.StartObject();
      w.Key("slot");
      w.String(t.slot.c_str());
      w.Key("keys");
      w.StartArray();
      for (const Key& k : t.keys) {
        w.StartObject();
        w.Key("frame");
        w.Int(k.frame);
        props(w, k.props);
        if (!k.colour.empty()) {
          w.Key("colour");
          w.StartArray();
          for (int c : k.colour) w.Int(c);
          w.EndArray();
        }
        // Written only when false, so a key without "tween" stands for the default of true.
        if (!k.tween) {
          w.Key("tween");
          w.Bool(false);
        }
        w.EndObject();
      }
      w.EndArray();
      w.EndObject();
    }
    w.EndArray();
    w.Key("events");
    w.StartArray();
    for (const Event& e : m.events) {
      w.StartObject();
      w.Key("frame");
      w.Int(e.frame);
      w.Key("name");
      w.String(e.name.c_str());
      w.Key("slot");
      w.String(e.slot.c_str());
      w.EndObject();
    }
    w.EndArray();
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}
