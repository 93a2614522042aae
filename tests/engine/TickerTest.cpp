/*
 * Steps the stage frame by frame to pin down when per-frame updates and timers run. Updates write
 * into a journal shared by the tests, which is cleared before each measured stretch, while timers
 * count in locals. Each frame after the first lasts 1/60 s, so due times can be counted in frames.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/stage/Stage.h"
#include "engine/stage/Ticker.h"
#include "engine/testkit/Harness.h"

using namespace engine;
using probe::journal;
using probe::note;

TEST(Ticker, UpdatesRunByPriorityFromTheFrameAfterEntering) {
  Harness h;
  auto* scene = probe::make<probe::ProbeScene>("scene");
  h.run(scene);
  Ticker& t = h.stage().ticker();
  auto* late = probe::make<probe::ProbeNode>("late");
  auto* early = probe::make<probe::ProbeNode>("early");
  auto* second = probe::make<probe::ProbeNode>("second");
  late->onUpdate = [](float) { note("late"); };
  early->onUpdate = [&](float) {
    note("early");
    t.stopEveryFrame(second);  // at once, also for this frame
  };
  second->onUpdate = [](float) { note("second"); };
  t.everyFrame(late, 5);
  t.everyFrame(early, -1);
  t.everyFrame(second, -1);
  // Registering again neither doubles the update nor moves it behind "second", which has the same
  // priority. Otherwise "second" would write its note before being stopped.
  t.everyFrame(early, -1);  // once only
  scene->add(late);
  scene->add(early);
  scene->add(second);
  journal().clear();
  h.step();
  EXPECT_EQ(journal(), (std::vector<std::string>{"early", "late"}));

  // A node that enters during a frame first updates in the next one.
  auto* fresh = probe::make<probe::ProbeNode>("fresh");
  fresh->onUpdate = [](float) { note("fresh"); };
  t.everyFrame(fresh);
  late->onUpdate = [&](float) { scene->add(fresh); };
  journal().clear();
  h.step();
  EXPECT_EQ(journal(), (std::vector<std::string>{"early", "enter fresh"}));
  journal().clear();
  // Keeps "late" from adding the same node again in the next frame.
  late->onUpdate = nullptr;
  h.step();
  EXPECT_EQ(journal(), (std::vector<std::string>{"early", "fresh"}));
}

TEST(Ticker, TimersFireOnceWhenDueReArmByKeyAndPauseWithTheirNode) {
  Harness h;
  auto* scene = probe::make<probe::ProbeScene>("scene");
  h.run(scene);
  Ticker& t = h.stage().ticker();
  auto* node = probe::make<probe::ProbeNode>("n");
  scene->add(node);
  h.step();  // the first frame's dt is 0
  int fades = 0, ticks = 0, replaced = 0;
  t.after(node, "fade", 0.5, [&] { ++replaced; });
  t.after(node, "fade", 0.5, [&] { ++fades; });  // same key: re-armed and replaced
  t.every(node, "tick", 0.1, [&] { ++ticks; }, 3);
  // 29 frames make 0.483 s, just short of the 0.5 s.
  h.step(29);
  EXPECT_EQ(fades, 0);
  h.step();  // 30 x 1/60 = 0.5 s
  EXPECT_EQ(fades, 1);
  EXPECT_EQ(replaced, 0);
  // Due at 0.1, 0.2 and 0.3 s, then the limit of three ends the timer.
  EXPECT_EQ(ticks, 3);
  h.step(60);
  EXPECT_EQ(fades, 1);
  EXPECT_EQ(ticks, 3);

  t.after(node, "fade", 0.5, [&] { ++fades; });
  h.step(10);
  // Ten frames are only 0.167 s, so the timer is still waiting.
  t.cancel(node, "fade");
  h.step(60);
  EXPECT_EQ(fades, 1);

  // Off stage the timer waits; no catch-up: one fire per frame at most.
  t.every(node, "tick", 0.0, [&] { ++ticks; });
  // This reference keeps the node alive while it has no parent, and is given back once the scene
  // holds it again.
  node->retain();
  node->detach(false);
  h.step(10);
  EXPECT_EQ(ticks, 3);
  scene->add(node);
  node->release();
  h.step(3);
  // The ten frames off stage add nothing, the three after the return add one each.
  EXPECT_EQ(ticks, 6);
}
