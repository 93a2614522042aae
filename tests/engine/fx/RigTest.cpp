// Armature playback: events in order and once, COMPLETE versus loops, pauses
// and holds from callbacks, movement switches and self-removal, speed, sizes
// and drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FxSearchPath.h"
#include "engine/base/Log.h"
#include "engine/fx/Rig.h"
#include "engine/fx/RigLibrary.h"
#include "engine/gfx/DrawList.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/testkit/Harness.h"

using namespace engine;

namespace {

// Frames per second 10 unless the text says otherwise.
std::shared_ptr<const RigDef> rigFrom(const std::string& movements, float fps = 10) {
  auto def = RigDef::fromJson(strf(R"({"name": "test", "fps": %g, "slots": [{"name": "s"}], "movements": [%s]})",
                                   double(fps), movements.c_str()));
  return def ? std::make_shared<const RigDef>(std::move(*def)) : nullptr;
}

const char* kTypes[] = {"START", "COMPLETE", "LOOP_COMPLETE"};

struct Stagehand {
  Harness h;
  Scene* scene = Scene::create();
  Layer* layer = Layer::create();
  std::vector<std::string> events;
  Stagehand() {
    scene->add(layer);
    h.run(scene);
    h.step(1);  // the first frame's dt is 0
  }
  // A rig on the layer whose events go to `events`.
  Rig* add(std::shared_ptr<const RigDef> def) {
    Rig* rig = Rig::create(std::move(def));
    rig->onMovement = [this](Rig&, RigMovementEvent type, const std::string& movement) {
      events.push_back(std::string(kTypes[int(type)]) + " " + movement);
    };
    rig->onFrameEvent = [this](Rig&, const std::string&, const std::string& event, int frame, int current) {
      events.push_back(event + "@" + std::to_string(frame) + "/" + std::to_string(current));
    };
    layer->add(rig);
    return rig;
  }
  // Runs `seconds` of stage time in steps of `dt` (the harness's 1/60 by default).
  void run(double seconds) { h.step(int(seconds * 60 + 0.5)); }
};

using Events = std::vector<std::string>;

}  // namespace

TEST(Rig, FrameEventsFireOnceInOrderHoweverFarAStepGoes) {
  const auto def = rigFrom(R"({"name": "m", "frames": 10, "events": [
      {"frame": 0, "name": "a"}, {"frame": 3, "name": "b"}, {"frame": 3, "name": "c"}, {"frame": 9, "name": "d"}]})");
  const Events expected = {"START m", "a@0/0", "b@3/3", "c@3/3", "d@9/9", "COMPLETE m"};
  for (float speed : {1.0f, 7.0f, 200.0f}) {
    Stagehand s;
    Rig* rig = s.add(def);
    rig->setSpeed(speed);
    rig->play("m");
    s.run(3);
    EXPECT_EQ(s.events, expected) << speed;
    EXPECT_TRUE(rig->isComplete());
    EXPECT_EQ(rig->currentFrame(), 9);  // holds its last frame
    EXPECT_EQ(rig->currentMovement(), "m");
  }
}

TEST(Rig, CompleteOnceAndNeverOnALoop) {
  const auto def = rigFrom(R"({"name": "once", "frames": 5},
                               {"name": "loop", "frames": 4, "loop": true, "events": [{"frame": 0, "name": "top"}]})");
  Stagehand s;
  Rig* once = s.add(def);
  once->play("once");
  s.run(3);
  EXPECT_EQ(s.events, (Events{"START once", "COMPLETE once"}));
  once->resume();  // a held end stays held
  s.run(1);
  EXPECT_EQ(s.events.size(), 2u);

  s.events.clear();
  Rig* loop = s.add(def);
  loop->play("loop");
  s.run(2);  // 20 frames: five wraps
  Events expected = {"START loop", "top@0/0"};
  for (int i = 0; i < 5; ++i) expected.insert(expected.end(), {"LOOP_COMPLETE loop", "top@0/0"});
  EXPECT_EQ(s.events, expected);
  EXPECT_FALSE(loop->isComplete());

  // The loop flag of the call wins over the file's.
  s.events.clear();
  loop->play("loop", 0);
  s.run(1);
  EXPECT_EQ(s.events.back(), "COMPLETE loop");
  s.events.clear();
  once->play("once", 1);
  s.run(1);
  EXPECT_EQ(std::count(s.events.begin(), s.events.end(), "COMPLETE once"), 0);
  EXPECT_EQ(std::count(s.events.begin(), s.events.end(), "LOOP_COMPLETE once"), 2);
}

