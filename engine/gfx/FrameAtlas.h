#pragma once
// Sprite-sheet frames by name.
//
// Sheet format: an XML property list whose root dict holds
//   "texture"  string, the PNG file name, resolved next to the plist;
//   "frames"   dict, frame name (e.g. "btn_ok.png") -> dict with integer
//              "x", "y", "w", "h" in pixels from the image's top-left.
// No rotation, no trimming. Frames outside the image are skipped and logged.
//
// Loading a sheet again is cheap: loads are counted per sheet, and its
// frames go when removeSheet has been called as often as addSheet. Sprites
// made from a frame keep its texture whatever happens to the sheet.
#include <map>
#include <string>
#include <vector>

#include "engine/base/RcPtr.h"
#include "engine/gfx/SpriteFrame.h"

namespace engine {

class TextureStore;

class FrameAtlas {
 public:
  explicit FrameAtlas(TextureStore& textures) : textures_(textures) {}

  // False (logged) when the sheet or its image cannot be read.
  bool addSheet(const std::string& plist);
  // With the image named by the caller instead of the sheet's "texture".
  bool addSheet(const std::string& plist, const std::string& png);
  void removeSheet(const std::string& plist);
  int loadCount(const std::string& plist) const;
  // Null when unknown.
  SpriteFrame* frame(const std::string& name) const;
  void clear();

 private:
  struct Sheet {
    int loads = 0;
    std::vector<RcPtr<SpriteFrame>> frames;
  };
  bool load(const std::string& plist, const std::string* png);

  TextureStore& textures_;
  std::map<std::string, Sheet> sheets_;
  std::map<std::string, RcPtr<SpriteFrame>> frames_;
};

}  // namespace engine
