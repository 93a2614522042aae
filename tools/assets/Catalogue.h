#pragma once
// Every picture the game loads by name, with the sprite sheet it also belongs to (if any)
// and the code that draws it. The art groups fill it; the generator draws it in parallel.
#include <functional>
#include <string>
#include <vector>

#include "tools/art/Canvas.h"

struct Picture {
  std::string name;   // file name under the resource root, e.g. "window_01.png"
  std::string sheet;  // "" or the sheet's base name, e.g. "MenuTexture"
  std::function<Canvas()> draw;
};

class Catalogue {
 public:
  void add(std::string name, std::function<Canvas()> draw, std::string sheet = "");
  const std::vector<Picture>& pictures() const { return pictures_; }

 private:
  std::vector<Picture> pictures_;
};
