/*
 * Drives the stage frame by frame through Harness and checks the order of phases within a frame,
 * time steps, scene changes, fades and quitting. Nodes and callbacks write into the shared probe
 * journal, which is compared as an ordered list. The journal outlives a test, so each test that
 * reads it clears it first. Requests to change the scene are only recorded when made; a later
 * phase of a step carries them out.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/act/Act.h"
#include "engine/base/LogCapture.h"
#include "engine/input/InputHub.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/stage/MainQueue.h"
#include "engine/stage/Stage.h"
#include "engine/stage/Ticker.h"
#include "engine/testkit/Harness.h"

using namespace engine;
using probe::journal;
using probe::note;

namespace {

// A scene that notes each phase of the frame it takes part in.
class PhaseScene : public probe::ProbeScene {
 public:
  PhaseScene() : probe::ProbeScene("phases") {}
  // Called through the ticker's component list, so the scene must be added there as well as to
  // everyFrame().
  void stepComponent(float) override { note("component"); }
};

}  // namespace

TEST(Stage, OneFrameRunsItsPhasesInOrder) {
  Harness h;
  journal().clear();
  auto* scene = probe::make<PhaseScene>();
  h.run(scene);
  Stage& stage = h.stage();
  auto* listener = TouchListener::create();
  listener->onBegan = [&](const Touch&) {
    note("touch");
    // run() from a touch handler steps in this frame's action phase
    scene->run(act::call([] { note("action from touch"); }));
    return true;
  };
  stage.input().addTouchListener(listener, scene);
  stage.ticker().addComponent(scene);
  stage.ticker().everyFrame(scene);
  int updates = 0;
  scene->onUpdate = [&](float) {
    note("update");
    // An action started in update comes after this frame's action phase and so runs in the next
    // frame. That is why the second frame shows it ahead of the action started by the touch.
    if (++updates < 3) scene->run(act::call([] { note("action from update"); }));
  };
  stage.ticker().every(scene, "t", 0, [] { note("timer"); });
  MainQueue::instance().post([] {
    note("queue");
    // A post made while the queue drains waits for the next frame, so a callback that posts again
    // cannot keep one frame going for ever.
    MainQueue::instance().post([] { note("queue, posted while draining"); });
  });
  // The warm-up frame drains the first post and leaves one action and one nested post waiting; its
  // own notes are then discarded.
  h.step();
  journal().clear();
  h.touchBegin(0, {10, 10});
  h.step();
  EXPECT_EQ(journal(), (std::vector<std::string>{"touch", "action from update", "action from touch", "component",
                                                 "update", "timer", "queue, posted while draining"}));
}

TEST(Stage, TimeStepsAreZeroAfterLaunchAndResume) {
  Harness h;
  auto* scene = probe::make<probe::ProbeScene>("s");
  std::vector<float> dts;
  scene->onUpdate = [&](float dt) { dts.push_back(dt); };
  h.run(scene);
  h.stage().ticker().everyFrame(scene);
  h.step(3);
  // The first update gets 0 because no frame came before it to measure from, so three steps add up
  // to only 2/60 s of stage time.
  EXPECT_EQ(dts, (std::vector<float>{0, 1.f / 60, 1.f / 60}));
  EXPECT_NEAR(h.stageTime(), 2.0 / 60, 1e-12);

  dts.clear();
  int hooks = 0;
  h.onBackground = [&] { ++hooks; };
  // Adding 10 here and 1 in the other hook lets one counter show both: 11 means each ran once.
  h.onForeground = [&] { hooks += 10; };
  h.background();
  h.step(5);  // no drawing, no updates, no time
  EXPECT_TRUE(dts.empty());
  EXPECT_EQ(hooks, 1);
  h.foreground();
  h.step(2);
  EXPECT_EQ(hooks, 11);
  // The first step after returning is 0 again, so the time spent in the background never reaches
  // the updates as one large jump.
  EXPECT_EQ(dts, (std::vector<float>{0, 1.f / 60}));

  // Paused but drawing: phase 5 is skipped, the frame still renders.
  dts.clear();
  h.stage().pause();
  h.step(2);
  EXPECT_TRUE(dts.empty());
  h.stage().resume();
  h.step();
  EXPECT_EQ(dts, (std::vector<float>{0}));
}

TEST(Stage, ReplacementWaitsForTheSceneChangePhase) {
  Harness h;
  journal().clear();
  auto* first = probe::make<probe::InitScene>("first");
  h.run(first);
  h.step();
  // The runner inside the old scene finishes its step after asking.
  first->run(act::sequence({act::call([] {
                              Stage::instance().replace(probe::make<probe::InitScene>("second"));
                              note("asked");
                            }),
                            act::call([] { note("same step goes on"); })}));
  journal().clear();
  h.step();
  // The new scene is initialised while the request is being made, but the old one keeps running to
  // the end of its action step. It exits before the new scene enters and is destroyed last.
  EXPECT_EQ(journal(), (std::vector<std::string>{"init second", "asked", "same step goes on", "exit first",
                                                 "enter second", "~first"}));
  // The new scene renders once before its first update.
  auto* second = static_cast<probe::ProbeScene*>(h.stage().runningScene());
  // The scene has no children, so even its first frame draws nothing.
  EXPECT_EQ(h.lastDrawList().size(), 0u);
  int updates = 0;
  second->onUpdate = [&](float) { ++updates; };
  h.stage().ticker().everyFrame(second);
  EXPECT_EQ(updates, 0);
  h.step();
  EXPECT_EQ(updates, 1);
}

TEST(Stage, ASecondRequestWhileOneIsPendingOrFadingIsRefused) {
  Harness h;
  LogCapture log;
  journal().clear();
  h.run(probe::make<probe::ProbeScene>("hub"));
  h.step();
  Stage& s = h.stage();
  s.replaceWithFade(probe::make<probe::ProbeScene>("duel"), 1.0, Rgb::white());
  // No step has run since the first request, so this one meets a pending change; the one after the
  // step meets a running fade. Each case logs its own message.
  s.replaceWithFade(probe::make<probe::ProbeScene>("duel 2"), 1.0, Rgb::white());
  h.step();  // the refused scene goes with the pool
  // Searched for rather than compared as a whole list, since the journal also holds the events of
  // the other scenes.
  EXPECT_NE(std::find(journal().begin(), journal().end(), "~duel 2"), journal().end());
  s.replace(probe::make<probe::ProbeScene>("late"));  // while fading
  h.step();
  EXPECT_NE(std::find(journal().begin(), journal().end(), "~late"), journal().end());
  EXPECT_EQ(log.count("stage: scene change refused: another one is pending"), 1u);
  EXPECT_EQ(log.count("stage: scene change refused: another one is fading"), 1u);
}

TEST(Stage, FadeShowsTheNewSceneFromTheMidpoint) {
  Harness h;
  journal().clear();
  auto* hub = probe::make<probe::ProbeScene>("hub");
  h.run(hub);
  // Gives the outgoing scene something to draw beneath the fade's cover.
  hub->add(ColourLayer::create(Rgb::black(), 255));
  int hubUpdates = 0;
  hub->onUpdate = [&](float) { ++hubUpdates; };
  h.stage().ticker().everyFrame(hub);
  auto* claimer = TouchListener::create();
  bool cancelled = false;
  claimer->onBegan = [](const Touch&) { return true; };
  claimer->onCancelled = [&](const Touch&) { cancelled = true; };
  h.stage().input().addTouchListener(claimer, hub);
  // Finger 0 is never lifted: it is still claimed by the hub when the fade starts, which must
  // cancel it.
  h.touchBegin(0, {5, 5});
  h.step();

  auto* duel = probe::make<probe::ProbeScene>("duel");
  h.stage().replaceWithFade(duel, 1.0, Rgb::white());
  h.step();  // frame 0 of the fade: the duel entered, still hidden
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(h.stage().fading());
  EXPECT_EQ(h.stage().runningScene(), duel);
  EXPECT_TRUE(duel->onStage());
  EXPECT_FALSE(duel->isVisible());
  EXPECT_TRUE(hub->isVisible());

  // Dispatch is off while the fade runs.
  auto* late = TouchListener::create();
  bool asked = false;
  // The assignment records the call and its value claims the touch; asked has to stay false to the
  // end of the fade.
  late->onBegan = [&](const Touch&) { return asked = true; };
  h.stage().input().addTouchListener(late, duel);
  h.touchBegin(1, {5, 5});
  // The cover is drawn over both scenes, so it is the last command in the list.
  auto coverOpacity = [&] { return h.lastDrawList().commands().back().colour.a; };

  h.step(29);  // 29/60 s
  EXPECT_FALSE(duel->isVisible());
  // The cover rises to 255 at 30/60 s, so a linear rise gives about 246 at 29/60 s.
  EXPECT_GT(coverOpacity(), 240);
  h.step();  // 0.5 s: the midpoint
  EXPECT_TRUE(duel->isVisible());
  EXPECT_FALSE(hub->isVisible());
  EXPECT_EQ(coverOpacity(), 255);
  int updatesAtMid = hubUpdates;
  h.step(29);
  EXPECT_GT(hubUpdates, updatesAtMid);  // the outgoing scene runs on
  EXPECT_TRUE(hub->onStage());
  // At 59/60 s the cover has fallen almost to nothing: 255 x 1/30 is about 8.
  EXPECT_LT(coverOpacity(), 15);
  h.step();  // 1 s: the old scene exits and goes
  EXPECT_FALSE(h.stage().fading());
  EXPECT_FALSE(asked);
  EXPECT_EQ(journal().back(), "~hub");
  // The cover went with the fade and the duel scene is empty, so nothing is left to draw.
  EXPECT_EQ(h.lastDrawList().size(), 0u);
}

TEST(Stage, QuitLetsTheFrameFinishThenEndReleasesTheScene) {
  Harness h;
  journal().clear();
  auto* hub = probe::make<probe::ProbeScene>("hub");
  h.run(hub);
  // quit() only sets a flag, so the second action of the sequence still runs in the same step.
  hub->run(act::sequence({act::call([] { Stage::instance().quit(); }), act::call([] { note("same frame"); })}));
  h.step();
  EXPECT_TRUE(h.stage().quitRequested());
  // Neither an exit nor a destruction is noted yet: the scene stays on stage until end() releases
  // it.
  EXPECT_EQ(journal(), (std::vector<std::string>{"enter hub", "same frame"}));
  h.stage().end();
  EXPECT_EQ(h.stage().runningScene(), nullptr);
  EXPECT_EQ(journal().back(), "~hub");
}
