// Two screens put together from the generated pictures through the engine's own sheet
// loader and renderer, written to ${build}/gallery/assets_*.png for people to look at:
// a hub page and a duel board. The checks only make sure every sheet loads and every
// frame of it can be drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/PlistReader.h"
#include "engine/fx/Emitter.h"
#include "engine/fx/Rig.h"
#include "engine/fx/RigLibrary.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/nodes/NineSlice.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextLabel.h"
#include "engine/platform/Files.h"
#include "engine/stage/Stage.h"
#include "engine/testkit/Harness.h"

using namespace engine;

namespace {

// Base names; the sheet loader and the plist reader both get them with .plist added. A sheet added
// here is loaded for every test and has all its frames checked.
const char* const SHEETS[] = {"LabelIcon", "MenuTexture", "unit_faces", "unit_frames", "duel_dialog", "end_info", "bg_frame"};

// Gives each test a fresh harness with the sheets loaded and an empty scene running, plus helpers
// that place pictures, rigs, particles and text on it. A test fills the scene, steps the harness
// and takes a screenshot. Positions count from the bottom left of a 640 x 960 page.
class AssetGallery : public ::testing::Test {
 protected:
  void SetUp() override {
    // The search paths must be set before the sheets, which are asked for by bare file name.
    Files::shared().setSearchPaths({h.dir(), std::string(QV_BINARY_DIR) + "/resources/"});
    h.stage().setRenderer(std::make_unique<OffscreenRenderer>(Rgb{0, 0, 0}));
    // A fatal failure in SetUp skips the test body, so no test draws with a sheet missing.
    for (const char* sheet : SHEETS) ASSERT_TRUE(h.stage().frames().addSheet(std::string(sheet) + ".plist")) << sheet;
    scene = Scene::create();
    h.run(scene);
  }

  // Adds a named picture to parent, or to the scene if none is given; at is then in the parent's
  // coordinates.
  Sprite* put(const std::string& name, Vec2 at, Node* parent = nullptr, Vec2 anchor = {0.5f, 0.5f}) {
    Sprite* s = Sprite::createNamed(name);
    EXPECT_TRUE(s) << name;
    // A missing picture has already failed the test; the empty sprite lets callers go on chaining
    // or adding children without a null check.
    if (!s) return Sprite::create();
    s->setAnchor(anchor);
    s->setPosition(at);
    (parent ? parent : scene)->add(s);
    return s;
  }

  // A hand-look medal: face, frame, stones along the top and the skill icon below.
  Sprite* medal(int unit, int color, int grade, Vec2 at) {
    char face[32], frame[40];
    // Unit 12, color 4, grade 1 gives unit_face_00012.png and unit_frame_hand_04_01.png.
    std::snprintf(face, sizeof face, "unit_face_%05d.png", unit);
    std::snprintf(frame, sizeof frame, "unit_frame_hand_%02d_%02d.png", color, grade);
    Sprite* f = put(face, at);
    Sprite* ring = put(frame, {48, 48}, f);
    const Vec2 stones[] = {{48, 86}, {12, 75}, {84, 75}};
    // One stone per grade: the top middle first, then the left, then the right. There are three
    // positions, so grade must not exceed 3.
    for (int i = 0; i < grade; ++i) put("unit_ball_0" + std::to_string(color) + ".png", stones[i], ring);
    put("unit_skill_01_01.png", {48, 12}, ring);
    return f;
  }

  // The armature of file at a frame of one of its movements ("" for the first).
  Rig* rigAt(const std::string& file, const std::string& name, const std::string& movement, int frame, Vec2 at) {
    // The file has to be loaded before Rig::create, which finds the armature by name alone.
    EXPECT_TRUE(RigLibrary::shared().loadFile(file)) << file;
    Rig* rig = Rig::create(name);
    EXPECT_TRUE(rig) << name;
    if (!rig) return nullptr;
    rig->setPosition(at);
    scene->add(rig);
    // The movement is chosen first, since the frame given to holdAt counts within it.
    if (movement.empty()) rig->playIndex(0);
    else rig->play(movement);
    rig->holdAt(frame);
    return rig;
  }

  // Starts a particle effect at a point of the scene. The ASSERT returns only from this helper, so
  // the rest of the test still runs.
  void emitter(const std::string& file, Vec2 at) {
    Emitter* e = Emitter::create(file);
    ASSERT_TRUE(e) << file;
    e->setPosition(at);
    scene->add(e);
  }

