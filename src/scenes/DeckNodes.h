#pragma once
// Small builders the deck page's files and the duel lobby share.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Rgb.h"
#include "engine/base/Size2.h"
#include "engine/base/Vec2.h"

namespace engine {
class Layer;
class MenuButton;
class Node;
class Sprite;
}  // namespace engine
class DecorateLabel;

class DeckNodes {
 public:
  static constexpr engine::Rgb kWhite{255, 255, 255};
  static constexpr engine::Rgb kGrey{128, 128, 128};
  static constexpr engine::Vec2 kBottomLeft{0, 0};
  static constexpr engine::Vec2 kMiddle{0.5f, 0.5f};

  // A sheet frame or a file; an empty sprite when there is neither, so the
  // page keeps its shape.
  static engine::Sprite* picture(const std::string& name);
  // Shows a sheet frame or a file; false when there is neither.
  static bool show(engine::Sprite* sprite, const std::string& name);
  // Anchored, placed and added to the parent; answers the node.
  template <class T>
  static T* placed(engine::Node* parent, T* node, engine::Vec2 anchor, engine::Vec2 at, int z = 0) {
    node->setAnchor(anchor);
    node->setPosition(at);
    addTo(parent, node, z);
    return node;
  }
  static engine::Layer* plainLayer(engine::Size2 size);
  static DecorateLabel* label(engine::Node* parent, engine::Vec2 anchor, engine::Vec2 at, const std::string& text);
  static engine::MenuButton* button(const std::string& normal, const std::string& pressed,
                                    std::function<void()> action);
  static void enable(engine::MenuButton* button, bool on);
  // The explanations' text, small enough for their windows.
  static constexpr uint16_t kExplanationTextSize = 20;

  // The page's explanation dialogs: one button that only closes.
  static void message(engine::Node* parent, engine::Size2 size, const std::string& button, const std::string& text);
  // Repeats: pulled `outwards` back towards the middle, then eased outwards.
  static void bounce(engine::Sprite* arrow, float outwards);

 private:
  static void addTo(engine::Node* parent, engine::Node* node, int z);
};
