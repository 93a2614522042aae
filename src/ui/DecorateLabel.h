#pragma once
// The game's rich-text label: text in the shared font in which six-byte tags
// put icons of the sheet "LabelIcon.plist" in place of a letter, carry
// colour bits and animate letters (see LabelTags). The setters take effect
// at the next setText, which rebuilds everything. The node's own anchor
// stays at the origin: its position is where the inner label's anchor lies.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/gfx/TextLayout.h"
#include "engine/nodes/Node.h"
#include "ui/LabelTags.h"

namespace engine {
class TextLabel;
}

class DecorateLabel : public engine::Node {
 public:
  static constexpr uint16_t ATTR_ICON_MASK = LabelTags::ATTR_ICON_MASK;
  static constexpr uint16_t ATTR_COLOR_MASK = LabelTags::ATTR_COLOR_MASK;
  static constexpr uint16_t ATTR_ANIM_MASK = LabelTags::ATTR_ANIM_MASK;
  static constexpr uint16_t ATTR_ANIM_JUMP = 0x1000;
  static constexpr uint16_t ATTR_ANIM_FADE_IN = 0x2000;

  // Icon numbers: a unit rank is colour x 3 + grade (colour 0 colourless,
  // 1 to 4 fire, grass, light, water), a unit of a colour 16 + colour.
  enum Icon {
    ICON_GRADE_1 = 1, ICON_GRADE_2, ICON_GRADE_3,
    ICON_FIRE_1, ICON_FIRE_2, ICON_FIRE_3,
    ICON_GRASS_1, ICON_GRASS_2, ICON_GRASS_3,
    ICON_LIGHT_1, ICON_LIGHT_2, ICON_LIGHT_3,
    ICON_WATER_1, ICON_WATER_2, ICON_WATER_3,
    ICON_UNIT, ICON_UNIT_FIRE, ICON_UNIT_GRASS, ICON_UNIT_LIGHT, ICON_UNIT_WATER,
    ICON_HEART,
    ICON_SKILL_1, ICON_SKILL_2, ICON_SKILL_3, ICON_SKILL_4, ICON_SKILL_5, ICON_SKILL_6,
    ICON_DECK, ICON_GRAVE, ICON_HAND, ICON_TOUCH, ICON_SWIPE_UP, ICON_SWIPE_DOWN,
    ICON_COIN, ICON_CRYSTAL, ICON_TICKET, ICON_RANK, ICON_EXP, ICON_STAMINA,
    ICON_MENU_QUEST, ICON_MENU_DECK, ICON_MENU_SHOP, ICON_ATTACK, ICON_SKILL_7, ICON_MENU_OTHER,
  };

  static constexpr const char* kIconSheet = "LabelIcon.plist";
  static constexpr const char* kIconPicture = "LabelIcon.png";
  static constexpr const char* kDefaultFont = "font_1_kokugl_1.15_rls.ttf";
  static constexpr uint16_t kDefaultSize = 30;
  // Five letters fill a button to its rim at the default size, so a five-letter button
  // label takes the width of the four-letter ones.
  static constexpr uint16_t kFiveLetterButtonSize = 24;
  static constexpr int kLabelZ = 20;
  static constexpr int kIconZ = 10;
  static constexpr float kJumpHeight = 7;
  static constexpr double kJumpTime = 1.0;
  static constexpr double kLetterDelay = 0.07;
  static constexpr double kFadeInTime = 0.1;

  static DecorateLabel* create();
  bool init() override;

  // The frame of an icon number; empty for numbers without one.
  static std::string IconFilename(int icon);

  void setFontData(const std::string& name) { fontPath_ = "fonts/" + name; }
  void setTextSize(uint16_t size) { textSize_ = size; }
  // Below 30 there is no wrapping.
  void setWidth(int width) { width_ = width < 30 ? -1 : width; }
  void setHorizon(engine::HAlign align) { align_ = align; }
  // The inner label's anchor; the node's own stays.
  void setAnchorPoint(engine::Vec2 anchor) { labelAnchor_ = anchor; }
  float getTextGlobalZOrder() const { return textGlobalZ_; }
  void setTextGlobalZOrder(float z) { textGlobalZ_ = z; }

  void setText(const std::string& text);

  const std::string& fontPath() const { return fontPath_; }
  uint16_t textSize() const { return textSize_; }
  int width() const { return width_; }
  const std::vector<uint16_t>& attributes() const { return attributes_; }
  engine::TextLabel* label() const { return label_; }

 private:
  void CommandoAnalyze(const std::string& text);
  void ReplaceToIcon(const std::string& text);
  void createLabel(const std::string& shown);
  // Dresses one letter (and its icon) by its attribute and its index.
  void decorate(engine::Node* letter, uint16_t attribute, int index);

  std::string fontPath_;
  uint16_t textSize_ = kDefaultSize;
  int width_ = -1;
  engine::HAlign align_ = engine::HAlign::Left;
  engine::Vec2 labelAnchor_{0, 1};
  float textGlobalZ_ = 0;
  std::vector<uint16_t> attributes_;
  engine::TextLabel* label_ = nullptr;  // a child, held by the tree
};