TEST(Rig, CracksPauseAtTheirEventAndResumeAtCurrentPlusOne) {
  // The lottery crystal: played and paused at once, each tap plays on from
  // the frame after the current one, each crack event pauses.
  const auto def = rigFrom(R"({"name": "crystal", "frames": 40, "events": [
      {"frame": 10, "name": "crack_02_start"}, {"frame": 20, "name": "crack_03_start"},
      {"frame": 30, "name": "crack_04_start"}]})");
  Stagehand s;
  Rig* rig = s.add(def);
  rig->onFrameEvent = [&s](Rig& r, const std::string&, const std::string& event, int, int current) {
    s.events.push_back(event + "@" + std::to_string(current));
    r.pause();
  };
  rig->playIndex(0);
  rig->pause();
  s.run(2);
  EXPECT_EQ(rig->currentFrame(), 0);
  EXPECT_TRUE(s.events.empty());  // nothing advanced, not even START

  const Events afterTaps[] = {
      {"START crystal", "crack_02_start@10"},
      {"START crystal", "crack_02_start@10", "crack_03_start@20"},
      {"START crystal", "crack_02_start@10", "crack_03_start@20", "crack_04_start@30"},
      {"START crystal", "crack_02_start@10", "crack_03_start@20", "crack_04_start@30", "COMPLETE crystal"},
  };
  const int pausedAt[] = {10, 20, 30, 39};
  for (int tap = 0; tap < 4; ++tap) {
    ASSERT_TRUE(rig->isPaused() || tap == 0);
    rig->playFrom(rig->currentFrame() + 1);
    rig->setSpeed(tap == 1 ? 50 : 1);  // a fast step still stops at the event
    s.run(5);
    EXPECT_EQ(s.events, afterTaps[tap]) << tap;
    EXPECT_EQ(rig->currentFrame(), pausedAt[tap]) << tap;
  }
}

TEST(Rig, HoldingOnTheFrameBeforeTheStoredStep) {
  // The life gauge: one event per step; the gauge pauses on the frame before
  // the stored step's event and plays on from its current frame.
  std::string events;
  for (int step = 1; step <= 6; ++step) {
    events += strf(R"(%s{"frame": %d, "name": "crack_%02d_stop"})", step > 1 ? "," : "", step * 50, step);
  }
  const auto def = rigFrom(R"({"name": "main_hp_crack_01", "frames": 320, "events": [)" + events + "]}", 60);
  Stagehand s;
  Rig* rig = s.add(def);
  int stored = 2;
  std::vector<std::string> seen;
  rig->onFrameEvent = [&](Rig& r, const std::string&, const std::string& event, int, int current) {
    seen.push_back(event);
    if (event == strf("crack_%02d_stop", stored)) r.holdAt(current - 1);
  };
  rig->play("main_hp_crack_01");
  s.run(10);
  EXPECT_EQ(rig->currentFrame(), 99);
  EXPECT_TRUE(rig->isPaused());
  stored = 4;
  rig->playFrom(rig->currentFrame());
  s.run(10);
  EXPECT_EQ(rig->currentFrame(), 199);
  EXPECT_EQ(seen, (std::vector<std::string>{"crack_01_stop", "crack_02_stop", "crack_02_stop", "crack_03_stop",
                                            "crack_04_stop"}));
  // The last step plays on from frame 300 to the end.
  stored = 6;
  rig->playFrom(300);
  s.run(1);
  EXPECT_TRUE(rig->isComplete());
  EXPECT_EQ(rig->currentFrame(), 319);
}

TEST(Rig, CallbacksSwitchMovementsAndRemoveTheRig) {
  const auto def = rigFrom(R"({"name": "hikari_1", "frames": 6, "loop": true}, {"name": "hikari_2", "frames": 3})");
  Stagehand s;
  Rig* pile = s.add(def);
  auto record = pile->onMovement;
  pile->onMovement = [&record](Rig& r, RigMovementEvent type, const std::string& movement) {
    record(r, type, movement);
    if (type == RigMovementEvent::Complete && movement == "hikari_2") r.play("hikari_1");
  };
  pile->play("hikari_2");
  s.run(0.5);
  EXPECT_EQ(pile->currentMovement(), "hikari_1");
  EXPECT_EQ(s.events, (Events{"START hikari_2", "COMPLETE hikari_2", "START hikari_1"}));

  pile->detach();
  s.events.clear();
  RcPtr<Rig> flash(s.add(def));  // held, to be asked after it removed itself
  flash->onMovement = [&s](Rig& r, RigMovementEvent type, const std::string& movement) {
    s.events.push_back(kTypes[int(type)] + (" " + movement));
    if (type == RigMovementEvent::Complete) r.detach();
  };
  flash->play("hikari_2");
  s.run(1);
  EXPECT_EQ(flash->parent(), nullptr);
  EXPECT_EQ(s.events, (Events{"START hikari_2", "COMPLETE hikari_2"}));
}

