/*
 * Checks armatures made from a small rig that the fixture writes and loads into the shared
 * library, which must happen before one is created by name. An effect armature waits on the stage
 * until it is played, leaves its parent when a movement completes, and stays while a movement
 * loops.
 */
#include "ui/ExtendArmature.h"

#include <gtest/gtest.h>

#include "UiAssets.h"
#include "engine/base/LogCapture.h"
#include "engine/fx/RigLibrary.h"
#include "engine/nodes/Scene.h"

namespace {

// The two movements differ in nothing but `loop`; each lasts 10 frames at 60 fps.
const char* const kRig = R"({
  "name": "flash", "fps": 60, "size": [32, 32],
  "slots": [ { "name": "glow", "displays": ["glow.png", null] } ],
  "movements": [
    { "name": "once", "frames": 10, "loop": false },
    { "name": "again", "frames": 10, "loop": true }
  ]
})";

class ExtendArmatureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.writeFile("glow.png", assets::png(32, 32, {255, 255, 200, 255}));
    h.writeFile("flash.ExportJson", kRig);
    uiassets::useOwnFilesOnly(h);
    ASSERT_TRUE(engine::RigLibrary::shared().loadFile("flash.ExportJson"));
    scene = engine::Scene::create();
    h.run(scene);
  }
  // The library is shared by the whole process, so the rig would otherwise still be loaded for
  // later tests.
  void TearDown() override { engine::RigLibrary::shared().clear(); }

  engine::Harness h;
  engine::Scene* scene = nullptr;
};

}  // namespace

TEST_F(ExtendArmatureTest, AnEffectLeavesWhenItsMovementCompletesAndNotOnALoop) {
  engine::LogCapture log;
  // The references keep the effect readable after it has left the scene.
  engine::RcPtr<ExtendArmature> once(ExtendArmature::createEffectArmature("flash", {100, 200}, 50));
  engine::RcPtr<ExtendArmature> looping(ExtendArmature::createEffectArmature("flash", {300, 200}, 50));
  ASSERT_TRUE(once && looping);
  EXPECT_EQ(once->position(), engine::Vec2(100, 200));
  EXPECT_EQ(log.count("armature display null !!!"), 2u);  // one per effect; no order is set
  EXPECT_EQ(once->globalZ(), 0);
  scene->add(once.get());
  scene->add(looping.get());
  h.step(30);
  EXPECT_EQ(once->parent(), scene);  // not started by itself
  once->play("once");
  looping->play("again");
  h.step(40);
  EXPECT_EQ(once->parent(), nullptr);
  EXPECT_EQ(looping->parent(), scene);
}

TEST_F(ExtendArmatureTest, UnknownNamesMakeNothing) {
  EXPECT_EQ(ExtendArmature::create(ExtendArmature::PUNISH_FILE_NAME), nullptr);
  EXPECT_EQ(ExtendArmature::createEffectArmature("missing", {0, 0}, 1), nullptr);
  EXPECT_EQ(ExtendArmature::FLASH_FILE_NAME, "NewAnimation14");
  // Without a name the result is an armature with no slots, not null.
  ExtendArmature* empty = ExtendArmature::create();
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->slotCount(), 0u);
}
