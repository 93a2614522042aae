/*
 * Flies particle emitters along straight and curved paths, and lends them out from a pool. A run
 * needs Setting() first, which fixes duration, path and mode and leaves the emitter stopped; then
 * a sequence restarts it and plays its move action, as launch() does. At the death of its last
 * particle the emitter leaves its parent and then reports its finish, which is also how a lent one
 * gets back to its pool. Reference counts show who still holds an emitter: the pool keeps its own
 * reference even while one is lent.
 */
#include "ui/MoveParticle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "UiAssets.h"
#include "engine/act/Act.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "ui/MoveParticlePool.h"
#include "ui/ParticleReset.h"
#include "ui/ParticleStop.h"

using engine::Vec2;

namespace {

class MoveParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uiassets::writeSpark(h);
    uiassets::useOwnFilesOnly(h);
    scene = engine::Scene::create();
    h.run(scene);
  }
  // Starts the run the way the duel does: restart, then fly.
  void launch(MoveParticle* e) {
    scene->add(e);
    // The sequence runs on the scene, so the reset is tied to the emitter with onNode(); a reset
    // that runs on a node which is no emitter does nothing.
    engine::TimedAction* steps[] = {engine::act::onNode(e, ParticleReset::create()), e->GetMoveAction()};
    std::vector<engine::TimedAction*> seq{steps[0]};
    // GetMoveAction() is null for MOVE_NONE, and the sequence then holds the restart alone.
    if (steps[1]) seq.push_back(steps[1]);
    scene->run(engine::act::sequence(seq));
  }

  engine::Harness h;
  engine::Scene* scene = nullptr;
};

void expectNear(Vec2 a, Vec2 b, float tolerance = 0.05f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
}

}  // namespace

TEST_F(MoveParticleTest, StraightRunsSplitTheDurationOverTheirLegs) {
  MoveParticle* e = MoveParticle::create("spark.plist");
  ASSERT_TRUE(e);
  // Two points between start and end make three legs of 0.6 / 3 = 0.2 s each. The time is shared
  // out by count and not by length: the first leg is about 141 long, the last 100.
  e->Setting(0.6f, {0, 0}, {300, 0}, {{100, 100}, {200, 0}}, MoveParticle::MOVE_STRAIGHT, false, 0);
  EXPECT_FALSE(e->emitting());
  EXPECT_TRUE(e->removeWhenDone());
  EXPECT_NEAR(e->GetMoveAction()->duration(), 0.6, 1e-6);
  // The first leg climbs at 45 degrees, and 45 - 180 = -135.
  EXPECT_NEAR(e->angle(), -135, 1e-3);  // back along the first leg
  launch(e);
  // One frame gets the sequence going; from there 12 frames make up a leg. Without it the
  // positions below would be a frame short.
  h.step(1);
  std::vector<Vec2> at;
  for (int leg = 0; leg < 3; ++leg) {
    h.step(12);  // 0.2 s
    at.push_back(e->position());
  }
  expectNear(at[0], {100, 100});
  expectNear(at[1], {200, 0});
  expectNear(at[2], {300, 0});
  // 180 and -180 are the same direction, so the sign is dropped.
  EXPECT_NEAR(std::abs(e->angle()), 180, 1e-2);  // streaming out behind the last leg
}

TEST_F(MoveParticleTest, CurvesBendByHalfARadianPerUnitToTheLeft) {
  const Vec2 start{0, 0}, end{400, 0};
  auto midpoint = [&](float curve) {
    MoveParticle* e = MoveParticle::create("spark.plist");
    e->Setting(1, start, end, {}, MoveParticle::MOVE_CURVE, false, curve);
    EXPECT_NEAR(e->GetMoveAction()->duration(), 1, 1e-6);  // one leg, the whole run
    launch(e);
    // One frame to start and 30 to fly, half of the run of one second.
    h.step(31);
    return e->position();
  };
  // curve 0: the second control point on the leg at 70.7 %, so the path stays on it
  const Vec2 straight = midpoint(0);
  EXPECT_NEAR(straight.y, 0, 1e-3);
  // A cubic curve at t = 0.5: the second control point weighs 3 x 0.25 x 0.5 = 0.375 and the end
  // 0.125. The first control point adds nothing, as it lies on the start. That gives 400 x (0.375
  // x 0.707 + 0.125), about 156.
  EXPECT_NEAR(straight.x, 400 * (3 * 0.25f * 0.5f * 0.707f + 0.125f), 0.5f);
  EXPECT_GT(midpoint(1).y, 10);   // left of travel along +x is up
  EXPECT_LT(midpoint(-1).y, -10);
}

