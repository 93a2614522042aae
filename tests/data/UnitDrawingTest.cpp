// What a unit medal and a detail view are made of, on the generated pictures.
#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "api/UnitImages.h"
#include "api/codec/Cipher.h"
#include "api/codec/CipherKey.h"
#include "data/UnitData.h"
#include "data/UnitDrawing.h"
#include "engine/Assets.h"
#include "engine/gfx/FrameAtlas.h"
#include "engine/gfx/TextureStore.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextLabel.h"
#include "engine/platform/Files.h"
#include "engine/stage/Stage.h"
#include "engine/testkit/Harness.h"
#include "ui/DecorateLabel.h"

namespace {

const std::string kResources = std::string(QV_BINARY_DIR) + "/resources/";

// Starts from a placeholder row, so the texts stay predictable ("skill5", "illust5"), and
// overwrites just the fields that choose pictures. A stone colour or skill icon of 0 means none.
UnitData::UnitStatus2 unitRow(int id, int color, int grade, std::array<int, 3> stones, int skillIcon, int rarity = 0) {
  UnitData::UnitStatus2 row = UnitData::placeholderRow(id);
  row.colorId = uint8_t(color);
  row.grade = uint8_t(grade);
  for (int i = 0; i < 3; ++i) row.attackColorId[i] = uint8_t(stones[i]);
  row.skillIconId = uint8_t(skillIcon);
  row.rarity = uint8_t(rarity);
  return row;
}

// Whether the node is a sprite showing that sheet frame or picture file.
bool shows(const engine::Node* node, const std::string& name) {
  auto* sprite = dynamic_cast<const engine::Sprite*>(node);
  // A sprite without a texture never matches. Otherwise a missing picture could compare equal to a
  // lookup that also found nothing.
  if (!sprite || !sprite->texture()) return false;
  auto& stage = engine::Stage::instance();
  if (const engine::SpriteFrame* frame = stage.frames().frame(name)) {
    // Frames cut from one sheet share its texture, so the region has to match as well.
    return sprite->texture() == frame->texture() && sprite->region() == frame->rect();
  }
  return sprite->texture() == stage.textures().get(name);
}

// One picture on a medal's face: its file name, and the position of its centre in the face's
// coordinates.
struct Placed {
  std::string picture;
  engine::Vec2 at;
};

// The centred pictures on a face after its frame, in order.
std::vector<Placed> centredOn(const engine::Node* face, const std::vector<std::string>& candidates) {
  std::vector<Placed> out;
  for (const auto& child : face->children()) {
    // The frame is anchored at its lower left corner, while stones and skill icon are anchored at
    // their centre. The anchor is thus what tells them apart.
    if (child->anchor() != engine::Vec2(0.5f, 0.5f)) continue;
    // A picture that matches no candidate stays in the list as "?", so it still counts and shows
    // up in a failed comparison.
    std::string name = "?";
    for (const auto& c : candidates) {
      if (shows(child.get(), c)) name = c;
    }
    out.push_back({name, child->position()});
  }
  return out;
}

// Candidates for centredOn: stones 0 to 4 and skill icons 1 to 6. A picture outside these ranges
// would be reported as "?".
std::vector<std::string> smallPictures() {
  std::vector<std::string> names;
  for (int c = 0; c <= 4; ++c) names.push_back(UnitDrawing::stoneName(c));
  for (int s = 1; s <= 6; ++s) names.push_back(UnitDrawing::skillIconName(s));
  return names;
}

// Finds a label by its exact position, with no tolerance, and returns null if there is none.
// Moving a label in the view therefore makes the tests fail here first.
DecorateLabel* labelAt(const engine::Node* parent, engine::Vec2 at) {
  for (const auto& child : parent->children()) {
    auto* label = dynamic_cast<DecorateLabel*>(child.get());
    if (label && label->position() == at) return label;
  }
  return nullptr;
}

// Supplies a hand-made table of five units in which each row covers one combination of colour,
// grade, stones, skill icon and rarity.
class UnitDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Files::shared().setSearchPaths({h.dir(), kResources});
    // The arguments are id, colour, grade, stones, skill icon and rarity. Units 40 and 500 are the
    // odd ones: colour 9 and stone 7 have no pictures, and id 500 has no face.
    units.unitTable = {
        unitRow(5, 1, 1, {2, 0, 0}, 3, 1),  unitRow(12, 4, 2, {3, 4, 0}, 0, 4), unitRow(30, 3, 3, {1, 2, 3}, 6, 13),
        unitRow(40, 9, 1, {7, 0, 0}, 0, 0), unitRow(500, 2, 2, {1, 1, 0}, 2, 7),
    };
  }

  // A downloaded illustration of the unit: a plain picture, enciphered as the image server sends it.
  void storeIllustration(int unitId, int w = 640, int h = 640) {
    std::string bytes = assets::png(w, h, {90, 160, 90, 255});
    // Enciphers the picture in place. The key depends on the image kind and the unit id, so the
    // bytes stored for one unit are of no use under the name of another.
    Cipher::crypt(bytes, *CipherKey::forImage(UnitImages::FULL_SIZE_UNIT, unitId));
    const std::string file = UnitDrawing::illustrationName(unitId);
    engine::Files::shared().createDir(UnitImages::localPath(UnitImages::FULL_SIZE_UNIT, ""));
    // Binary mode keeps the enciphered bytes unchanged where text mode would translate line ends.
    // The folder is made first because a stream does not create it.
    std::ofstream(UnitImages::localPath(UnitImages::FULL_SIZE_UNIT, file), std::ios::binary) << bytes;
  }

  engine::Harness h;
  UnitData units;
};

}  // namespace

