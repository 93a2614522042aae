/*
 * Finds effect files and their pictures: read() resolves and loads the text, folderOf() gives the
 * folder that the caller keeps, and picture() later uses that folder to look for images.
 */
#include "engine/fx/FxFile.h"

#include "engine/base/Log.h"
#include "engine/gfx/SpriteFrame.h"
#include "engine/platform/Files.h"
#include "engine/stage/Stage.h"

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
  // The slash stays on the end so that a file name can be appended directly.
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

SpriteFrame* FxFile::picture(const std::string& name, const std::string& folder) {
  Stage& stage = Stage::instance();
  if (SpriteFrame* frame = stage.frames().frame(name)) return frame;
  const std::string beside = folder + name;
  Files& files = Files::shared();
  // An absolute path is tested as it is, a relative one through the search paths.
  const bool besideExists =
      !folder.empty() && (beside[0] == '/' ? files.exists(beside) : !files.fullPath(beside).empty());
  Texture* texture = stage.textures().load(besideExists ? beside : name);
  if (!texture) return nullptr;
  // The frame covers the whole texture.
  return SpriteFrame::create(texture, {0, 0, float(texture->width()), float(texture->height())}, name);
}

}  // namespace engine
