#pragma once
// The pictures of one unit row: the medal (face, frame, stones, skill icon) and the
// picture-book detail view (illustration, name strip, book text and credit).
#include <string>

#include "data/UnitData.h"
#include "engine/base/Size2.h"
#include "engine/base/Vec2.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class UnitDrawing {
 public:
  static constexpr const char* kFaceSheet = "unit_faces.plist";
  static constexpr const char* kFacePicture = "unit_faces.png";
  static constexpr const char* kFrameSheet = "unit_frames.plist";
  static constexpr const char* kFramePicture = "unit_frames.png";
  static constexpr const char* kIllustrationFolder = "FullSizeUnit";
  static constexpr const char* kInfoFrame = "frame_unit_info.png";
  static constexpr const char* kNameFrame = "frame_unit_name.png";
  static constexpr engine::Size2 kMedalSize{96, 96};
  static constexpr engine::Vec2 kStoneSlots[3] = {{48, 86}, {12, 75}, {84, 75}};
  static constexpr engine::Vec2 kSkillIconAt{48, 8};
  static constexpr engine::Vec2 kBookTextAt{32, 208};
  static constexpr int kBookTextWidth = 570;
  static constexpr engine::Vec2 kAuthorAt{48, 48};
  static constexpr int kNameTextSize = 50;
  static constexpr float kRarityX = 64;
  static constexpr float kGradeIconInset = 32;

  // Replaces the medal's children with the unit's face at the position, its frame, its
  // stones (only the first when oneStone) and, when asked and the unit has one, its skill
  // icon. A picture that cannot be found is left out; the face is then an empty sprite,
  // so that the rest still has its place.
  static void drawMedal(engine::Sprite* medal, engine::Vec2 position, int unitId, const UnitData::UnitStatus2& row,
                        bool oneStone, bool skillIcon);
  // Adds the detail view to the layer; nothing without the unit's downloaded illustration.
  static void drawStatusView(engine::Node* layer, int unitId, const UnitData::UnitStatus2& row);

  static std::string faceName(int unitId);
  static std::string frameName(int colorId, int grade);
  static std::string stoneName(int colorId);
  static std::string skillIconName(int iconId);
  static std::string illustrationName(int unitId);
  // "unit_rarity_NN.png" with (rarity + 2) / 3 stars; empty for no star.
  static std::string rarityName(int rarity);
  // The colour-and-grade icon tag of the decorated label.
  static std::string gradeIconTag(int colorId, int grade);
  // Where stone i of a unit of that grade sits on its face.
  static engine::Vec2 stoneSlot(int grade, int stone);

 private:
  static void loadSheets();
  static void drawNameStrip(engine::Sprite* strip, const UnitData::UnitStatus2& row);
  static void drawInfoTexts(engine::Sprite* info, const UnitData::UnitStatus2& row);
};