TEST_F(UnitDrawingTest, MedalsHoldFaceFrameStonesAndSkillIcon) {
  using V = engine::Vec2;
  // The frame name is built from colour and grade: unit 12 has colour 4 and grade 2, hence 04_02.
  // Stone places depend on how many stones the unit has, not on how many are drawn: a single stone
  // sits at the top, two sit left and right, three use all the places. That is why unit 12 with
  // one stone keeps its stone on the left at (12, 75).
  struct Case {
    int id;
    bool oneStone;
    const char* frame;
    std::vector<Placed> centred;  // stones, then the skill icon
  } cases[] = {
      {5, false, "unit_frame_hand_01_01.png", {{"unit_ball_02.png", V(48, 86)}, {"unit_skill_03_01.png", V(48, 8)}}},
      {12, false, "unit_frame_hand_04_02.png", {{"unit_ball_03.png", V(12, 75)}, {"unit_ball_04.png", V(84, 75)}}},
      {12, true, "unit_frame_hand_04_02.png", {{"unit_ball_03.png", V(12, 75)}}},
      {30, false, "unit_frame_hand_03_03.png",
       {{"unit_ball_01.png", V(48, 86)}, {"unit_ball_02.png", V(12, 75)}, {"unit_ball_03.png", V(84, 75)},
        {"unit_skill_06_01.png", V(48, 8)}}},
      {30, true, "unit_frame_hand_03_03.png", {{"unit_ball_01.png", V(48, 86)}, {"unit_skill_06_01.png", V(48, 8)}}},
  };
  engine::Sprite* medal = engine::Sprite::create();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "unit " << c.id << (c.oneStone ? ", one stone" : ""));
    // Drawn twice: the second replaces the first.
    units.DrawUnitMedal(medal, {7, 9}, 1, false);
    ASSERT_EQ(units.DrawUnitMedal(medal, {7, 9}, c.id, c.oneStone), medal);
    // One child after two drawings: had the second been added beside the first, there would be
    // two.
    ASSERT_EQ(medal->children().size(), 1u);
    const engine::Node* face = medal->children()[0].get();
    EXPECT_TRUE(shows(face, UnitDrawing::faceName(c.id)));
    // The position passed in moves the face inside the medal, not the medal itself.
    EXPECT_EQ(face->position(), V(7, 9));
    EXPECT_EQ(face->anchor(), V(0, 0));
    // Fading the face must also fade the frame, stones and icon that hang on it.
    EXPECT_TRUE(face->cascadesOpacity());
    ASSERT_FALSE(face->children().empty());
    // The frame is the first child, ahead of the stones and the icon, and the later tests rely on
    // this order too.
    const engine::Node* frame = face->children()[0].get();
    EXPECT_TRUE(shows(frame, c.frame));
    EXPECT_EQ(frame->position(), V(0, 0));
    EXPECT_EQ(frame->anchor(), V(0, 0));
    const auto centred = centredOn(face, smallPictures());
    ASSERT_EQ(centred.size(), c.centred.size());
    for (size_t i = 0; i < centred.size(); ++i) {
      EXPECT_EQ(centred[i].picture, c.centred[i].picture) << i;
      EXPECT_EQ(centred[i].at, c.centred[i].at) << i;
    }
  }
}

