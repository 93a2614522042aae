#pragma once
// The build tree's resource root (fonts and generated assets) as a search
// path after the harness's own directory, and a folder for pictures the
// tests write.
#include <string>

#include "engine/platform/Files.h"

namespace testres {

inline void useBuiltResources() {
  engine::Files::shared().appendSearchPath(std::string(QV_BINARY_DIR) + "/resources/");
}

// ${build}/gallery/<name>, the folder made on first use.
inline std::string galleryPath(const std::string& name) {
  std::string dir = std::string(QV_BINARY_DIR) + "/gallery";
  engine::Files::shared().createDir(dir);
  return dir + "/" + name;
}

}  // namespace testres
