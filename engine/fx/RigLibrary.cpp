#include "engine/fx/RigLibrary.h"

namespace engine {

RigLibrary& RigLibrary::shared() {
  static RigLibrary library;
  return library;
}

bool RigLibrary::loadFile(const std::string& path) {
  if (isLoaded(path)) return true;
  auto def = RigDef::load(path);
  if (!def) return false;
  auto data = std::make_shared<const RigDef>(std::move(*def));
  rigs_[data->name] = data;
  files_[path] = data;
  return true;
}

void RigLibrary::removeFile(const std::string& path) {
  const auto file = files_.find(path);
  if (file == files_.end()) return;
  const auto rig = rigs_.find(file->second->name);
  if (rig != rigs_.end() && rig->second == file->second) rigs_.erase(rig);
  files_.erase(file);
}

std::shared_ptr<const RigDef> RigLibrary::find(const std::string& name) const {
  const auto it = rigs_.find(name);
  return it == rigs_.end() ? nullptr : it->second;
}

void RigLibrary::clear() {
  rigs_.clear();
  files_.clear();
}

}  // namespace engine
