#pragma once
// A layer filled with its colour at its opacity.
#include "engine/nodes/Layer.h"

namespace engine {

class ColourLayer : public Layer {
 public:
  static ColourLayer* create(Rgb colour, uint8_t opacity);
  static ColourLayer* create(Rgb colour, uint8_t opacity, Size2 size);
  bool init() override;

  ColourLayer(Rgb colour, uint8_t opacity, Size2 size);

 protected:
  void draw(DrawList& list, const Affine& world) override;

 private:
  Size2 initialSize_;
};

}  // namespace engine
