/*
 * Checks how touches, keys and text reach listeners. Listeners are registered with the input hub
 * under a fixed number or on a node; the harness plays the events, and the listeners write lines
 * to a shared journal that is compared as a whole, so both order and absence count. A touch walks
 * the listeners until a claim that swallows it, and only claimants hear the rest of it. Without a
 * key focus, keys go from front to back until consumed.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/input/InputHub.h"
#include "engine/input/KeyCode.h"
#include "engine/input/TouchSlots.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/stage/Stage.h"
#include "engine/testkit/Harness.h"

using namespace engine;
using probe::journal;
using probe::note;

namespace {

// Puts a running scene on stage and empties the journal, which outlives a single test, so that
// notes from earlier work do not mix with those of the test.
struct Fixture {
  Fixture() {
    h.run(scene);
    h.step();
    journal().clear();
  }
  InputHub& hub() { return h.stage().input(); }
  Node* node(Node* parent, int z = 0, const char* name = "") {
    Node* n = Node::create();
    n->setName(name);
    parent->add(n, z);
    return n;
  }
  // A listener that notes every call under its name and answers `claim`.
  TouchListener* listen(const std::string& name, bool claim = false, bool swallow = false) {
    auto* l = TouchListener::create();
    l->setSwallow(swallow);
    l->onBegan = [name, claim](const Touch& t) {
      note(name + " began " + std::to_string(t.id));
      return claim;
    };
    l->onMoved = [name](const Touch&) { note(name + " moved"); };
    l->onEnded = [name](const Touch&) { note(name + " ended"); };
    l->onCancelled = [name](const Touch&) { note(name + " cancelled"); };
    return l;
  }
  Harness h;
  Scene* scene = Scene::create();
};

}  // namespace

TEST(Input, TouchOrderIsFixedLowThenFrontMostThenFixedHigh) {
  Fixture f;
  // Among siblings of equal z the one added later is in front; a child at z 0 is in front of its
  // parent and one at -1 behind it. That gives front child, front, under child, back.
  Node* back = f.node(f.scene, 0, "back");
  Node* front = f.node(f.scene, 0, "front");
  Node* frontChild = f.node(front, 0);
  Node* underChild = f.node(front, -1);
  Node* lifted = f.node(f.scene, -5);  // behind by local z, in front by global z
  lifted->setGlobalZ(10);
  Node* hidden = f.node(f.scene, 3);
  hidden->setVisible(false);  // still asked
  Node* offStage = Node::create();
  // Every listener here refuses the touch, so the walk goes on to the end and passes over just the
  // off-stage and the disabled one.
  f.hub().addTouchListener(f.listen("fixed 5"), 5);
  f.hub().addTouchListener(f.listen("fixed -1"), -1);
  f.hub().addTouchListener(f.listen("fixed -7"), -7);
  f.hub().addTouchListener(f.listen("scene"), f.scene);
  f.hub().addTouchListener(f.listen("back"), back);
  f.hub().addTouchListener(f.listen("front"), front);
  f.hub().addTouchListener(f.listen("front 2nd"), front);  // same node: registration order
  f.hub().addTouchListener(f.listen("front child"), frontChild);
  f.hub().addTouchListener(f.listen("under child"), underChild);
  f.hub().addTouchListener(f.listen("lifted"), lifted);
  f.hub().addTouchListener(f.listen("hidden"), hidden);
  f.hub().addTouchListener(f.listen("off stage"), offStage);
  auto* disabled = f.listen("disabled");
  disabled->setEnabled(false);
  f.hub().addTouchListener(disabled, back);
  f.h.touchBegin(0, {1, 1});
  f.h.step();
  EXPECT_EQ(journal(), (std::vector<std::string>{"fixed -7 began 0", "fixed -1 began 0", "lifted began 0",
                                                 "hidden began 0", "front child began 0", "front began 0",
                                                 "front 2nd began 0", "under child began 0", "back began 0",
                                                 "scene began 0", "fixed 5 began 0"}));
}

TEST(Input, ClaimsSwallowingAndFollowUps) {
  Fixture f;
  Node* a = f.node(f.scene);
  Node* b = f.node(f.scene);
  Node* c = f.node(f.scene);
  // a claims and swallows but is the rearmost of the three, so c and b are asked before it. b
  // refuses and hears nothing of the move and the end; c claims without swallowing, so the walk
  // goes on.
  f.hub().addTouchListener(f.listen("a", true, true), a);
  f.hub().addTouchListener(f.listen("b refuses"), b);
  f.hub().addTouchListener(f.listen("c claims", true), c);
  f.h.touchBegin(0, {1, 1});
  f.h.touchMove(0, {2, 2});
  f.h.touchEnd(0, {3, 3});
  f.h.step();
  EXPECT_EQ(journal(), (std::vector<std::string>{"c claims began 0", "b refuses began 0", "a began 0", "c claims moved",
                                                 "a moved", "c claims ended", "a ended"}));
  // A swallowing claim ends the walk.
  journal().clear();
  Node* top = f.node(f.scene);
  // top was added last and is in front, so its swallowing claim keeps touch 1 from c, b and a; the
  // cancel goes to top alone.
  f.hub().addTouchListener(f.listen("top", true, true), top);
  f.h.touchBegin(1, {1, 1});
  f.h.touchCancel(1, {1, 1});
  f.h.step();
  EXPECT_EQ(journal(), (std::vector<std::string>{"top began 1", "top cancelled"}));
}

TEST(Input, ListenersRemovedOrAddedDuringADispatch) {
  Fixture f;
  Node* a = f.node(f.scene);
  Node* b = f.node(f.scene);
  auto* later = f.listen("later");
  auto* victim = f.listen("victim", true);
  auto* self = TouchListener::create();
  // Its node b is in front of a, so this runs before the victim is asked. It returns true, yet the
  // end of touch 0 reaches nobody, as a removed listener gets no follow-ups.
  self->onBegan = [&](const Touch&) {
    note("self");
    f.hub().remove(victim);  // gets nothing more, even now
    f.hub().remove(self);     // its own closure survives until it returns
    f.hub().addTouchListener(later, a);  // misses this touch
    note("self still running");
    return true;
  };
  f.hub().addTouchListener(victim, a);
  f.hub().addTouchListener(self, b);
  f.h.touchBegin(0, {1, 1});
  f.h.touchEnd(0, {1, 1});
  f.h.touchBegin(1, {1, 1});
  f.h.step();
  EXPECT_EQ(journal(), (std::vector<std::string>{"self", "self still running", "later began 1"}));

  // Enabling takes effect at once.
  journal().clear();
  later->setEnabled(false);
  f.h.touchBegin(2, {1, 1});
  f.h.step();
  EXPECT_TRUE(journal().empty());
}

TEST(Input, TouchDataInDesignAndViewUnits) {
  // A 1080 x 1920 frame shows the 640-wide design scaled.
  Harness h({1080, 1920});
  h.stage().view().fitDesign(640, 960, FitPolicy::FixedWidth);
  // The scale is 1080 / 640 = 1.6875, so 1920 frame pixels show 1920 / 1.6875 = 1137.78 design
  // units.
  EXPECT_NEAR(h.stage().view().visibleSize().h, 1137.78f, 0.01f);
  Scene* scene = Scene::create();
  h.run(scene);
  std::vector<Touch> seen;
  auto* l = TouchListener::create();
  l->onBegan = [&](const Touch& t) {
    seen.push_back(t);
    return true;
  };
  l->onMoved = [&](const Touch& t) { seen.push_back(t); };
  h.stage().input().addTouchListener(l, scene);
  h.touchBegin(3, {100, 200});
  h.touchMove(3, {110, 190});
  h.touchMove(3, {130, 170});
  h.step();
  ASSERT_EQ(seen.size(), 3u);
  const Touch& t = seen.back();
  EXPECT_EQ(t.id, 3);
  EXPECT_EQ(t.start, Vec2(100, 200));
  EXPECT_EQ(t.previous, Vec2(110, 190));
  EXPECT_EQ(t.location, Vec2(130, 170));
  float k = 1080.f / 640;
  EXPECT_NEAR(t.viewLocation.x, 130 * k, 1e-3);
  // Design y grows upwards and view y downwards, so y is flipped against the frame height: 1920 -
  // 170 * 1.6875 = 1633.125.
  EXPECT_NEAR(t.viewLocation.y, 1920 - 170 * k, 1e-3);
  EXPECT_NEAR(t.viewStart.x, 100 * k, 1e-3);
  EXPECT_NEAR(t.viewPrevious.y, 1920 - 190 * k, 1e-3);
  Vec2 back = h.stage().view().viewToDesign(t.viewLocation);
  EXPECT_NEAR(back.x, 130, 1e-3);
  EXPECT_NEAR(back.y, 170, 1e-3);
}

TEST(Input, KeysGoFrontMostFirstUntilConsumed) {
  Fixture f;
  Node* screen = f.node(f.scene);
  Node* dialog = f.node(f.scene);
  auto keys = [&](const std::string& name, Node* node, bool consume) {
    auto* l = KeyListener::create();
    l->onPressed = [name](KeyEvent& e) { note(name + " pressed " + std::to_string(e.code())); };
    l->onReleased = [name, consume](KeyEvent& e) {
      note(name + " released " + std::to_string(e.code()));
      if (consume) e.consume();
    };
    f.hub().addKeyListener(l, node);
  };
  keys("screen", screen, false);
  keys("dialog", dialog, true);
  f.h.pressKey(kKeyBack);
  // Neither consumes the press, so both hear it; the dialog consumes the release and the screen
  // does not hear that.
  EXPECT_EQ(journal(), (std::vector<std::string>{"dialog pressed 6", "screen pressed 6", "dialog released 6"}));
}

TEST(Input, NestedSwallowingLayersAskTheInnerOneFirst) {
  Fixture f;
  auto* dialog = Layer::create();
  // A child at z 0 is in front of its parent, so the backdrop inside the dialog is asked first;
  // its swallowing claim hides the touch from the dialog and the scene.
  auto* backdrop = ColourLayer::create(Rgb::black(), 128);
  f.scene->add(dialog);
  dialog->add(backdrop);
  f.hub().addTouchListener(f.listen("dialog", true, true), dialog);
  f.hub().addTouchListener(f.listen("inner colour layer", true, true), backdrop);
  f.hub().addTouchListener(f.listen("screen behind"), f.scene);
  f.h.tap({5, 5});
  EXPECT_EQ(journal(), (std::vector<std::string>{"inner colour layer began 0", "inner colour layer ended"}));
}

TEST(Input, FingersTakeTheLowestFreeId) {
  TouchSlots slots;
  EXPECT_EQ(slots.acquire(1001), 0);  // the first finger is 0
  EXPECT_EQ(slots.acquire(1002), 1);
  EXPECT_EQ(slots.acquire(1003), 2);
  EXPECT_EQ(slots.acquire(1002), 1);  // already down
  // Releasing slot 0 leaves 1 and 2 taken, and those fingers keep their ids; the next finger gets
  // 0 and not 3.
  EXPECT_EQ(slots.release(1001), 0);
  EXPECT_EQ(slots.acquire(1004), 0);  // the lowest free slot
  EXPECT_EQ(slots.find(1003), 2);
  EXPECT_EQ(slots.release(1002), 1);
  EXPECT_EQ(slots.release(1002), -1);
  EXPECT_EQ(slots.find(1002), -1);
  EXPECT_EQ(slots.acquire(1005), 1);
}

TEST(Input, TheKeyFocusHearsEveryKeyAndTheText) {
  Fixture f;
  Node* screen = f.node(f.scene);
  Node* field = f.node(screen);
  auto* other = KeyListener::create();
  other->onPressed = [](KeyEvent& e) { note("other " + std::to_string(e.code())); };
  f.hub().addKeyListener(other, screen);
  auto* editing = KeyListener::create();
  editing->onPressed = [](KeyEvent& e) { note("field " + std::to_string(e.code())); };
  editing->onText = [](const std::string& t) { note("text " + t); };
  f.hub().addKeyListener(editing, field);
  f.h.typeText("lost");  // no focus: nobody
  f.h.key(kKeyBack, true);
  f.h.step();
  // While a focus is set, the text and the key go to that listener only: one "field 6" and no
  // "other 6". Without it the key goes to both, front-most first.
  f.hub().setKeyFocus(editing);
  f.h.typeText("\xe3\x81\x82");
  f.h.key(kKeyBack, true);
  f.h.step();
  f.hub().setKeyFocus(nullptr);
  f.h.key(kKeyBack, true);
  f.h.step();
  EXPECT_EQ(journal(), (std::vector<std::string>{"field 6", "other 6", "text \xe3\x81\x82", "field 6", "field 6",
                                                 "other 6"}));
}

TEST(Input, ADesktopStallCountsAsOneStep) {
  // The first argument is the measured time, the second the step used in place of a stall. A
  // quarter second still passes unchanged while three seconds become 1/60, so the limit is
  // somewhere between.
  EXPECT_EQ(Stage::measuredStep(0.016, 1.0 / 60), 0.016);
  EXPECT_EQ(Stage::measuredStep(0.25, 1.0 / 60), 0.25);
  EXPECT_EQ(Stage::measuredStep(3.0, 1.0 / 60), 1.0 / 60);
}
