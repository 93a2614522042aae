/*
 * Composes the pictures of one unit from named sheet frames, files and labels. The name functions
 * turn ids and row values into picture names, and the helpers at the top create, anchor and attach
 * nodes. A medal is a small tree: the face hangs on the given sprite, and frame, stones and icon
 * hang on the face, so they share its position. The detail view stacks an info panel, the
 * illustration and a name strip from the bottom up, each placed by the measured size of the parts
 * below it.
 */
#include "data/UnitDrawing.h"

#include <algorithm>

#include "api/Api2.h"
#include "engine/base/Log.h"
#include "engine/gfx/FrameAtlas.h"
#include "engine/nodes/Sprite.h"
#include "engine/stage/Stage.h"
#include "ui/DecorateLabel.h"

namespace {

constexpr engine::Vec2 kBottomLeft{0, 0};
constexpr engine::Vec2 kTopLeft{0, 1};
constexpr engine::Vec2 kMiddle{0.5f, 0.5f};

// A sheet frame or a file; an empty sprite of the given size when there is neither.
engine::Sprite* pictureOrBlank(const std::string& name, engine::Size2 blankSize) {
  if (engine::Sprite* picture = engine::Sprite::createNamed(name)) return picture;
  engine::Sprite* blank = engine::Sprite::create();
  blank->setContentSize(blankSize);
  return blank;
}

// The child must not be null; callers test the picture first or take a blank sprite instead.
void addAt(engine::Node* parent, engine::Node* child, engine::Vec2 anchor, engine::Vec2 position) {
  child->setAnchor(anchor);
  child->setPosition(position);
  parent->add(child);
}

// Centred at the point; left out when there is no such picture.
void addCentred(engine::Node* parent, const std::string& name, engine::Vec2 position) {
  if (engine::Sprite* picture = engine::Sprite::createNamed(name)) addAt(parent, picture, kMiddle, position);
}

// A label at the point, to be given its text once it is set up.
DecorateLabel* newLabel(engine::Node* parent, engine::Vec2 anchor, engine::Vec2 position) {
  DecorateLabel* label = DecorateLabel::create();
  label->setAnchorPoint(anchor);
  label->setPosition(position);
  parent->add(label);
  return label;
}

}  // namespace

std::string UnitDrawing::faceName(int unitId) { return engine::strf("unit_face_%05d.png", unitId); }
std::string UnitDrawing::frameName(int colorId, int grade) {
  return engine::strf("unit_frame_hand_%02d_%02d.png", colorId, grade);
}
std::string UnitDrawing::stoneName(int colorId) { return engine::strf("unit_ball_%02d.png", colorId); }
std::string UnitDrawing::skillIconName(int iconId) { return engine::strf("unit_skill_%02d_%02d.png", iconId, 1); }
std::string UnitDrawing::illustrationName(int unitId) { return engine::strf("unit_illust_%05d.enc", unitId); }

std::string UnitDrawing::rarityName(int rarity) {
  // Three rarity steps share one star count: 1 to 3 give 1, 4 to 6 give 2, while 0 gives 2 / 3 = 0
  // and so no picture.
  const int stars = (rarity + 2) / 3;
  return stars == 0 ? "" : engine::strf("unit_rarity_%02d.png", stars);
}

// The icon numbers advance by three for each colour: colour 2 with grade 3 gives 2 * 3 + 3 = 9,
// the tag "#{i09}".
std::string UnitDrawing::gradeIconTag(int colorId, int grade) { return engine::strf("#{i%02d}", colorId * 3 + grade); }

engine::Vec2 UnitDrawing::stoneSlot(int grade, int stone) {
  // Two stones sit side by side below the top slot.
  const int slot = grade == 2 ? stone + 1 : stone;
  // Grade 2 puts stones 0 and 1 into slots 1 and 2; other grades use the stone number as it is.
  // The clamp keeps the index inside the three slots.
  return kStoneSlots[std::clamp(slot, 0, 2)];
}

void UnitDrawing::loadSheets() {
  auto& frames = engine::Stage::instance().frames();
  frames.addSheet(kFaceSheet, kFacePicture);
  frames.addSheet(kFrameSheet, kFramePicture);
}

void UnitDrawing::drawMedal(engine::Sprite* medal, engine::Vec2 position, int unitId, const UnitData::UnitStatus2& row,
                            bool oneStone, bool skillIcon) {
  // Face and frame are looked up by name, so their sheets are registered before the first lookup.
  loadSheets();
  medal->clearChildren();
  engine::Sprite* face = pictureOrBlank(faceName(unitId), kMedalSize);
  // Lets a fade of the face carry over to the frame, stones and icon hanging on it.
  face->setCascadeOpacity(true);
  addAt(medal, face, kBottomLeft, position);
  if (engine::Sprite* frame = engine::Sprite::createNamed(frameName(row.colorId, row.grade))) {
    addAt(face, frame, kBottomLeft, kBottomLeft);
  }
  // A unit has at most three stones, whatever its grade says.
  const int stones = oneStone ? 1 : std::min<int>(row.grade, 3);
  // With oneStone the slot still follows the row's grade, so a grade 2 unit shows its stone in the
  // left slot, not the top one.
  for (int i = 0; i < stones; ++i) addCentred(face, stoneName(row.attackColorId[i]), stoneSlot(row.grade, i));
  if (skillIcon && row.skillIconId != 0) addCentred(face, skillIconName(row.skillIconId), kSkillIconAt);
}

void UnitDrawing::drawStatusView(engine::Node* layer, int unitId, const UnitData::UnitStatus2& row) {
  // Read before anything is added, so that a missing illustration leaves the layer untouched.
  engine::Sprite* illustration = Api2::readImage(kIllustrationFolder, illustrationName(unitId));
  if (!illustration) return;
  engine::Sprite* info = pictureOrBlank(kInfoFrame, {});
  addAt(layer, info, kBottomLeft, kBottomLeft);
  addAt(layer, illustration, kBottomLeft, {0, info->contentSize().h});
  engine::Sprite* strip = pictureOrBlank(kNameFrame, {});
  // With an info panel 240 high and an illustration 800 high the strip starts at y = 1040.
  addAt(layer, strip, kBottomLeft, {0, info->contentSize().h + illustration->contentSize().h});
  drawNameStrip(strip, row);
  drawInfoTexts(info, row);
}

void UnitDrawing::drawNameStrip(engine::Sprite* strip, const UnitData::UnitStatus2& row) {
  const engine::Size2 size = strip->contentSize();
  const std::string rarity = rarityName(row.rarity);
  if (!rarity.empty()) addCentred(strip, rarity, {kRarityX, size.h / 2});
  DecorateLabel* name = newLabel(strip, kMiddle, {size.w / 2, size.h / 2});
  name->setTextSize(kNameTextSize);
  name->setHorizon(engine::HAlign::Centre);
  name->setText(row.name);
  // Anchored at its right edge, so the icon ends 32 inside the strip however wide the label is.
  newLabel(strip, {1, 0.5f}, {size.w - kGradeIconInset, size.h / 2})->setText(gradeIconTag(row.colorId, row.grade));
}

void UnitDrawing::drawInfoTexts(engine::Sprite* info, const UnitData::UnitStatus2& row) {
  DecorateLabel* book = newLabel(info, kTopLeft, kBookTextAt);
  book->setWidth(kBookTextWidth);
  book->setText("#{c04}" + row.book);
  newLabel(info, kTopLeft, kAuthorAt)->setText("#{c04}" + row.author);
}