  void label(const std::string& text, float size, Vec2 at) {
    TextLabel* l = TextLabel::create(text, "fonts/font_1_kokugl_1.15_rls.ttf", size);
    l->enableShadow({0, 0, 0, 255}, {1, -1});
    l->setAnchor({0.5f, 0.5f});
    l->setPosition(at);
    scene->add(l);
  }

  void shoot(const std::string& name) {
    std::string dir = std::string(QV_BINARY_DIR) + "/gallery";
    // The folder is made first, since the screenshot is written straight into it.
    Files::shared().createDir(dir);
    ASSERT_TRUE(h.screenshot(dir + "/" + name));
  }

  Harness h;
  // Set in SetUp and null before that; nothing in the fixture deletes it.
  Scene* scene = nullptr;
};

}  // namespace

TEST_F(AssetGallery, EveryFrameOfEverySheetDraws) {
  for (const char* sheet : SHEETS) {
    // The plist is read a second time, apart from the loaded sheets, so the sizes compared below
    // come from the file itself.
    Variant plist = PlistReader::readFile(std::string(sheet) + ".plist");
    for (const auto& [name, rect] : plist["frames"].asMap()) {
      // Adds the frame name to any failure inside the loop.
      SCOPED_TRACE(name);
      SpriteFrame* frame = h.stage().frames().frame(name);
      ASSERT_TRUE(frame);
      Sprite* s = Sprite::createFromFrame(name);
      ASSERT_TRUE(s);
      // The sprite must be as large as the frame's rectangle in the plist, which catches a frame
      // cut or scaled wrongly on loading.
      EXPECT_EQ(s->contentSize().w, rect["w"].asInt());
      EXPECT_EQ(s->contentSize().h, rect["h"].asInt());
    }
  }
}

TEST_F(AssetGallery, HubPage) {
  put("top_bg.png", {320, 480});
  put("frame_status.png", {0, 800}, nullptr, {0, 0});
  put("status_coin.png", {464, 896});
  put("status_item.png", {464, 848});
  put("status_bar_01.png", {120, 848}, nullptr, {0, 0.5f});
  put("status_bar_02.png", {120, 896}, nullptr, {0, 0.5f});
  put("frame_title.png", {0, 752}, nullptr, {0, 0});
  label("デッキ", 30, {320, 776});
  // Each row is unit, color and grade, chosen to show all four colors and grades 1 to 3, with unit
  // number 0 among them.
  const int units[][3] = {{1, 1, 1}, {5, 2, 2}, {9, 3, 3}, {12, 4, 1}, {30, 2, 3}, {0, 1, 1}};
  // Six medals 102 apart, with centres from x = 64 to 64 + 5 * 102 = 574.
  for (int i = 0; i < 6; ++i) medal(units[i][0], units[i][1], units[i][2], {64 + 102.0f * i, 660});
  Sprite* field = put("unit_face_00003.png", {110, 500});
  // The frame is a child of the face, so 48, 48 is measured within the face and not on the page.
  put("unit_frame_field_01_03.png", {48, 48}, field);
  put("unit_rarity_04.png", {280, 520});
  put("echar_01_03.png", {380, 520});
  put("echar_coin.png", {420, 520});
  // The 32 pixel borders keep their size while the middle stretches, so the corners stay sharp at
  // 540 x 280.
  NineSlice* window = NineSlice::createFromFrame("window_00.png", {32, 32, 32, 32});
  ASSERT_TRUE(window);
  window->setContentSize({540, 280});
  window->setPosition(320, 300);
  scene->add(window);
  label("コインが足りません", 30, {320, 340});
  put("button_win_01_01.png", {320, 230});
  label("Ｏ　Ｋ", 30, {320, 230});
  put("frame_menu_01.png", {16, 48});
  put("frame_menu_02.png", {624, 48});
  const char* items[] = {"top", "quest", "deck", "gshop", "other"};
  // Only the deck button, index 2, takes the _02 picture, in keeping with the page title; the
  // other four take _01.
  for (int i = 0; i < 5; ++i) put(std::string("button_") + items[i] + (i == 2 ? "_02.png" : "_01.png"), {96 + 112.0f * i, 48});
  h.step();
  shoot("assets_hub.png");
}

