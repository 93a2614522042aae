#pragma once
// Builds one armature file ("name.ExportJson", the JSON the engine's RigDef reads): slots
// with their displays and setup pose, movements of keyframe tracks and frame events.
#include <map>
#include <string>
#include <vector>

class RigWriter {
 public:
  // Key properties by name ("x", "y", "scaleX", "scaleY", "rotation", "opacity", "display", "z").
  using Props = std::map<std::string, double>;
  struct Key {
    int frame;
    Props props;
    bool tween = true;
    std::vector<int> colour;  // [r, g, b] or empty
  };
  struct Track {
    std::string slot;
    std::vector<Key> keys;
  };
  struct Event {
    int frame;
    std::string name;
    std::string slot;
  };
  struct Movement {
    std::string name;
    int frames;
    bool loop;
    std::vector<Track> tracks;
    std::vector<Event> events;
  };
  struct Slot {
    std::string name;
    std::vector<std::string> displays;
    int z = 0;
    Props pose;
  };

  RigWriter(std::string name, int width, int height, int fps = 60);
  void slot(Slot s) { slots_.push_back(std::move(s)); }
  void movement(Movement m) { movements_.push_back(std::move(m)); }
  std::string json() const;

 private:
  std::string name_;
  int width_, height_, fps_;
  std::vector<Slot> slots_;
  std::vector<Movement> movements_;
};
