#pragma once
// The 43 sounds under "sound/ogg/": 39 effects that end by themselves (se_001 .. se_039)
// and four looping music tracks (bgm_01 .. bgm_04), synthesised.
#include <functional>
#include <string>
#include <vector>

#include "tools/assets/OutputDir.h"

class SoundArt {
 public:
  static constexpr const char* FOLDER = "sound/ogg/";
  struct Sound {
    std::string name;  // e.g. "se_009"
    bool music;
    std::function<std::vector<float>()> make;
  };
  static std::vector<Sound> all();
  static void write(const OutputDir& out);
};
