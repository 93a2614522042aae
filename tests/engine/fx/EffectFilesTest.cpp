// The particle and armature file formats: what the readers take from the
// fixtures, their defaults and what they refuse.
#include <gtest/gtest.h>

#include "engine/base/PlistReader.h"
#include "engine/fx/EmitterDef.h"
#include "engine/fx/RigDef.h"
#include "engine/fx/RigLibrary.h"
#include "FxSearchPath.h"

using namespace engine;

namespace {

// Puts the keys at the top level of a complete property list, so each test spells out only the
// entries it is about.
std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

}  // namespace

TEST(EmitterDef, ReadsTheFixture) {
  FxSearchPath paths;
  const auto def = EmitterDef::load("sparks/spark.plist");
  ASSERT_TRUE(def);
  EXPECT_EQ(def->capacity, 40);
  EXPECT_FLOAT_EQ(def->rate, 80);  // capacity / life
  EXPECT_FLOAT_EQ(def->duration, -1);
  EXPECT_FLOAT_EQ(def->life.variance, 0.1f);
  EXPECT_FLOAT_EQ(def->angle.variance, 30);
  EXPECT_FLOAT_EQ(def->positionVariance.x, 4);
  EXPECT_FLOAT_EQ(def->gravity.y, -200);
  EXPECT_FLOAT_EQ(def->endSize.base, 2);
  EXPECT_FLOAT_EQ(def->startColour.base[1], 180);
  EXPECT_FLOAT_EQ(def->endColour.base[3], 0);
  EXPECT_EQ(def->blend, BlendMode::Additive);
  EXPECT_EQ(def->positionType, PositionType::Relative);
  EXPECT_EQ(def->texture, "spark.png");
  // The folder is that of the definition file and keeps its slash, so folder and texture name join
  // directly to "sparks/spark.png".
  EXPECT_EQ(def->folder, "sparks/");
}

TEST(EmitterDef, DefaultsForAbsentKeys) {
  const auto def = EmitterDef::fromVariant(PlistReader::parse(plist(
      "<key>capacity</key><integer>10</integer><key>life</key><real>2</real>"
      "<key>startColour</key><array><real>10</real><real>20</real><real>30</real><real>40</real></array>"
      "<key>startColourVariance</key><array><real>1</real><real>1</real><real>1</real><real>1</real></array>")));
  ASSERT_TRUE(def);
  // The rate is derived when the file gives none: a capacity of 10 over a life of 2 makes 5.
  EXPECT_FLOAT_EQ(def->rate, 5);
  EXPECT_FLOAT_EQ(def->duration, -1);
  EXPECT_FLOAT_EQ(def->angle.base, 90);
  EXPECT_FLOAT_EQ(def->startSize.base, 16);
  // An absent end size or end radius reads as -1, which tells it apart from an end value of 0
  // given in the file.
  EXPECT_FLOAT_EQ(def->endSize.base, -1);
  EXPECT_FLOAT_EQ(def->endRadius.base, -1);
  EXPECT_EQ(def->mode, EmitterMode::Gravity);
  EXPECT_EQ(def->blend, BlendMode::Normal);
  EXPECT_EQ(def->positionType, PositionType::Free);
  // The end colour follows the start colour without its spread.
  EXPECT_FLOAT_EQ(def->endColour.base[2], 30);
  EXPECT_FLOAT_EQ(def->endColour.variance[2], 0);
  EXPECT_TRUE(def->texture.empty());
}

// Capacity and life are the only keys a file must have. The later bodies contain both and add one
// unknown word, which shows that a wrong word refuses the whole file, although the same key left
// out would just get its default.
TEST(EmitterDef, RefusesWhatIsNoParticleFile) {
  const char* kBodies[] = {
      "<key>life</key><real>1</real>",                                                  // no capacity
      "<key>capacity</key><integer>5</integer>",                                        // no life
      "<key>capacity</key><integer>0</integer><key>life</key><real>1</real>",           // empty
      "<key>capacity</key><integer>5</integer><key>life</key><real>1</real>"
      "<key>mode</key><string>Radial</string>",                                         // misspelt mode
      "<key>capacity</key><integer>5</integer><key>life</key><real>1</real>"
      "<key>positionType</key><string>world</string>",
      "<key>capacity</key><integer>5</integer><key>life</key><real>1</real>"
      "<key>blend</key><string>add</string>",
  };
  for (const char* body : kBodies) EXPECT_FALSE(EmitterDef::fromVariant(PlistReader::parse(plist(body)))) << body;
  EXPECT_FALSE(EmitterDef::fromVariant(Variant(3)));
  FxSearchPath paths;
  EXPECT_FALSE(EmitterDef::load("sparks/missing.plist"));
  // This file exists and is a good armature, but it is no property list, so the refusal comes from
  // its content and not from a failed search.
  EXPECT_FALSE(EmitterDef::load("demo_rig/demo_rig.ExportJson"));
}