TEST(Rig, LengthFollowsFramesFpsAndSpeed) {
  const struct Case {
    float speed;
    int steps;  // of 1/60 s until COMPLETE
  } kCases[] = {{1, 60}, {0.5f, 120}, {2, 30}};
  const auto def = rigFrom(R"({"name": "main_count_01", "frames": 60})", 60);
  for (const Case& c : kCases) {
    Stagehand s;
    Rig* clock = s.add(def);
    clock->setSpeed(c.speed);
    clock->play("main_count_01");
    int steps = 0;
    while (!clock->isComplete() && steps < 500) {
      s.h.step(1);
      ++steps;
    }
    EXPECT_EQ(steps, c.steps) << c.speed;
  }
  // No step advances at speed 0, so nothing starts.
  Stagehand s;
  Rig* still = s.add(def);
  still->setSpeed(0);
  still->play("main_count_01");
  s.run(1);
  EXPECT_TRUE(s.events.empty());
}

TEST(Rig, FileRigsPoseSizeAndDraw) {
  Stagehand s;
  FxSearchPath paths;
  EXPECT_EQ(Rig::create("demo_rig"), nullptr);  // not loaded
  ASSERT_TRUE(RigLibrary::shared().loadFile("demo_rig/demo_rig.ExportJson"));
  Rig* rig = s.add(RigLibrary::shared().find("demo_rig"));
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig->contentSize(), Size2(64, 32));
  EXPECT_EQ(rig->displays(0), (std::vector<std::string>{"body.png", ""}));
  rig->setPosition(200, 300);
  rig->play("swing");
  rig->holdAt(10);
  s.h.step(1);
  // Body centred on the origin (the box's middle); the arm 10 right of it,
  // turned 90 degrees clockwise and half transparent.
  const auto& cmds = s.h.lastDrawList().commands();
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].texture->width(), 32);
  EXPECT_NEAR(cmds[0].corners[0].x, 200 - 16, 1e-3);
  EXPECT_NEAR(cmds[0].corners[0].y, 300 - 8, 1e-3);
  EXPECT_EQ(cmds[1].colour.a, 128);
  EXPECT_NEAR(cmds[1].corners[0].x, 210 - 2, 1e-3);  // a 16 x 4 bar standing upright
  EXPECT_NEAR(cmds[1].corners[0].y, 300 + 8, 1e-3);
  rig->setOpacity(0);
  s.h.step(1);
  EXPECT_EQ(s.h.lastDrawList().commands()[0].colour.a, 0);
  rig->holdAt(15);  // the body's display goes to none
  s.h.step(1);
  EXPECT_EQ(s.h.lastDrawList().commands().size(), 1u);
  RigLibrary::shared().removeFile("demo_rig/demo_rig.ExportJson");
  EXPECT_EQ(Rig::create("demo_rig"), nullptr);
  s.h.step(1);
  EXPECT_EQ(s.h.lastDrawList().commands().size(), 1u);  // the live rig keeps its data
}

TEST(Rig, WithoutASizeTheSetupPoseGivesTheBox) {
  Stagehand s;
  FxSearchPath paths;
  auto def = RigDef::load("demo_rig/demo_rig.ExportJson");
  ASSERT_TRUE(def);
  def->hasSize = false;
  Rig* rig = s.add(std::make_shared<const RigDef>(*def));
  // The body (32 x 16 round the origin) and the arm (16 x 4 round (10, 0)).
  EXPECT_EQ(rig->contentSize(), Size2(34, 16));
  EXPECT_NEAR(rig->anchor().x, 16.0f / 34, 1e-6);
  EXPECT_NEAR(rig->anchor().y, 0.5f, 1e-6);
}

TEST(Rig, ARigThatNeverPlayedHoldsInItsFirstMovement) {
  const auto def = rigFrom(R"({"name": "lock", "frames": 8}, {"name": "other", "frames": 3})");
  Stagehand s;
  Rig* lock = s.add(def);
  lock->holdAt(1);
  s.run(1);
  EXPECT_EQ(lock->currentMovement(), "lock");
  EXPECT_EQ(lock->currentFrame(), 1);
  EXPECT_TRUE(s.events.empty());
  lock->playIndex(0);  // the release: played once
  s.run(1);
  EXPECT_EQ(s.events, (Events{"START lock", "COMPLETE lock"}));
}
