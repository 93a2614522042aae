#include "engine/fx/FxFile.h"

#include "engine/base/Log.h"
#include "engine/platform/Files.h"

namespace engine {

std::optional<std::string> FxFile::read(const std::string& file, const char* who) {
  Files& files = Files::shared();
  const std::string path = !file.empty() && file[0] == '/' ? file : files.fullPath(file);
  if (path.empty() || !files.exists(path)) {
    log("%s: %s not found", who, file.c_str());
    return std::nullopt;
  }
  return files.readText(path);
}

std::string FxFile::folderOf(const std::string& file) {
  const auto slash = file.find_last_of('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

}  // namespace engine