TEST_F(UnitDrawingTest, TheDeckPagesMedalIsNewTransparentAndWithoutSkillIcon) {
  // Given no node, this overload makes the medal itself. The position (300, 300) has no effect, as
  // the face is expected at the origin.
  engine::Sprite* medal = units.DrawUnitMedal(static_cast<engine::Node*>(nullptr), {300, 300}, 30);
  ASSERT_TRUE(medal);
  EXPECT_EQ(medal->contentSize(), engine::Size2(96, 96));
  EXPECT_FALSE(medal->texture());
  ASSERT_EQ(medal->children().size(), 1u);
  const engine::Node* face = medal->children()[0].get();
  EXPECT_EQ(face->position(), engine::Vec2(0, 0));
  const auto centred = centredOn(face, smallPictures());
  ASSERT_EQ(centred.size(), 3u);
  // Unit 30 has skill icon 6, so with the icon drawn there would be four pictures. The third and
  // last one is its third stone.
  EXPECT_EQ(centred[2].picture, "unit_ball_03.png");
}

TEST_F(UnitDrawingTest, MissingPicturesAreLeftOutAndTheMedalKeepsItsShape) {
  // Unit 500 has no face picture; unit 40's colour has neither frame nor stone.
  engine::Sprite* medal = engine::Sprite::create();
  units.DrawUnitMedal(medal, {0, 0}, 500, false);
  const engine::Node* face = medal->children().at(0).get();
  EXPECT_FALSE(static_cast<const engine::Sprite*>(face)->texture());
  // Without a texture the size cannot come from the picture, so the face has to be given its 96 by
  // 96 explicitly.
  EXPECT_EQ(face->contentSize(), engine::Size2(96, 96));
  EXPECT_TRUE(shows(face->children().at(0).get(), "unit_frame_hand_02_02.png"));
  EXPECT_EQ(centredOn(face, smallPictures()).size(), 3u);  // two stones and the skill icon

  units.DrawUnitMedal(medal, {0, 0}, 40, false);
  // Fetched again because the new drawing has replaced the old face, and the earlier pointer must
  // not be used any more.
  face = medal->children().at(0).get();
  EXPECT_TRUE(shows(face, "unit_face_00040.png"));
  // Colour 9 has no frame, stone 7 has no picture and the skill icon is 0, so nothing is left to
  // put on the face.
  EXPECT_TRUE(face->children().empty());
  // Unlike the overload for the deck page, this one does not create a medal when given null.
  EXPECT_EQ(units.DrawUnitMedal(nullptr, {0, 0}, 40, false), nullptr);
}

