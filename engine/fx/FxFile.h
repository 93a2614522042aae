#pragma once
// Reading the effect files: a name through the search paths (or an absolute
// path as it is) and the folder their companion files are looked for in.
#include <optional>
#include <string>

namespace engine {

class SpriteFrame;

class FxFile {
 public:
  // The whole file, or nullopt with "who: file not found" logged.
  static std::optional<std::string> read(const std::string& file, const char* who);
  // "a/b/c.plist" -> "a/b/"; "c.plist" -> "".
  static std::string folderOf(const std::string& file);
  // A picture named by an effect file: a loaded sprite frame of that name
  // first, then the image in the file's folder, then the image through the
  // search paths. Null when there is none (logged).
  static SpriteFrame* picture(const std::string& name, const std::string& folder);
};

}  // namespace engine
