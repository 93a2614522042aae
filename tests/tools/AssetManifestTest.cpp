// Every resource the game loads by name, as the build leaves it in the resource root:
// pictures at the sizes the layouts depend on, the sprite sheets with their frames, the
// particle files, the armatures with the movements and events the game waits for, and the
// sounds. One row per name; the rows are written from the game's list, not from the
// generator's code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/PlistReader.h"
#include "engine/fx/EmitterDef.h"
#include "engine/fx/RigDef.h"
#include "engine/gfx/Bitmap.h"

namespace {

// Ends in a slash, so a row's name is appended as it stands, subfolders included. The build must
// have filled this folder before the tests run.
const std::string ROOT = std::string(QV_BINARY_DIR) + "/resources/";

// Binary mode keeps the bytes as they are on disk, which checkSound needs for its fixed offsets. A
// file that cannot be opened gives an empty string rather than an error, so the callers' first
// assertions have to catch it.
std::string read(const std::string& name) {
  std::ifstream in(ROOT + name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool exists(const std::string& name) { return std::ifstream(ROOT + name).good(); }

// Takes one or two numbers: a pattern with a single conversion leaves b unused, which printf
// allows. fmt("echar_%02d_%02d.png", 0, 1) gives "echar_00_01.png". Results are cut at 127
// characters, so a much longer pattern needs a larger buffer.
std::string fmt(const char* pattern, int a, int b = 0) {
  char buf[128];
  std::snprintf(buf, sizeof buf, pattern, a, b);
  return buf;
}

// 0 in a dimension: the layout leaves it free; otherwise the size is exact or a bound.
enum class Bound { Exact, AtMost, AtLeast };

// One bound serves both dimensions. A picture with an exact width and a limited height therefore
// takes two rows under the same name, as window_duel_info.png does.
struct Picture {
  std::string name;
  int w = 0, h = 0;
  Bound bound = Bound::Exact;
};

// The name stands for a pair of files, name.plist and name.png. The frames must be the complete
// list, because checkSheet compares the count as well as the names.
struct Sheet {
  std::string name;  // without extension
  std::vector<std::string> frames;
};

struct Particle {
  std::string name;
  bool endless;  // runs until removed
};

// What the game relies on in one movement. Length is only a lower bound, so an animation may grow
// without its row being changed.
struct Move {
  std::string name;  // "" : the first movement
  int minFrames;
  int loop;  // 1 loops, 0 plays once, -1 either
  std::vector<std::string> events;  // in rising frame order
};

// The file is a path under the resource root, while the name is the one stored inside the file.
// checkArmature compares the two, so a renamed export fails even when its path is right.
struct Armature {
  std::string file, name;
  std::vector<Move> moves;
};

struct Sound {
  std::string name;
  bool music;
};

// Both ends are included: 0 to 135 adds 136 rows. The pattern must hold exactly one integer
// conversion.
void addRange(std::vector<Picture>& out, const char* pattern, int first, int last, int w, int h, Bound bound = Bound::Exact) {
  for (int i = first; i <= last; ++i) out.push_back({fmt(pattern, i), w, h, bound});
}

void addPairs(std::vector<Picture>& out, const std::vector<std::string>& stems, int w, int h, Bound bound = Bound::Exact) {
  for (const auto& stem : stems) {
    out.push_back({stem + "01.png", w, h, bound});
    out.push_back({stem + "02.png", w, h, bound});
  }
}

// Shared by sheets() and pictures(), so an icon added here is demanded both as a frame of
// LabelIcon and as a file of its own. The list comes to 15 + 5 + 1 + 7 + 17 = 45 names.
std::vector<std::string> labelIcons() {
  std::vector<std::string> out;
  for (int c = 0; c <= 4; ++c)
    for (int g = 1; g <= 3; ++g) out.push_back(fmt("echar_%02d_%02d.png", c, g));
  for (int c = 0; c <= 4; ++c) out.push_back(fmt("echar_unit_%02d.png", c));
  out.push_back("echart_heart.png");
  for (int s = 1; s <= 7; ++s) out.push_back(fmt("echar_skill_%02d.png", s));
  // These are file names and must match letter for letter. DecorateLabelTest expects
  // "echar_quwst.png" from the label's own table, so a changed spelling has to change in both
  // places and in the art.
  for (const char* n : {"deck", "grave", "hand", "touch", "swipeup", "swipedown", "coin", "item", "ticket", "rank", "exp",
                        "stamina", "quwst", "deck2", "gshop", "attack", "other"})
    out.push_back(std::string("echar_") + n + ".png");
  return out;
}

// Builds the long frame lists in loops first and joins them to the short ones at the end. The
// order of frames does not matter, since checkSheet looks them up by name, but a name listed twice
// would upset the count.
std::vector<Sheet> sheets() {
  std::vector<std::string> faces, frames;
  for (int id = 0; id <= 135; ++id) faces.push_back(fmt("unit_face_%05d.png", id));
  // Four by three by two gives 24 frames here; with the 5 balls, 12 skill icons, the unlock back
  // and 5 rarities below, unit_frames must hold 47.
  for (int c = 1; c <= 4; ++c)
    for (int g = 1; g <= 3; ++g) {
      frames.push_back(fmt("unit_frame_hand_%02d_%02d.png", c, g));
      frames.push_back(fmt("unit_frame_field_%02d_%02d.png", c, g));
    }
  for (int b = 0; b <= 4; ++b) frames.push_back(fmt("unit_ball_%02d.png", b));
  for (int t = 1; t <= 6; ++t)
    for (int s = 1; s <= 2; ++s) frames.push_back(fmt("unit_skill_%02d_%02d.png", t, s));
  frames.push_back("unit_unlock_back.png");
  for (int r = 1; r <= 5; ++r) frames.push_back(fmt("unit_rarity_%02d.png", r));
  std::vector<std::string> duelDialog = {"window_unit_info.png", "button_win_close_01.png", "button_win_close_02.png",
                                         "window_main_00.png", "main_button_menu_01.png", "main_button_line.png",
                                         "main_button_submenu_01.png", "main_button_submenu_02.png", "menu_arrow.png",
                                         "unit_arrow_summon.png", "unit_arrow_special.png", "unit_arrow_attack.png",
                                         "unit_arrow_skill.png"};
  // The first two kinds of button have three states each and the third has two, so the third is
  // added outside the loop.
  for (int k = 1; k <= 2; ++k)
    for (int s = 1; s <= 3; ++s) duelDialog.push_back(fmt("button_win_duel_%02d_%02d.png", k, s));
  duelDialog.push_back("button_win_duel_03_01.png");
  duelDialog.push_back("button_win_duel_03_02.png");
  std::vector<std::string> bgFrame = {"main_plate_01.png", "main_plate_02.png", "VS.png", "whiteline.png"};
  for (int c = 1; c <= 4; ++c) {
    bgFrame.push_back(fmt("main_frame_01_%02d.png", c));
    bgFrame.push_back(fmt("main_frame_02_%02d.png", c));
  }
  return {
      {"LabelIcon", labelIcons()},
      {"MenuTexture", {"window_00.png", "button_win_01_01.png", "button_win_01_02.png", "frame_status.png", "frame_menu_01.png",
                       "frame_menu_02.png", "status_coin.png", "status_item.png", "status_rank.png", "status_exp.png",
                       "status_stamina.png", "status_bar_01.png", "status_bar_02.png", "unit_star_empty.png",
                       "unit_star_full.png", "sidebar.png"}},
      {"unit_faces", faces},
      {"unit_frames", frames},
      {"duel_dialog", duelDialog},
      {"end_info", {"main_result_01.png", "main_result_02.png", "main_result_03.png", "main_result_04.png"}},
      {"bg_frame", bgFrame},
  };
}

// Names may appear in more than one row, and each row is checked on its own. Many of these
// pictures are also sheet frames; as checkSheet requires a frame to match its standalone file, a
// size fixed here holds for the frame too.
std::vector<Picture> pictures() {
  std::vector<Picture> p;
  for (const auto& icon : labelIcons()) p.push_back({icon, 30, 30, Bound::AtMost});
  // The nine sizes fit a three by three split of a window: 32 x 32 corners in 01, 03, 07 and 09,
  // edges one pixel thin in the direction they would stretch, and a single pixel for the middle in
  // 05.
  p.push_back({"window_01.png", 32, 32});
  p.push_back({"window_02.png", 1, 32});
  p.push_back({"window_03.png", 32, 32});
  p.push_back({"window_04.png", 32, 1});
  p.push_back({"window_05.png", 1, 1});
  p.push_back({"window_06.png", 32, 1});
  p.push_back({"window_07.png", 32, 32});
  p.push_back({"window_08.png", 1, 32});
  p.push_back({"window_09.png", 32, 32});
  // The 0 leaves the height free, so only the width of 160 is tested.
  addPairs(p, {"button_win_01_"}, 160, 0);
  p.push_back({"unit_star_empty.png", 32, 0, Bound::AtMost});
  p.push_back({"unit_star_full.png", 32, 0, Bound::AtMost});
  p.push_back({"sidebar.png", 64, 0, Bound::AtMost});
  p.push_back({"scrollbar_vertical.png", 10, 20});
  p.push_back({"scrollbar_horizontal.png", 20, 10});
  p.push_back({"load_bar_frame.png", 512, 256, Bound::AtMost});
  p.push_back({"load_bar.png", 512, 256, Bound::AtMost});
  addRange(p, "unit_face_%05d.png", 0, 135, 96, 96);
  for (int c = 1; c <= 4; ++c)
    for (int g = 1; g <= 3; ++g) {
      p.push_back({fmt("unit_frame_hand_%02d_%02d.png", c, g), 96, 96});
      p.push_back({fmt("unit_frame_field_%02d_%02d.png", c, g), 128, 128});
    }
  // With both dimensions 0 no size is compared, and the row asks only that the picture can be
  // read.
  addRange(p, "unit_ball_%02d.png", 0, 4, 0, 0);
  for (int t = 1; t <= 6; ++t) {
    p.push_back({fmt("unit_skill_%02d_01.png", t), 0, 0});
    p.push_back({fmt("unit_skill_%02d_02.png", t), 0, 0});
  }
  p.push_back({"unit_unlock_back.png", 96, 96});
  addRange(p, "unit_rarity_%02d.png", 1, 5, 0, 48, Bound::AtMost);
  p.push_back({"unit_favorite.png", 0, 0});
  p.push_back({"unit_leader.png", 0, 0});
  p.push_back({"frame_unit_info.png", 640, 0});
  p.push_back({"frame_unit_name.png", 640, 80});
  for (const char* n : {"company_logo.png", "title_logo.png", "title_text.png", "box_id.png", "copyright_txt.png",
                        "particle_texture.png", "load_text.png", "name_box.png", "gacha_menu.png", "shop_menu.png",
                        "gacha_menu01.png", "gacha_menu02.png", "gacha_txt.png", "button_sort_01.png", "unit_expframe.png",
                        "unit_expbar_01.png", "unit_expbar_02.png", "deck_menu_01.png", "deck_menu_02.png", "deck_menu_03.png",
                        "unit_expframe_02.png", "unit_expbar_02_01.png", "unit_expbar_02_02.png", "window_trade.png",
                        "window_deck_zukan.png", "VS.png", "whiteline.png", "main_plate_01.png", "main_plate_02.png",
                        "main_button_submenu_01.png", "main_button_submenu_02.png", "menu_arrow.png", "result_expframe.png",
                        "result_expbar.png", "window_quest_now.png", "icon_quest_now.png", "badge_new.png",
                        "status_coin.png", "status_item.png", "status_rank.png", "status_exp.png", "status_stamina.png",
                        "unit_arrow_summon.png", "unit_arrow_special.png", "unit_arrow_attack.png", "unit_arrow_skill.png"})
    p.push_back({n, 0, 0});
  for (const char* n : {"top_bg.png", "gacha_bg.png", "gacha_bg_02.png", "gousei_bg.png"}) p.push_back({n, 720, 1138});
  p.push_back({"frame_title.png", 640, 48});
  p.push_back({"frame_marquee.png", 640, 48});
  p.push_back({"frame_menu_01.png", 32, 96});
  p.push_back({"frame_menu_02.png", 32, 96});
  addPairs(p, {"button_top_", "button_quest_", "button_duel_", "button_deck_", "button_gshop_", "button_other_"}, 96, 96);
  p.push_back({"frame_status.png", 640, 160});
  p.push_back({"status_ticket.png", 35, 0, Bound::AtMost});
  p.push_back({"status_bar_01.png", 326, 0});
  p.push_back({"status_bar_02.png", 326, 0});
  addPairs(p, {"button_menu_"}, 544, 0);
  // A second pass over the same two pictures: the call above fixes the width at 544, this one caps
  // the height at 128. A single row could not say both.
  addPairs(p, {"button_menu_"}, 0, 128, Bound::AtMost);
  addPairs(p, {"button_quest_continue_", "button_quest_start_"}, 272, 0);
  p.push_back({"window_quest_info.png", 528, 300, Bound::AtLeast});
  addRange(p, "tutorial_unit_%02d.png", 1, 4, 582, 502);
  p.push_back({"icon_next_01.png", 52, 0, Bound::AtMost});
  p.push_back({"icon_next_02.png", 52, 0, Bound::AtMost});
  addPairs(p, {"button_gacha_nomal_a", "button_gacha_nomal_b", "button_gacha_rare_b", "button_gacha_event_b"}, 192, 0);
  p.push_back({"window_duel_info.png", 576, 0});
  // Adds the height limit to the exact width in the row before. The width is tested again as a
  // maximum, which the exact row already implies.
  p.push_back({"window_duel_info.png", 576, 240, Bound::AtMost});
  p.push_back({"window_unit_info.png", 640, 272});
  p.push_back({"window_deck_main.png", 576, 384, Bound::AtLeast});
  p.push_back({"window_deck_sub.png", 576, 384, Bound::AtLeast});
  addRange(p, "deck_txt_%02d.png", 1, 10, 0, 0);
  // The numbering skips 11, so these names are listed apart from the range 1 to 10.
  for (int n : {12, 13, 14, 15, 16}) p.push_back({fmt("deck_txt_%02d.png", n), 0, 0});
  // How many values each sort kind has, kind k being at index k - 1. Kind 7 has 7 values, from
  // sort_icon_07_01_01.png to sort_icon_07_07_01.png, and the table gives 24 pictures in all. A
  // new kind needs both an entry here and a higher limit in the loop.
  const int sortValues[] = {4, 3, 4, 2, 2, 2, 7};
  for (int k = 1; k <= 7; ++k)
    for (int r = 1; r <= sortValues[k - 1]; ++r) p.push_back({fmt("sort_icon_%02d_%02d_01.png", k, r), 112, 96, Bound::AtMost});
  p.push_back({"button_win_close_01.png", 48, 48});
  p.push_back({"button_win_close_02.png", 48, 48});
  addRange(p, "gousei_txt_%02d.png", 1, 3, 0, 0);
  addPairs(p, {"button_duel_start_", "button_grade_start_"}, 272, 0);
  addPairs(p, {"button_record_", "button_reward_"}, 208, 0);
  p.push_back({"quest_bg_00_01.png", 640, 1136});
  for (int c = 1; c <= 4; ++c) {
    p.push_back({fmt("main_frame_01_%02d.png", c), 0, 0});
    p.push_back({fmt("main_frame_02_%02d.png", c), 0, 0});
  }
  addRange(p, "main_result_%02d.png", 1, 4, 640, 0, Bound::AtMost);
  for (int k = 1; k <= 3; ++k) {
    p.push_back({fmt("button_win_duel_01_%02d.png", k), 192, 0, Bound::AtMost});
    p.push_back({fmt("button_win_duel_02_%02d.png", k), 192, 0, Bound::AtMost});
  }
  p.push_back({"button_win_duel_03_01.png", 0, 0});
  p.push_back({"button_win_duel_03_02.png", 0, 0});
  p.push_back({"window_main_00.png", 96, 96});
  p.push_back({"window_00.png", 96, 96});
  p.push_back({"main_button_menu_01.png", 80, 0});
  p.push_back({"main_button_line.png", 450, 0, Bound::AtLeast});
  return p;
}

// The flag states whether the emitter must be endless. It is tested in both directions, so a burst
// that would run for ever fails just as an endless effect that stops does.
std::vector<Particle> particles() {
  std::vector<Particle> out;
  for (const char* folder : {"fx_fire8/", "fx_wind4/", "fx_light4/", "fx_water3/", "hitFx_fire2/", "hitFx_wind3/",
                             "hitFx_light2/", "hitFx_water3/"})
    for (int k = 1; k <= 3; ++k) out.push_back({folder + fmt("particle_texture%d.plist", k), false});
  for (int c = 1; c <= 4; ++c) out.push_back({fmt("life_animation/particle_main_hp_%02d.plist", c), true});
  for (const char* n : {"hahen_idou", "hahen_bakuhatsu"}) out.push_back({std::string(n) + ".plist", false});
  // Written out rather than looped because the set has gaps: 03_01 has only its b file, and 02 has
  // no 01 pair.
  for (const char* n : {"01_01a", "01_01b", "01_02a", "01_02b", "02_02a", "02_02b", "03_01b", "03_03a", "03_03b", "04_01a",
                        "04_01b", "04_02a", "04_02b", "05_01a", "05_01b"})
    out.push_back({std::string("skill_plist/skill_effect_") + n + ".plist", false});
  out.push_back({"particle_texture.plist", false});
  out.push_back({"particle_texture_gacya2.plist", true});
  out.push_back({"effect_gousei.plist", true});
  return out;
}

// A movement row reads name, least frames, loop, events. The order of the events is part of the
// check, so a list must follow the timeline.
std::vector<Armature> armatures() {
  std::vector<std::string> cracks;
  for (int s = 1; s <= 6; ++s) cracks.push_back(fmt("crack_%02d_stop", s));
  const std::vector<std::string> crystal = {"crack_02_start", "crack_03_start", "crack_04_start"};
  std::vector<Move> glow;
  // All twelve movements belong to the one armature unit_effect_01_01, although their names run
  // from unit_effect_01_01 to unit_effect_04_03. Each must loop and last at least two frames.
  for (int c = 1; c <= 4; ++c)
    for (int g = 1; g <= 3; ++g) glow.push_back({fmt("unit_effect_%02d_%02d", c, g), 2, 1, {}});
  std::vector<Armature> out = {
      {"unit_HtoB_effect/NewAnimation14.ExportJson", "NewAnimation14", {{"", 2, 0, {"max"}}}},
      {"unit_unlock_anim/unit_unlock_anim.ExportJson", "unit_unlock_anim", {{"", 2, 0, {}}}},
      {"unit_effect_01_01/unit_effect_01_01.ExportJson", "unit_effect_01_01", glow},
      {"deck_grave_anim/hakaba_ani2/hakaba_ani2.ExportJson", "hakaba_ani2", {{"", 1, -1, {}}}},
      {"deck_grave_anim/tefuda_ani/tefuda_ani.ExportJson", "tefuda_ani", {{"hikari_1", 1, 1, {}}, {"hikari_2", 1, 0, {}}}},
      {"main_count/main_count.ExportJson", "main_count", {{"main_count_01", 1, 0, {}}, {"main_count_02", 1, 1, {}}}},
      {"icon_quest_next/icon_quest_next.ExportJson", "icon_quest_next", {{"", 16, -1, {}}}},
  };
  for (int c = 1; c <= 4; ++c) {
    std::string n = fmt("main_hp_%02d", c);
    // The crack movement must reach at least 301 frames and carry the events crack_01_stop to
    // crack_06_stop at rising frames. It must not loop.
    out.push_back({"life_animation/" + n + "/" + n + ".ExportJson", n,
                   {{fmt("main_hp_flash_%02d", c), 1, 0, {}}, {fmt("main_hp_crack_%02d", c), 301, 0, cracks}}});
  }
  // Seven armatures with one shape: the first movement plays once and fires the three crystal
  // events in order.
  for (std::string n : {"gacha_gold", "gacha_silver", "gacha_bronze", "tutorial_unit_01", "tutorial_unit_02", "tutorial_unit_03",
                        "tutorial_unit_04"})
    out.push_back({n + "/" + n + ".ExportJson", n, {{"", 2, 0, crystal}}});
  return out;
}

std::vector<Sound> sounds() {
  std::vector<Sound> out;
  for (int i = 1; i <= 39; ++i) out.push_back({fmt("sound/ogg/se_%03d.ogg", i), false});
  for (int i = 1; i <= 4; ++i) out.push_back({fmt("sound/ogg/bgm_%02d.ogg", i), true});
  return out;
}

// The ASSERT leaves only this function, not the test that called it, so one unreadable picture is
// reported and the next row is still checked. The other check functions work the same way.
void checkPicture(const Picture& p) {
  auto bitmap = engine::Bitmap::fromFile(ROOT + p.name);
  ASSERT_TRUE(bitmap) << "not a readable picture";
  auto check = [&p](int actual, int expected) {
    // Must come before the switch: a free dimension passed on as 0 would fail an Exact or AtMost
    // bound for any real picture.
    if (expected == 0) return;
    switch (p.bound) {
      case Bound::Exact: EXPECT_EQ(actual, expected); break;
      case Bound::AtMost: EXPECT_LE(actual, expected); break;
      case Bound::AtLeast: EXPECT_GE(actual, expected); break;
    }
  };
  check(bitmap->width(), p.w);
  check(bitmap->height(), p.h);
}

// Compares three things with each other: the expected list, the plist and the standalone pictures.
// The frames must fit inside the sheet and have the size of the file of the same name, so the
// layout comes out alike whichever of the two is drawn.
void checkSheet(const Sheet& s) {
  engine::Variant root = engine::PlistReader::parse(read(s.name + ".plist"));
  ASSERT_EQ(root["texture"].asString(), s.name + ".png");
  auto texture = engine::Bitmap::fromFile(ROOT + s.name + ".png");
  ASSERT_TRUE(texture);
  // Finds frames the list does not know, while the loop below finds those that are missing. Either
  // test alone would let one kind of mismatch through.
  EXPECT_EQ(root["frames"].size(), s.frames.size());
  for (const auto& name : s.frames) {
    SCOPED_TRACE(name);
    const engine::Variant& f = root["frames"][name];
    // Stops at the first missing frame, as the reads below would otherwise work on an entry that
    // has no rectangle.
    ASSERT_TRUE(f.has("w")) << "frame missing";
    int x = f["x"].asInt(), y = f["y"].asInt(), w = f["w"].asInt(), h = f["h"].asInt();
    // The far edges may touch the texture's border: in a sheet 256 wide, a 96 wide frame fits at x
    // = 160 but not at 161.
    EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= texture->width() && y + h <= texture->height());
    auto single = engine::Bitmap::fromFile(ROOT + name);
    ASSERT_TRUE(single) << "no standalone picture";
    EXPECT_EQ(w, single->width());
    EXPECT_EQ(h, single->height());
  }
}

void checkParticle(const Particle& p) {
  auto def = engine::EmitterDef::fromVariant(engine::PlistReader::parse(read(p.name)));
  ASSERT_TRUE(def) << "not a particle file";
  // The shortest life a particle can draw must be above zero. A base of 1 with a variance of 0.5
  // leaves 0.5 and passes; 0.5 with 0.5 leaves 0 and fails.
  EXPECT_GT(def->life.base - def->life.variance, 0);
  // A negative duration marks an endless emitter.
  EXPECT_EQ(def->duration < 0, p.endless);
  // A definition without a texture name passes. A named texture may lie in the definition's folder
  // or directly in the resource root.
  if (!def->texture.empty()) {
    EXPECT_TRUE(exists(def->folder + def->texture) || exists(def->texture)) << def->texture;
  }
}

void checkArmature(const Armature& a) {
  auto def = engine::RigDef::fromJson(read(a.file));
  ASSERT_TRUE(def) << "not an armature file";
  EXPECT_EQ(def->name, a.name);
  // Keeps the path up to and including the last slash: "main_count/main_count.ExportJson" gives
  // "main_count/". A path without a slash would give an empty folder, because npos + 1 wraps to 0.
  std::string folder = a.file.substr(0, a.file.rfind('/') + 1);
  for (const auto& slot : def->slots) {
    // An empty display name is accepted as a slot that shows nothing. Other names are sought
    // beside the armature first, then in the root.
    for (const auto& d : slot.displays) EXPECT_TRUE(d.empty() || exists(folder + d) || exists(d)) << d;
  }
  for (const Move& m : a.moves) {
    SCOPED_TRACE(m.name);
    int index = m.name.empty() ? 0 : def->movementIndex(m.name);
    // Covers a negative index and also a rig without any movements, where the 0 used for an
    // unnamed movement is already out of range.
    ASSERT_TRUE(index >= 0 && index < static_cast<int>(def->movements.size())) << "movement missing";
    const auto& movement = def->movements[index];
    EXPECT_GE(movement.frames, m.minFrames);
    if (m.loop >= 0) {
      EXPECT_EQ(movement.loop, m.loop == 1);
    }
    // Starts below 0 so that an event on frame 0 counts as rising.
    int previous = -1;
    for (const auto& event : m.events) {
      auto hit = std::find_if(movement.events.begin(), movement.events.end(), [&](const auto& e) { return e.name == event; });
      ASSERT_NE(hit, movement.events.end()) << event;
      // Strictly greater, so two listed events on the same frame fail. The search takes the first
      // event of that name, and its frame becomes the floor for the next.
      EXPECT_GT(hit->frame, previous) << event;
      // Frames run from 0 to frames - 1, so in a movement of 301 frames the last place for an
      // event is 300.
      EXPECT_LT(hit->frame, movement.frames) << event;
      previous = hit->frame;
    }
  }
}

// Ogg Vorbis: the identification header, and the length from the last page's granule.
void checkSound(const Sound& s) {
  std::string bytes = read(s.name);
  ASSERT_EQ(bytes.compare(0, 4, "OggS"), 0) << "not an Ogg stream";
  std::size_t id = bytes.find("\x01vorbis");
  ASSERT_NE(id, std::string::npos) << "not Vorbis";
  unsigned rate = 0;
  // The sample rate stands 12 bytes after the start of the packet: 7 for the type byte and
  // "vorbis", 4 for the version and 1 for the channel count. The value is stored little-endian and
  // copied without swapping, so this expects a little-endian host.
  std::memcpy(&rate, bytes.data() + id + 12, 4);
  std::size_t last = bytes.rfind("OggS");
  long long granule = 0;
  // In an Ogg page the granule position follows 4 bytes of "OggS", 1 of version and 1 of flags,
  // hence 6. For Vorbis it counts samples from the start, so the last page holds the length:
  // 132300 at a rate of 44100 is 3.0 seconds.
  std::memcpy(&granule, bytes.data() + last + 6, 8);
  // Must precede the division below.
  ASSERT_GT(rate, 0u);
  double seconds = static_cast<double>(granule) / rate;
  if (s.music) {
    EXPECT_GE(seconds, 8.0);
  } else {
    EXPECT_GT(seconds, 0.05);
    EXPECT_LE(seconds, 3.0);  // shorter than the productions they accompany
  }
}

}  // namespace

TEST(AssetManifestTest, EveryResourceTheGameLoadsByNameIsThereInItsShape) {
  for (const auto& p : pictures()) {
    // Puts the row's name into any failure message from inside the check, whose own messages often
    // do not name the file.
    SCOPED_TRACE(p.name);
    checkPicture(p);
  }
  for (const auto& s : sheets()) {
    SCOPED_TRACE(s.name);
    checkSheet(s);
  }
  for (const auto& p : particles()) {
    SCOPED_TRACE(p.name);
    checkParticle(p);
  }
  for (const auto& a : armatures()) {
    SCOPED_TRACE(a.file);
    checkArmature(a);
  }
  for (const auto& s : sounds()) {
    SCOPED_TRACE(s.name);
    checkSound(s);
  }
  // Guards the lists themselves against a lost or doubled row: 24 + 4 + 2 + 15 + 3 particle files,
  // 7 + 4 + 7 armatures, and 39 + 4 sounds. Adding a row means raising its number here.
  EXPECT_EQ(particles().size(), 48u);
  EXPECT_EQ(armatures().size(), 18u);
  EXPECT_EQ(sounds().size(), 43u);
}

// The duel's unit window writes its labels on these buttons, a little right of centre:
// "召喚" and "特殊召喚" (size 23), "攻撃" and "スキル" (size 30), at most 92 wide. Inside
// that place the art is a plain gradient, so every row reads the same from end to end.
TEST(AssetManifestTest, TheUnitWindowsButtonsKeepTheirLabelsPlaceClear) {
  for (int kind = 1; kind <= 2; ++kind) {
    for (int state = 1; state <= 3; ++state) {
      const std::string name = fmt("button_win_duel_%02d_%02d.png", kind, state);
      auto art = engine::Bitmap::fromFile(ROOT + name);
      ASSERT_TRUE(art) << name;
      // For a button 192 wide the centre is 108, and columns 62 to 155 are examined, 94 in all,
      // which is room for the widest label.
      const int centre = art->width() / 2 + 12, left = centre - 46, right = centre + 47;
      int mixedRows = 0;
      // Leaves out 14 rows at the top and at the bottom, where no label stands.
      for (int y = 14; y < art->height() - 14; ++y) {
        // Each row is measured against its own leftmost pixel, so a gradient running from top to
        // bottom passes while anything drawn across the row does not.
        const engine::Rgba first = art->pixel(left, y);
        for (int x = left; x <= right; ++x) {
          const engine::Rgba p = art->pixel(x, y);
          // The differences of the three colours are added up: 2 in each passes with 6, while 7 in
          // a single one fails. Alpha is not compared.
          if (std::abs(p.r - first.r) + std::abs(p.g - first.g) + std::abs(p.b - first.b) > 6) {
            ++mixedRows;
            break;
          }
        }
      }
      EXPECT_EQ(mixedRows, 0) << name;
    }
  }
}
