#pragma once
// Packs frames into one texture in rows (tallest first, then by name, so the layout never
// depends on drawing order) with 2 px of clear padding around every frame, and describes
// them in the sheet property list: root keys "texture" (the PNG beside the list) and
// "frames" (frame name -> integer "x", "y", "w", "h" from the texture's top left).
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Variant.h"
#include "tools/art/Canvas.h"

class SpriteSheet {
 public:
  static constexpr int PADDING = 2;
  static constexpr int MAX_WIDTH = 1024;

  struct Frame {
    std::string name;
    int x, y, w, h;
  };

  SpriteSheet(std::string textureName, std::vector<std::pair<std::string, const Canvas*>> frames);
  const Canvas& texture() const { return texture_; }
  const std::vector<Frame>& frames() const { return frames_; }
  engine::Variant plist() const;

 private:
  std::string textureName_;
  std::vector<Frame> frames_;
  Canvas texture_;
};