TEST_F(AssetGallery, DuelBoard) {
  put("quest_01.png", {320, 504});
  put("main_frame_01_02.png", {640 - 113, 140});
  // The opponent's frame is the player's turned half round the middle of the page: 640 - 113, 140
  // becomes 113, 960 - 140.
  put("main_frame_02_04.png", {113, 960 - 140})->setRotation(180);
  // Column centres lie 152 apart, at x = 92, 244, 396 and 548; each column shows the unit and the
  // color of its own number.
  for (int col = 0; col < 4; ++col) {
    Sprite* f = put("unit_face_0000" + std::to_string(col + 1) + ".png", {92 + 152.0f * col, 380});
    put("unit_frame_field_0" + std::to_string(col + 1) + "_02.png", {48, 48}, f);
  }
  // The hand holds units 13 to 15 in colors 1 to 3, at x = 200, 320 and 440.
  for (int i = 0; i < 3; ++i) medal(13 + i, i + 1, 1, {200 + 120.0f * i, 200});
  put("unit_arrow_summon.png", {200, 290});
  put("main_plate_01.png", {320, 560});
  put("VS.png", {320, 700});
  put("main_button_menu_01.png", {40, 528});
  put("main_result_01.png", {320, 820});
  h.step();
  shoot("assets_duel.png");
}

// Shows animations as stills: each rig is held at a chosen frame, so the picture catches the
// moment of interest and not just the start.
TEST_F(AssetGallery, EffectsAtTheirMoments) {
  put("quest_bg_00_01.png", {320, 504});
  // The same animation four times side by side, at frames 0, 30, 60 and 90, to show how it
  // develops.
  for (int stage = 0; stage < 4; ++stage) {
    const int frames[] = {0, 30, 60, 90};
    Rig* crystal = rigAt("gacha_gold/gacha_gold.ExportJson", "gacha_gold", "", frames[stage], {80 + 160.0f * stage, 780});
    if (crystal) crystal->setScale(0.45f);
  }
  rigAt("tutorial_unit_04/tutorial_unit_04.ExportJson", "tutorial_unit_04", "", 100, {560, 560})->setScale(0.45f);
  rigAt("life_animation/main_hp_01/main_hp_01.ExportJson", "main_hp_01", "main_hp_crack_01", 170, {40, 560});
  rigAt("life_animation/main_hp_03/main_hp_03.ExportJson", "main_hp_03", "main_hp_crack_03", 349, {100, 560});
  rigAt("unit_HtoB_effect/NewAnimation14.ExportJson", "NewAnimation14", "", 12, {220, 560});
  rigAt("unit_effect_01_01/unit_effect_01_01.ExportJson", "unit_effect_01_01", "unit_effect_03_03", 30, {380, 560});
  Sprite* field = put("unit_face_00007.png", {380, 560});
  put("unit_frame_field_03_03.png", {48, 48}, field);
  rigAt("main_count/main_count.ExportJson", "main_count", "main_count_01", 29, {600, 420});
  // The running clock: its sand half run down, then the glass half way through its flip.
  rigAt("main_count/main_count.ExportJson", "main_count", "main_count_02", 24, {250, 420});
  rigAt("main_count/main_count.ExportJson", "main_count", "main_count_02", 52, {320, 420});
  rigAt("unit_unlock_anim/unit_unlock_anim.ExportJson", "unit_unlock_anim", "", 1, {480, 420});
  rigAt("icon_quest_next/icon_quest_next.ExportJson", "icon_quest_next", "", 15, {400, 420});
  // Each of these two effects is made of three particle files, which are stacked on the same
  // point.
  for (int k = 1; k <= 3; ++k) {
    emitter("fx_fire8/particle_texture" + std::to_string(k) + ".plist", {100, 300});
    emitter("hitFx_water3/particle_texture" + std::to_string(k) + ".plist", {320, 300});
  }
  emitter("skill_plist/skill_effect_04_02a.plist", {520, 300});
  emitter("skill_plist/skill_effect_04_02b.plist", {520, 300});
  emitter("hahen_bakuhatsu.plist", {100, 120});
  emitter("skill_plist/skill_effect_02_02a.plist", {320, 120});
  emitter("life_animation/particle_main_hp_02.plist", {520, 120});
  // Several steps instead of one, so the emitters have time to release particles before the shot.
  h.step(12);
  shoot("assets_effects.png");
}