TEST_F(UnitDrawingTest, TheDetailViewStacksFrameIllustrationAndNameStrip) {
  // The icons fit 3 * colour + grade: unit 12 gives 12 + 2 = 14, and unit 40 with its unknown
  // colour 9 gives 27 + 1 = 28. The rarity pictures fit (rarity + 2) / 3 in whole numbers: 1 gives
  // 01, 4 gives 02 and 13 gives 05, while 0 shows none.
  struct Case {
    int id;
    const char* rarity;  // null: no rarity picture
    int gradeIcon;
  } cases[] = {{5, "unit_rarity_01.png", 4}, {12, "unit_rarity_02.png", 14}, {30, "unit_rarity_05.png", 12},
               {40, nullptr, 28}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "unit " << c.id);
    // Each unit needs its own file, stored before the view is drawn.
    storeIllustration(c.id);
    engine::Layer* layer = engine::Layer::create();
    units.DrawUnitStatusView(layer, c.id);
    ASSERT_EQ(layer->children().size(), 3u);
    const engine::Node* info = layer->children()[0].get();
    const engine::Node* illustration = layer->children()[1].get();
    const engine::Node* strip = layer->children()[2].get();
    EXPECT_TRUE(shows(info, UnitDrawing::kInfoFrame));
    EXPECT_TRUE(shows(illustration, UnitDrawing::illustrationName(c.id)));
    EXPECT_TRUE(shows(strip, UnitDrawing::kNameFrame));
    const float infoHeight = info->contentSize().h;
    EXPECT_EQ(info->position(), engine::Vec2(0, 0));
    EXPECT_EQ(illustration->position(), engine::Vec2(0, infoHeight));
    // The parts are stacked from the bottom up. 640 is the height of the stored illustration, so
    // the strip starts where the picture ends.
    EXPECT_EQ(strip->position(), engine::Vec2(0, infoHeight + 640));
    for (const auto* n : {info, illustration, strip}) EXPECT_EQ(n->anchor(), engine::Vec2(0, 0));

    const engine::Size2 s = strip->contentSize();
    const auto* rarity = strip->children()[0].get();
    if (c.rarity) {
      EXPECT_TRUE(shows(rarity, c.rarity));
      EXPECT_EQ(rarity->position(), engine::Vec2(64, s.h / 2));
    } else {
      // The rarity picture is otherwise the strip's first child. When it is left out, a node that
      // is not a sprite moves up to that place.
      EXPECT_FALSE(dynamic_cast<const engine::Sprite*>(rarity));
    }
    const DecorateLabel* name = labelAt(strip, {s.w / 2, s.h / 2});
    ASSERT_TRUE(name && name->label());
    EXPECT_EQ(name->label()->text(), units.getName(c.id));
    EXPECT_EQ(name->textSize(), 50);
    const DecorateLabel* grade = labelAt(strip, {s.w - 32, s.h / 2});
    ASSERT_TRUE(grade);
    ASSERT_EQ(grade->attributes().size(), 1u);
    // An attribute packs several values into one number, and the mask keeps only the icon.
    EXPECT_EQ(grade->attributes()[0] & DecorateLabel::ATTR_ICON_MASK, c.gradeIcon);

    const DecorateLabel* book = labelAt(info, {32, 208});
    ASSERT_TRUE(book && book->label());
    EXPECT_EQ(book->label()->text(), "skill" + std::to_string(c.id));
    EXPECT_EQ(book->width(), 570);
    // The colour number sits above the lowest eight bits, so colour 4 is stored as 4 * 256 = 1024.
    EXPECT_EQ(book->attributes()[0] & DecorateLabel::ATTR_COLOR_MASK, 4 << 8);
    const DecorateLabel* author = labelAt(info, {48, 48});
    ASSERT_TRUE(author && author->label());
    EXPECT_EQ(author->label()->text(), "illust" + std::to_string(c.id));
  }
}

TEST_F(UnitDrawingTest, TheDetailViewNeedsTheIllustrationButNotItsFrames) {
  engine::Layer* layer = engine::Layer::create();
  units.DrawUnitStatusView(layer, 12);
  // Without the illustration nothing at all is added, not even the frames and texts that could be
  // shown.
  EXPECT_TRUE(layer->children().empty());

  // Without the frames' pictures the illustration and the texts still show.
  engine::Files::shared().setSearchPaths({h.dir()});
  storeIllustration(12, 64, 64);
  units.DrawUnitStatusView(layer, 12);
  ASSERT_EQ(layer->children().size(), 3u);
  // A frame without a picture has no height, so the illustration starts at 0 and the strip at 0 +
  // 64.
  EXPECT_EQ(layer->children()[1]->position(), engine::Vec2(0, 0));
  EXPECT_EQ(layer->children()[2]->position(), engine::Vec2(0, 64));
  EXPECT_TRUE(labelAt(layer->children()[0].get(), {32, 208}));
}
