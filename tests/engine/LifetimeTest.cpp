/*
 * Checks that objects stay usable while their own callbacks remove them, and are destroyed soon
 * after. Probe nodes write a journal line when they enter or exit the stage and when they are
 * destroyed, so the order of lines shows when each one went. Nodes are detached or the scene
 * replaced from inside an action, a component step, a touch and a queued completion. The last two
 * tests cover what becomes of actions, timers and updates while a node is off stage.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/act/Act.h"
#include "engine/input/InputHub.h"
#include "engine/stage/MainQueue.h"
#include "engine/stage/Stage.h"
#include "engine/stage/Ticker.h"
#include "engine/testkit/Harness.h"

using namespace engine;
using probe::journal;
using probe::note;

namespace {

bool noted(const std::string& line) { return std::find(journal().begin(), journal().end(), line) != journal().end(); }

struct Fixture {
  Harness h;
  probe::ProbeScene* scene = probe::make<probe::ProbeScene>("scene");
  Fixture() {
    h.run(scene);
    h.step();
    journal().clear();
  }
};

// A component that removes itself in its step and then calls its finish
// function, as a particle emitter does.
class SelfRemovingEmitter : public probe::ProbeNode {
 public:
  SelfRemovingEmitter() : probe::ProbeNode("emitter") {}
  std::function<void()> onFinish;
  // Detaching may give up the last outside reference, yet the code goes on to use its members, so
  // the caller must keep the component alive until this returns.
  void stepComponent(float) override {
    detach();
    note(onStage() ? "still on stage" : "removed");
    // The function is copied to a local, so it stays whole even if the call changes or destroys
    // onFinish.
    auto finish = onFinish;
    finish();
  }
};

}  // namespace

TEST(Lifetime, DialogRemovalStepRemovesTheLayerItRunsOn) {
  Fixture f;
  auto* dialog = probe::make<probe::ProbeLayer>("dialog");
  auto* window = probe::make<probe::ProbeLayer>("window");
  dialog->add(window);
  f.scene->add(dialog);
  window->run(act::sequence({act::scaleTo(0.1, 0.5f), act::call([dialog] {
                               dialog->clearChildren();
                               dialog->detach();
                               note("removed");
                             }),
                             act::call([] { note("a stopped sequence runs no later step"); })}));
  f.h.step(7);
  EXPECT_TRUE(noted("removed"));
  EXPECT_FALSE(noted("a stopped sequence runs no later step"));
  EXPECT_TRUE(noted("~window"));
  EXPECT_TRUE(noted("~dialog"));
  EXPECT_EQ(f.h.stage().actions().size(), 0u);
}

TEST(Lifetime, EmitterRemovesItselfThenCallsItsFinish) {
  Fixture f;
  auto* emitter = probe::make<SelfRemovingEmitter>();
  f.scene->add(emitter);
  f.h.stage().ticker().addComponent(emitter);
  journal().clear();
  emitter->onFinish = [emitter] { note(emitter->parent() ? "parent?" : "finish after removal"); };
  f.h.step();
  EXPECT_EQ(journal(), (std::vector<std::string>{"exit emitter", "removed", "finish after removal", "~emitter"}));
}

TEST(Lifetime, TouchCallbackClearsItsOwnContainer) {
  Fixture f;
  auto* page = probe::make<probe::ProbeNode>("page");
  auto* button = probe::make<probe::ProbeNode>("button");
  page->add(button);
  f.scene->add(page);
  journal().clear();
  auto* listener = TouchListener::create();
  listener->onBegan = [](const Touch&) { return true; };
  // The closure holds raw pointers; an owning pointer to the listener would make it keep itself
  // alive.
  listener->onEnded = [page, button, listener](const Touch&) {
    page->clearChildren();
    // the button, its listener and this closure are still alive here
    note(!button->onStage() && listener->registered() ? "cleared" : "?");
    button->setVisible(false);
  };
  f.h.stage().input().addTouchListener(listener, button);
  f.h.tap({1, 1});
  EXPECT_EQ(journal(), (std::vector<std::string>{"exit button", "cleared", "~button"}));
}

TEST(Lifetime, CompletionReplacesTheSceneThatHoldsItsRunner) {
  Fixture f;
  auto* runner = probe::make<probe::ProbeNode>("runner");
  f.scene->add(runner);
  // A completion re-arms its runner, then one replaces the scene holding it.
  journal().clear();
  int calls = 0;
  std::function<void()> complete = [runner, &complete, &calls] {
    note("complete");
    if (++calls < 2) {
      // Work posted while the queue is being run waits for the next step, so the first step notes
      // one "complete" and does not loop.
      MainQueue::instance().post(complete);
      return;
    }
    // The change of scene waits until the callback is over: "after replace" is noted before "exit
    // scene", which is why the runner can still be used.
    Stage::instance().replace(probe::make<probe::ProbeScene>("next"));
    runner->setName("still usable");
    note("after replace");
  };
  MainQueue::instance().post(complete);
  f.h.step();
  EXPECT_EQ(journal(), (std::vector<std::string>{"complete"}));
  f.h.step();
  EXPECT_EQ(journal(), (std::vector<std::string>{"complete", "complete", "after replace", "exit scene", "exit runner",
                                                 "enter next", "~scene", "~runner"}));
}

TEST(Lifetime, CleanupStopsTheSubtreeAndKeepingItPausesIt) {
  Fixture f;
  Ticker& t = f.h.stage().ticker();
  auto build = [&](const std::string& label) {
    auto* parent = probe::make<probe::ProbeNode>(label);
    auto* child = probe::make<probe::ProbeNode>(label + " child");
    parent->add(child);
    f.scene->add(parent);
    child->run(act::sequence({act::delay(0.05), act::call([label] { note(label + " action"); })}));
    child->onUpdate = [label](float) { note(label + " update"); };
    t.everyFrame(child);
    t.after(child, "k", 0.05, [label] { note(label + " timer"); });
    return parent;
  };
  Node* gone = build("cleaned");
  Node* kept = build("kept");
  // Detaching takes away the parent's reference, so this one keeps the node alive until it is
  // added again; release follows once the scene holds it.
  kept->retain();
  // One step is less than the 0.05 s of the action and the timer, so both are still pending when
  // the nodes leave.
  f.h.step();
  gone->detach(true);
  kept->detach(false);
  journal().clear();
  f.h.step(10);
  EXPECT_EQ(journal(), (std::vector<std::string>{"~cleaned", "~cleaned child"}));
  f.scene->add(kept);
  kept->release();
  f.h.step(5);
  EXPECT_TRUE(noted("kept action"));
  EXPECT_TRUE(noted("kept timer"));
  EXPECT_TRUE(noted("kept update"));
  EXPECT_FALSE(noted("cleaned action"));
  EXPECT_FALSE(noted("cleaned update"));
}

TEST(Lifetime, WorkOfANodeOffStageWaitsForItToEnter) {
  Fixture f;
  RcPtr<probe::ProbeNode> dialog = probe::make<probe::ProbeNode>("dialog");
  dialog->setPosition({10, 0});
  // Run before it is added: the start state is captured now.
  dialog->run(act::moveBy(0.1, {10, 0}));
  f.h.stage().ticker().everyFrame(dialog.get());
  dialog->onUpdate = [](float) { note("update"); };
  // The move adds its 10 to whatever the position is: 100 becomes 110. Aiming from the captured
  // start would end at 10 + 10 = 20.
  dialog->setPosition({100, 0});  // a later direct change adds up with the move
  f.h.step(10);
  EXPECT_EQ(dialog->position().x, 100);
  EXPECT_TRUE(journal().empty());
  EXPECT_EQ(dialog->runningActionCount(), 1);
  f.scene->add(dialog.get());
  f.h.step(6);
  EXPECT_NEAR(dialog->position().x, 110, 1e-4);
  EXPECT_EQ(dialog->runningActionCount(), 0);
  EXPECT_TRUE(noted("update"));
  dialog->detach();
}