TEST_F(MoveParticleTest, SwellsInTheMiddleOfTheRunAndNeverBelowTen) {
  EXPECT_NEAR(MoveParticle::swellFactor(0, 0.8f), 0.875f, 1e-5);
  EXPECT_NEAR(MoveParticle::swellFactor(0.5f, 0.8f), 3.375f, 1e-5);  // g = 62.5 % of the run
  EXPECT_NEAR(MoveParticle::swellFactor(0.8f, 0.8f), 1.875f, 1e-5);
  // A run of no length has no middle to swell in; the factor must be 1, where dividing by the
  // length would give no usable number.
  EXPECT_EQ(MoveParticle::swellFactor(0.3f, 0), 1);
  MoveParticle* e = MoveParticle::create("spark.plist");
  e->Setting(0.5f, {100, 100}, {100, 100}, {}, MoveParticle::MOVE_NONE, true, 0);
  EXPECT_EQ(e->GetMoveAction(), nullptr);
  launch(e);
  // Gathers the result over 20 frames and the particles alive in them, so a failure is reported
  // once and not once per particle.
  bool sized = true;
  for (int i = 0; i < 20; ++i) {
    h.step();
    for (auto& p : e->particles()) sized = sized && p.size >= MoveParticle::kMinimumSize;
  }
  EXPECT_TRUE(sized);
}

TEST_F(MoveParticleTest, LeavesItsParentAtTheLastDeathThenCallsItsFinish) {
  MoveParticle* e = MoveParticle::create("spark.plist");
  e->Setting(0.3f, {50, 50}, {250, 50}, {}, MoveParticle::MOVE_STRAIGHT, false, 0);
  // Starts as the scene, so a null at the end can only have been written by the callback. That
  // proves the order: off the parent first, then the finish function.
  engine::Node* parentAtFinish = scene;
  int finished = 0;
  e->setFinishFunction([&](MoveParticle* self) {
    ++finished;
    parentAtFinish = self->parent();
  });
  // added stopped, before its restart: nothing removes it early
  scene->add(e);
  h.step(30);
  EXPECT_EQ(e->parent(), scene);
  launch(e);
  ASSERT_TRUE(h.advanceUntil([&] { return finished > 0; }, 120));
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(parentAtFinish, nullptr);
}

TEST_F(MoveParticleTest, APoolLendsAndTakesBackItsEmitters) {
  engine::RcPtr<MoveParticlePool> pool(MoveParticlePool::create("spark.plist", 2, 3.5f));
  EXPECT_EQ(pool->size(), 2u);
  MoveParticle* a = pool->pop();
  MoveParticle* b = pool->pop();
  ASSERT_TRUE(a && b);
  // An empty pool returns null and makes no further emitter, so a caller has to expect that.
  EXPECT_EQ(pool->pop(), nullptr);
  a->Setting(0.2f, {0, 0}, {100, 0}, {}, MoveParticle::MOVE_STRAIGHT, false, 0);
  launch(a);
  // Nobody calls push() here: the emitter goes back by itself when its run is over.
  ASSERT_TRUE(h.advanceUntil([&] { return pool->size() == 1; }, 120));
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_FALSE(a->emitting());
  h.step(2);
  EXPECT_EQ(a->refCount(), 1);  // the pool's alone
  MoveParticle* again = pool->pop();
  EXPECT_EQ(again, a);
  EXPECT_TRUE(again->emitting());  // restarted on the way out
  EXPECT_EQ(again->refCount(), 1);  // lent, still the pool's
  // An emitter that was popped but not run does not come back by itself and is returned by hand.
  pool->push(again);
  pool->push(b);
  EXPECT_EQ(pool->size(), 2u);
}

