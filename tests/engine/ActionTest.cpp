/*
 * Checks timed actions and easing curves by stepping a stage at a fixed frame time and then
 * looking at node state or at the notes in a shared journal. The fixture takes the first frame,
 * whose dt is 0, so each later step advances the actions by the chosen dt. Tests queue actions on
 * nodes, step a counted number of frames and compare, which covers exact durations, carried time,
 * the single final update, tags, clones and removal during a step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Probe.h"
#include "engine/act/Act.h"
#include "engine/act/SpanAction.h"
#include "engine/base/Make.h"
#include "engine/stage/Stage.h"
#include "engine/testkit/Harness.h"

using namespace engine;
using probe::journal;
using probe::note;

namespace {

struct Fixture {
  explicit Fixture(double step = 1.0 / 60) : h({640, 960}, step) {
    h.run(scene);
    h.step();  // past the first frame, whose dt is 0
    // The journal is shared between tests, so notes left by an earlier one are dropped here.
    journal().clear();
  }
  Node* node(Vec2 at = {}) {
    Node* n = Node::create();
    n->setPosition(at);
    scene->add(n);
    return n;
  }
  // Declared before scene and therefore built first, so Scene::create() runs with the harness
  // already in place.
  Harness h;
  Scene* scene = Scene::create();
};

// Counts its updates, as a custom span action does.
class Counting : public SpanAction {
 public:
  Counting(double d, int* ones, int* calls) : SpanAction(d), ones_(ones), calls_(calls) {}
  void update(double t) override {
    ++*calls_;
    // An exact comparison on purpose: the final update must be 1.0 itself, not a value close to
    // it.
    if (t == 1.0) ++*ones_;
  }
  // Hands on the same counter pointers, so a copy counts into the same totals as its source.
  Counting* clone() const override { return make<Counting>(duration_, ones_, calls_); }

 private:
  int* ones_;
  int* calls_;
};

void expectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

}  // namespace

TEST(Actions, ExactDurationsOverManyFrames) {
  Fixture f;
  // Two nodes, 0.5 + 1 + 0.5 s each, then a call: ends at stage time 4.0.
  Node* logo = f.node();
  Node* other = f.node();
  double start = f.h.stageTime();
  double endedAt = -1;
  // Each call builds a new 2 s action, so the two legs fill 4 s, or 240 frames of 1/60 s. The call
  // must still be waiting after 239 steps and come on the next.
  auto leg = [] { return act::sequence({act::fadeIn(0.5), act::delay(1), act::fadeOut(0.5)}); };
  logo->run(act::sequence({leg(), act::onNode(other, leg()), act::call([&] { endedAt = f.h.stageTime(); })}));
  f.h.step(239);
  EXPECT_LT(endedAt, 0);
  f.h.step();
  EXPECT_NEAR(endedAt - start, 4.0, 1e-9);
  EXPECT_EQ(logo->opacity(), 0);
  EXPECT_EQ(other->opacity(), 0);
}

TEST(Actions, LeftoverTimeCarriesIntoTheNextChild) {
  Fixture f(0.25);
  Node* n = f.node();
  // Without the carry "b" would come at 0.8 s (the frame of 1.0 s).
  n->run(act::sequence({act::delay(0.3), act::call([&] { note(std::to_string(f.h.frames()) + " a"); }),
                        act::delay(0.3), act::call([&] { note(std::to_string(f.h.frames()) + " b"); })}));
  n->run(act::repeat(act::sequence({act::delay(0.3), act::call([&] { note(std::to_string(f.h.frames()) + " r"); })}), 3));
  // Queued last yet expected first: none of these steps takes time, so they are done before the
  // 0.3 s delays run out.
  n->run(act::sequence({act::call([] { note("i1"); }), act::call([] { note("i2"); }), act::delay(0),
                        act::call([] { note("i3"); })}));
  // The fixture used up frame 1, so these are frames 2 to 5, reaching 0.25, 0.5, 0.75 and 1.0 s.
  // "a" is due at 0.3 s and lands in frame 3, "b" at 0.6 s in frame 4. The repeats, due at 0.3,
  // 0.6 and 0.9 s, land in frames 3, 4 and 5.
  f.h.step(4);
  EXPECT_EQ(journal(), (std::vector<std::string>{"i1", "i2", "i3", "3 a", "3 r", "4 b", "4 r", "5 r"}));

  // Sequences queued in one frame start their effects in delay order.
  journal().clear();
  // Queued out of order, so that queueing order alone cannot give the expected result; five steps
  // cover 1.25 s.
  for (double d : {1.0, 0.0, 0.5})
    n->run(act::sequence({act::delay(d), act::call([d] { note(std::to_string(d).substr(0, 3)); })}));
  f.h.step(5);
  EXPECT_EQ(journal(), (std::vector<std::string>{"0.0", "0.5", "1.0"}));
}

TEST(Actions, UpdateOneArrivesExactlyOnce) {
  Fixture f;
  Node* n = f.node();
  int ones = 0, calls = 0;
  auto counting = [&](double d) { return make<Counting>(d, &ones, &calls); };
  n->run(counting(0.1));
  n->run(counting(0));  // zero length: completes in its first tick
  n->run(act::sequence({counting(0.05), counting(0), counting(0.05)}));
  n->run(act::repeat(counting(0.02), 3));
  n->run(act::together({counting(0.1), counting(0.03)}));
  n->run(act::easeOut(counting(0.1), 2));
  f.h.step();
  // One frame is about 0.0167 s, so even the 0.02 s action is still running, and the zero-length
  // child of the sequence waits behind a 0.05 s one.
  EXPECT_EQ(ones, 1);  // the zero-length one
  f.h.step(10);
  // The terms follow the runs above in order: two single actions, three children in sequence,
  // three repeats, two together and one eased. By now 11 frames, about 0.183 s, have passed, more
  // than the longest run needs.
  EXPECT_EQ(ones, 1 + 1 + 3 + 3 + 2 + 1);
  EXPECT_EQ(n->runningActionCount(), 0);
}

TEST(Actions, KindsReachTheirEnds) {
  Fixture f;
  struct Case {
    const char* what;
    std::function<TimedAction*()> action;
    std::function<void(Node*)> check;
  };
  // Every case starts on a new node at {10, 10}, so the "By" kinds end at start plus delta: moveBy
  // {100, 50} gives {110, 60}, while moveTo ignores the start. The tint works the same way, with
  // red going from 255 to 155.
  const Case cases[] = {
      {"moveTo", [] { return act::moveTo(0.4, {100, 50}); }, [](Node* n) { expectNear(n->position(), {100, 50}); }},
      {"moveBy", [] { return act::moveBy(0.4, {100, 50}); }, [](Node* n) { expectNear(n->position(), {110, 60}); }},
      {"scaleTo", [] { return act::scaleTo(0.1, 1.25f, 40); },
       [](Node* n) {
         EXPECT_FLOAT_EQ(n->scaleX(), 1.25f);
         EXPECT_FLOAT_EQ(n->scaleY(), 40);
       }},
      {"scaleBy multiplies", [] { return act::scaleBy(0.1, 500); }, [](Node* n) { EXPECT_FLOAT_EQ(n->scale(), 500); }},
      {"fadeOut", [] { return act::fadeOut(0.2); }, [](Node* n) { EXPECT_EQ(n->opacity(), 0); }},
      {"fadeTo", [] { return act::fadeTo(0.2, 96); }, [](Node* n) { EXPECT_EQ(n->opacity(), 96); }},
      {"tintTo", [] { return act::tintTo(0.2, 128, 0, 255); }, [](Node* n) { EXPECT_EQ(n->colour(), Rgb(128, 0, 255)); }},
      {"tintBy", [] { return act::tintBy(0.2, -100, 0, 0); }, [](Node* n) { EXPECT_EQ(n->colour(), Rgb(155, 255, 255)); }},
      {"jumpBy lands on the delta", [] { return act::jumpBy(1, {0, 0}, 7, 1); },
       [](Node* n) { expectNear(n->position(), {10, 10}); }},
      {"jumpTo", [] { return act::jumpTo(0.5, {30, 40}, 7, 2); }, [](Node* n) { expectNear(n->position(), {30, 40}); }},
      {"bezierBy ends at start + end", [] { return act::bezierBy(0.3, {5, 50}, {20, 50}, {30, 0}); },
       [](Node* n) { expectNear(n->position(), {40, 10}); }},
      {"bezierTo", [] { return act::bezierTo(0.3, {5, 50}, {20, 50}, {30, 0}); },
       [](Node* n) { expectNear(n->position(), {30, 0}); }},
      {"place, hide", [] { return act::sequence({act::place({1, 2}), act::hide()}); },
       [](Node* n) {
         expectNear(n->position(), {1, 2});
         EXPECT_FALSE(n->isVisible());
       }},
      {"together lasts as long as its longest child",
       [] { return act::sequence({act::together({act::delay(0.1), act::moveBy(0.5, {5, 0})}), act::hide()}); },
       [](Node* n) {
         expectNear(n->position(), {15, 10});
         EXPECT_FALSE(n->isVisible());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Node* n = f.node({10, 10});
    TimedAction* a = c.action();
    n->run(a);
    // Read before the steps that finish the action, since only a plain pointer to it is held here.
    double d = a->duration();
    // Stops one frame short of the end: 0.4 s is 24 frames, so 23 steps leave the action running
    // and the next one ends it. The small subtraction keeps a product a hair above a whole number
    // from rounding up to an extra frame. A duration of 0 asks for -1 steps, after which the
    // action must still be waiting.
    f.h.step(int(std::ceil(d * 60 - 1e-9)) - 1);
    EXPECT_EQ(n->runningActionCount(), 1);
    f.h.step();
    EXPECT_EQ(n->runningActionCount(), 0);
    c.check(n);
  }
}

TEST(Actions, PathsFollowTheirFormulas) {
  Fixture f(0.25);
  Node* jumper = f.node();
  jumper->run(act::jumpBy(1, {8, 4}, 7, 1));
  Node* curve = f.node();
  curve->run(act::bezierBy(1, {0, 40}, {40, 40}, {40, 0}));
  Node* both = f.node();  // concurrent "By" moves add up, as do direct changes
  both->run(act::moveBy(1, {10, 0}));
  both->run(act::moveBy(1, {0, 10}));
  f.h.step(2);  // t = 0.5
  // Half of the delta {8, 4} is {4, 2}; the arc adds 4 * 7 * t * (1 - t), which is 7 at its top,
  // so y is 9.
  expectNear(jumper->position(), {4, 4 * 7 * 0.25f + 2});
  // At t = 0.5 the four control points weigh 1/8, 3/8, 3/8 and 1/8: x is 15 + 5 and y is 15 + 15.
  expectNear(curve->position(), {20, 30});
  expectNear(both->position(), {5, 5});
  // A direct change in mid-move must survive. The moves add their share to the current position,
  // so x ends at 5 + 100 + 5 = 110.
  both->setPosition(both->position() + Vec2{100, 0});
  f.h.step(2);
  expectNear(both->position(), {110, 10});
  expectNear(jumper->position(), {8, 4});
}

TEST(Actions, EachSequenceChildStartsWhereTheLastEnded) {
  Fixture f;
  Node* n = f.node({0, 0});
  // A relative child must take its start when its turn comes, not when the sequence is queued. The
  // curve adds {0, 20} to the {50, 0} reached by the move, and the scales multiply to 1 * 2 * 3 =
  // 6. All four children take 0.4 s, or 24 of the 30 frames.
  n->run(act::sequence({act::moveTo(0.1, {50, 0}), act::bezierBy(0.1, {0, 10}, {0, 10}, {0, 20}),
                        act::scaleBy(0.1, 2), act::scaleBy(0.1, 3)}));
  n->setScale(1);
  f.h.step(30);
  expectNear(n->position(), {50, 20});
  EXPECT_FLOAT_EQ(n->scale(), 6);
}

TEST(Actions, StepsMayRemoveTheirTargetOrItsParent) {
  Fixture f;
  Node* parent = f.node();
  Node* child = Node::create();
  parent->add(child);
  Node* other = f.node();
  other->run(act::moveBy(1, {1, 0}));
  // The parent leaves the scene from inside a step of its own child's action, and the rest of that
  // sequence must then be dropped.
  child->run(act::sequence({act::delay(0.05), act::call([parent] { parent->detach(); }), act::call([] { note("never"); })}));
  Node* self = f.node();
  self->run(act::sequence({act::delay(0.05), act::removeSelf(), act::call([] { note("never either"); })}));
  f.h.step(10);
  EXPECT_TRUE(journal().empty());
  // Both parent and self are gone, which leaves only other in the scene.
  EXPECT_EQ(f.scene->children().size(), 1u);
  // Removing nodes during a step must not disturb unrelated actions; this one has used 10 frames
  // of its 1 s.
  EXPECT_EQ(other->runningActionCount(), 1);
}

TEST(Actions, TaggedAndCounted) {
  Fixture f;
  Node* n = f.node();
  Node* inner = f.node();
  n->run(act::delay(1)->setTag(42));
  n->run(act::delay(1)->setTag(42));
  n->run(act::delay(1)->setTag(0));  // 0 is a tag like any other
  n->run(act::delay(1));             // untagged: -1 never matches
  n->run(act::onNode(inner, act::moveBy(1, {1, 1})));
  EXPECT_EQ(n->runningActionCount(), 5);
  EXPECT_EQ(inner->runningActionCount(), 0);  // a targeted action counts for its runner
  EXPECT_NE(n->findTagged(0), nullptr);
  EXPECT_EQ(n->findTagged(-1), nullptr);
  // Stops a single match and leaves the second action tagged 42 for stopAllTagged below, hence 5,
  // then 4, then 3.
  n->stopTagged(42);
  EXPECT_EQ(n->runningActionCount(), 4);
  n->stopAllTagged(42);
  EXPECT_EQ(n->runningActionCount(), 3);
  // Asking for -1 must not sweep up the untagged delay, so only the action tagged 0 goes and two
  // remain.
  n->stopAllTagged(-1);
  n->stopTagged(0);
  EXPECT_EQ(n->runningActionCount(), 2);
  n->stopActions();
  EXPECT_EQ(n->runningActionCount(), 0);

  // stopEverything: closures never run.
  n->run(act::sequence({act::delay(0.1), act::call([] { note("stopped"); })}));
  inner->run(act::repeatForever(act::sequence({act::delay(0.1), act::call([] { note("forever"); })})));
  // The 0.1 s delay takes six frames, so seven let each sequence speak once; the repeating one is
  // not due again until about frame 12.
  f.h.step(7);
  EXPECT_EQ(journal(), (std::vector<std::string>{"stopped", "forever"}));
  f.h.stage().actions().stopEverything();
  n->run(act::sequence({act::delay(0.1), act::call([] { note("new"); })}));
  // One second would give the repeating action about ten more notes, so their absence shows that
  // it was stopped. The new note shows that actions can still be queued afterwards.
  f.h.step(60);
  EXPECT_EQ(journal(), (std::vector<std::string>{"stopped", "forever", "new"}));
}

TEST(Actions, ClonesAreUnstartedDeepCopiesKeepingTheirNode) {
  Fixture f;
  Node* a = f.node({0, 0});
  Node* b = f.node({0, 0});
  Node* icon = f.node({0, 0});
  // Held by a counted pointer because the original is cloned again at the end, after its run on a
  // has finished.
  RcPtr<TimedAction> original =
      act::sequence({act::moveBy(0.1, {10, 0}), act::onNode(icon, act::moveBy(0.1, {0, 5}))});
  original->setTag(7);
  a->run(original.get());
  f.h.step(3);
  b->run(original->clone());  // from the start, though the original is under way
  f.h.step(20);
  expectNear(a->position(), {10, 0});
  expectNear(b->position(), {10, 0});
  // Both the original and its clone move the same icon, 5 each, while a and b each get their own
  // 10.
  expectNear(icon->position(), {0, 10});
  EXPECT_EQ(original->clone()->tag(), 7);
}

TEST(Eases, EndsAreExactAndShapesMatch) {
  const double rates[] = {0.12, 0.3, 1, 2, 3, 5};
  std::vector<std::pair<std::string, Ease>> curves = {
      {"sineIn", ease::sineIn()},     {"sineOut", ease::sineOut()}, {"sineInOut", ease::sineInOut()},
      {"expoIn", ease::expoIn()},     {"expoOut", ease::expoOut()}, {"expoInOut", ease::expoInOut()},
      {"backOut", ease::backOut()},
  };
  for (double r : rates) {
    curves.push_back({"in " + std::to_string(r), ease::in(r)});
    curves.push_back({"out " + std::to_string(r), ease::out(r)});
    curves.push_back({"inOut " + std::to_string(r), ease::inOut(r)});
  }
  for (auto& [name, f] : curves) {
    SCOPED_TRACE(name);
    // Compared exactly because the usual formulas can miss the ends: 2^(10(t - 1)) still gives
    // about 0.001 at t = 0.
    EXPECT_EQ(f(0.0), 0.0);
    EXPECT_EQ(f(1.0), 1.0);
  }
  struct Point {
    const char* what;
    Ease f;
    double t, expected;
  };
  // With rate 2, in squares t and out takes its square root. The inOut form halves a squared 2t,
  // so 0.25 gives 0.125, and mirrors that for the second half, so 0.75 gives 0.875. expoOut at 0.1
  // is 1 - 2^-1 = 0.5.
  const Point points[] = {
      {"in(2)", ease::in(2), 0.5, 0.25},
      {"out(2)", ease::out(2), 0.25, 0.5},
      {"inOut(2) first half", ease::inOut(2), 0.25, 0.125},
      {"inOut(2) second half", ease::inOut(2), 0.75, 0.875},
      {"sineOut", ease::sineOut(), 0.5, std::sin(M_PI / 4)},
      {"sineInOut", ease::sineInOut(), 0.5, 0.5},
      {"expoOut", ease::expoOut(), 0.1, 0.5},
      {"expoInOut", ease::expoInOut(), 0.5, 0.5},
      {"backOut overshoots", ease::backOut(), 0.6, 0.16 * (2.70158 * -0.4 + 1.70158) + 1},
  };
  for (const auto& p : points) {
    SCOPED_TRACE(p.what);
    EXPECT_NEAR(p.f(p.t), p.expected, 1e-9);
  }
  // The backOut formula from the last point gives 0.09 * 0.891 + 1 here, about 1.08.
  EXPECT_GT(ease::backOut()(0.7), 1.0);
}
