/*
 * Keeps two maps to the same shared data: the path map decides what is loaded and which sheets to
 * release, the name map answers lookups.
 */
#include "engine/fx/RigLibrary.h"

#include "engine/stage/Stage.h"

namespace engine {

RigLibrary& RigLibrary::shared() {
  static RigLibrary library;
  return library;
}

bool RigLibrary::loadFile(const std::string& path) {
  // Loading a path again takes no second hold on its sheets, so one removeFile undoes repeated
  // loads.
  if (isLoaded(path)) return true;
  auto def = RigDef::load(path);
  if (!def) return false;
  auto data = std::make_shared<const RigDef>(std::move(*def));
  for (const std::string& sheet : data->sheets) Stage::instance().frames().addSheet(data->folder + sheet);
  rigs_[data->name] = data;
  files_[path] = data;
  return true;
}

void RigLibrary::removeFile(const std::string& path) {
  const auto file = files_.find(path);
  if (file == files_.end()) return;
  const auto rig = rigs_.find(file->second->name);
  // Compared by pointer, as a later file may have put its own armature under this name.
  if (rig != rigs_.end() && rig->second == file->second) rigs_.erase(rig);
  for (const std::string& sheet : file->second->sheets) Stage::instance().frames().removeSheet(file->second->folder + sheet);
  files_.erase(file);
}

std::shared_ptr<const RigDef> RigLibrary::find(const std::string& name) const {
  const auto it = rigs_.find(name);
  return it == rigs_.end() ? nullptr : it->second;
}

void RigLibrary::clear() {
  while (!files_.empty()) removeFile(files_.begin()->first);
}

}  // namespace engine