TEST_F(MoveParticleTest, AnEmitterPoppedAndNeverRunGoesWithItsPool) {
  engine::RcPtr<MoveParticle> watch;
  {
    engine::RcPtr<MoveParticlePool> pool(MoveParticlePool::create("spark.plist", 1));
    // The pool is destroyed at the end of this block while its emitter is still lent; `watch` is
    // what keeps the emitter alive for the check.
    watch = pool->pop();
    ASSERT_TRUE(watch);
  }
  h.step();
  EXPECT_EQ(watch->refCount(), 1);  // ours alone: no lent reference is left to leak
}

TEST_F(MoveParticleTest, AnEmitterOutlivingItsPoolFinishesWithoutIt) {
  engine::RcPtr<MoveParticle> watch;
  {
    engine::RcPtr<MoveParticlePool> pool(MoveParticlePool::create("spark.plist", 1));
    watch = pool->pop();
    watch->Setting(0.2f, {0, 0}, {100, 0}, {}, MoveParticle::MOVE_STRAIGHT, false, 0);
    // From here the scene holds the emitter too, so it flies on after the pool's end, and its
    // finish has to cope with the missing pool.
    launch(watch.get());
  }
  h.step();  // the pool is gone while its emitter flies
  ASSERT_TRUE(h.advanceUntil([&] { return !watch->parent(); }, 120));
  h.step(2);
  EXPECT_EQ(watch->refCount(), 1);  // nothing else holds it
}

TEST_F(MoveParticleTest, APoolKeepsItsSizeOverADuelLeftMidEffect) {
  engine::RcPtr<MoveParticlePool> pool(MoveParticlePool::create("spark.plist", 2));
  engine::Layer* effects = engine::Layer::create();
  scene->add(effects);
  MoveParticle* lent[] = {pool->pop(), pool->pop()};
  for (MoveParticle* e : lent) {
    ASSERT_TRUE(e);
    e->Setting(2.0f, {0, 0}, {300, 0}, {}, MoveParticle::MOVE_STRAIGHT, false, 0);
    effects->add(e);
    // Runs on the emitter itself, unlike launch(), so the action belongs to the node that is taken
    // down with the scene.
    e->run(engine::act::sequence({engine::act::onNode(e, ParticleReset::create()), e->GetMoveAction()}));
  }
  h.step(10);  // mid-flight
  // Replaces the running scene long before the 2 s are over. The fixture's `scene` still points at
  // the old one, so the rest of this test does not use it.
  h.run(engine::Scene::create());  // the duel is left
  h.step(2);
  EXPECT_EQ(pool->size(), 2u);
  for (MoveParticle* e : lent) EXPECT_EQ(e->refCount(), 1);  // the pool's alone
  MoveParticle* again = pool->pop();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->parent(), nullptr);
  // An emitter cut off in mid-flight must come out again without a parent and without particles
  // from the interrupted run.
  EXPECT_EQ(again->liveCount(), 0);
  pool->push(again);
}

TEST_F(MoveParticleTest, ParticleActionsStopAndRestartInTheTickTheyAreReached) {
  MoveParticle* e = MoveParticle::create("spark.plist");
  e->Setting(-1, {0, 0}, {0, 0}, {}, MoveParticle::MOVE_NONE, false, 0);
  EXPECT_EQ(e->duration(), 0);  // a negative duration counts as 0
  // Longer than the test runs, so what ends the emission below is ParticleStop and not the clock.
  e->setDuration(5);
  scene->add(e);
  h.step();
  // The call stands directly behind the reset in one sequence and checks that the restart has
  // taken effect by then, not a frame later.
  scene->run(engine::act::sequence({engine::act::onNode(e, ParticleReset::create()),
                                    engine::act::call([&] { EXPECT_TRUE(e->emitting()); })}));
  h.step();
  EXPECT_TRUE(e->emitting());
  auto* stopper = ParticleStop::create()->clone();
  // A clone has to keep its own type; cloned as a plain action it would stop nothing.
  ASSERT_NE(dynamic_cast<ParticleStop*>(stopper), nullptr);
  e->run(stopper);
  h.step();
  EXPECT_FALSE(e->emitting());
  scene->run(ParticleReset::create());  // not an emitter: ignored
  h.step();
}
