#pragma once
// The 48 particle files (property lists of one emitter each) and the two particle
// textures beside the soft dot "particle_texture.png". Colours follow the unit colours;
// every particle has a finite life, so every run ends when its last particle dies.
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Variant.h"
#include "tools/assets/Catalogue.h"
#include "tools/assets/OutputDir.h"

class ParticleArt {
 public:
  static constexpr const char* DOT = "particle_texture.png";
  static constexpr const char* STAR = "particle_star.png";
  static constexpr const char* SHARD = "particle_shard.png";

  static void addTextures(Catalogue& catalogue);
  // File name -> emitter settings.
  static std::vector<std::pair<std::string, engine::Variant>> files();
  static void write(const OutputDir& out);
};
