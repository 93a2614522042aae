#pragma once
// The armature data in memory, by armature name. Files are loaded and removed
// by their path, with the sprite sheets they name (counted loads); a rig made
// from the data keeps it, and its pictures, after the removal.
#include <map>
#include <memory>
#include <string>

#include "engine/fx/RigDef.h"

namespace engine {

class RigLibrary {
 public:
  static RigLibrary& shared();

  // Registers the file's armature under its name (a later file of the same
  // name replaces it). True when it is loaded, also when it already was.
  bool loadFile(const std::string& path);
  // Forgets the armature the file brought, unless another file replaced it.
  void removeFile(const std::string& path);
  std::shared_ptr<const RigDef> find(const std::string& name) const;
  bool isLoaded(const std::string& path) const { return files_.count(path) != 0; }
  void clear();

 private:
  std::map<std::string, std::shared_ptr<const RigDef>> rigs_;   // by armature name
  std::map<std::string, std::shared_ptr<const RigDef>> files_;  // by path
};

}  // namespace engine