TEST(RigDef, ReadsTheFixture) {
  FxSearchPath paths;
  const auto def = RigDef::load("demo_rig/demo_rig.ExportJson");
  ASSERT_TRUE(def);
  EXPECT_EQ(def->name, "demo_rig");
  EXPECT_FLOAT_EQ(def->fps, 10);
  EXPECT_TRUE(def->hasSize);
  EXPECT_EQ(def->size, Size2(64, 32));
  EXPECT_EQ(def->folder, "demo_rig/");
  ASSERT_EQ(def->slots.size(), 2u);
  // Parents are stored as indexes into the slots, not as names.
  EXPECT_EQ(def->slots[1].parent, 0);
  EXPECT_EQ(def->slots[1].pose.z, 1);
  // The empty name keeps its place in the list, so the keys' display indexes go on matching the
  // file.
  EXPECT_EQ(def->slots[0].displays, (std::vector<std::string>{"body.png", ""}));
  ASSERT_EQ(def->movements.size(), 2u);
  EXPECT_EQ(def->movementIndex("idle"), 1);
  // An unknown name answers -1, which has to be checked before it is used as an index into the
  // movements.
  EXPECT_EQ(def->movementIndex("nothing"), -1);
  const auto& swing = def->movements[0];
  EXPECT_EQ(swing.frames, 20);
  EXPECT_FALSE(swing.loop);
  EXPECT_TRUE(def->movements[1].loop);
  // Events come in frame order.
  ASSERT_EQ(swing.events.size(), 2u);
  EXPECT_EQ(swing.events[0].name, "first");
  EXPECT_EQ(swing.events[0].slot, "body");
  EXPECT_EQ(swing.events[1].frame, 12);
}

TEST(RigDef, PosesTweenStepAndHold) {
  FxSearchPath paths;
  const auto def = RigDef::load("demo_rig/demo_rig.ExportJson");
  ASSERT_TRUE(def);
  const auto& swing = def->movements[0];
  // Slot 1 turns from 0 to 90 over ten frames while its opacity goes from 255 to 128, so frame 5
  // gives 45 and (255 + 128) / 2 = 191.5. At frame 30, beyond the movement's 20 frames, the last
  // key counts. As it names no opacity, the value returns to the pose's 255 and does not stay at
  // 128. Display -1 is no index into the slot's displays.
  struct Case {
    int slot;
    float frame;
    float rotation, opacity, x;
    int display;
  } kCases[] = {
      {1, 0, 0, 255, 10, 0},     // the key leaves the pose's x alone
      {1, 5, 45, 191.5f, 10, 0},  // halfway, linear
      {1, 10, 90, 128, 10, 0},
      {1, 30, 90, 255, 10, 0},    // past the last key: the last key (opacity from the pose)
      {0, 14.9f, 0, 255, 0, 0},   // an untweened key holds
      {0, 15, 0, 255, 0, -1},     // display steps
  };
  for (const Case& c : kCases) {
    const RigPose pose = def->poseAt(swing, c.slot, c.frame);
    EXPECT_FLOAT_EQ(pose.rotation, c.rotation) << c.slot << "@" << c.frame;
    EXPECT_FLOAT_EQ(pose.opacity, c.opacity) << c.slot << "@" << c.frame;
    EXPECT_FLOAT_EQ(pose.position.x, c.x) << c.slot << "@" << c.frame;
    EXPECT_EQ(pose.display, c.display) << c.slot << "@" << c.frame;
  }
  // A slot without a track keeps its setup pose.
  EXPECT_FLOAT_EQ(def->poseAt(def->movements[1], 1, 3).position.x, 10);
  EXPECT_FLOAT_EQ(def->poseAt(def->movements[1], 0, 2).position.y, 3);
}

// A name must be present, and the frame rate and a movement's length must not be 0. Slot names and
// movement names have to be unique, as they are looked up by name. A parent must stand before its
// children, so a single pass through the slots meets each parent first. A track has to name an
// existing slot.
TEST(RigDef, RefusesWhatIsNoArmatureFile) {
  const char* kTexts[] = {
      "", "[]", "{\"fps\": 30}", "{\"name\": \"a\", \"fps\": 0}",
      "{\"name\": \"a\", \"slots\": [{\"name\": \"s\"}, {\"name\": \"s\"}]}",
      "{\"name\": \"a\", \"slots\": [{\"name\": \"s\", \"parent\": \"later\"}, {\"name\": \"later\"}]}",
      "{\"name\": \"a\", \"movements\": [{\"name\": \"m\", \"frames\": 0}]}",
      "{\"name\": \"a\", \"movements\": [{\"name\": \"m\"}, {\"name\": \"m\"}]}",
      "{\"name\": \"a\", \"movements\": [{\"name\": \"m\", \"tracks\": [{\"slot\": \"none\", \"keys\": [{}]}]}]}",
  };
  for (const char* text : kTexts) EXPECT_FALSE(RigDef::fromJson(text)) << text;
  // A name alone is enough, so the texts above that have one are refused for what they add to it.
  const auto minimal = RigDef::fromJson("{\"name\": \"a\"}");
  ASSERT_TRUE(minimal);
  EXPECT_FALSE(minimal->hasSize);
  EXPECT_FLOAT_EQ(minimal->fps, 60);
}

// Files are loaded and removed by path, but a rig is found by the name written inside the file.
TEST(RigLibrary, LoadsAndRemovesByPath) {
  FxSearchPath paths;
  RigLibrary library;
  EXPECT_FALSE(library.loadFile("demo_rig/missing.ExportJson"));
  ASSERT_TRUE(library.loadFile("demo_rig/demo_rig.ExportJson"));
  // Loading a file again succeeds, but loads are not counted: the single removal below is enough
  // to drop it.
  EXPECT_TRUE(library.loadFile("demo_rig/demo_rig.ExportJson"));
  // Holds a share of the definition, so removing the file only ends the library's own hold on it.
  const auto held = library.find("demo_rig");
  ASSERT_TRUE(held);
  library.removeFile("demo_rig/demo_rig.ExportJson");
  EXPECT_FALSE(library.find("demo_rig"));
  EXPECT_FALSE(library.isLoaded("demo_rig/demo_rig.ExportJson"));
  EXPECT_EQ(held->movements.size(), 2u);  // what was handed out stays
}
