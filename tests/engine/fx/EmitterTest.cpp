// Particle emitters: emission and duration, death-based removal, reset, the
// hooks of a game's own step, position types and drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FxSearchPath.h"
#include "engine/act/Act.h"
#include "engine/base/Make.h"
#include "engine/fx/Emitter.h"
#include "engine/gfx/DrawList.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/stage/Stage.h"
#include "engine/testkit/Harness.h"

using namespace engine;

namespace {

// Ten particles a second, each living exactly half a second, straight up.
EmitterDef steady(float duration = -1) {
  EmitterDef def;
  def.capacity = 20;
  def.life = {0.5f, 0};
  def.rate = 10;
  def.duration = duration;
  def.speed = {60, 0};
  return def;
}

struct Board {
  Harness h;
  Scene* scene = Scene::create();
  Layer* layer = Layer::create();
  Board() {
    scene->add(layer);
    h.run(scene);
    h.step(1);  // the first frame's dt is 0
  }
  Emitter* add(Emitter* e) {
    layer->add(e);
    return e;
  }
  // Holds the emitter, so that it can be asked after its removal.
  bool stepUntilGone(Emitter* e, int frames) {
    RcPtr<Emitter> keep(e);
    return h.advanceUntil([e] { return e->parent() == nullptr; }, frames);
  }
};

}  // namespace

TEST(Emitter, CreateAnswersNullForWhatCannotBeLoaded) {
  Harness h;
  FxSearchPath paths;
  EXPECT_EQ(Emitter::create("sparks/none.plist"), nullptr);
  EXPECT_EQ(Emitter::create("demo_rig/demo_rig.ExportJson"), nullptr);
  Emitter* e = Emitter::create("sparks/spark.plist");
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->emitting());
  ASSERT_NE(e->frame(), nullptr);  // the picture beside the file
  EXPECT_EQ(e->frame()->rect().w, 8);
}

TEST(Emitter, DurationsEndTheEmission) {
  struct Case {
    float duration;
    int framesEmitting;  // steps of 1/60 s during which it still emits
  } kCases[] = {{0, 1}, {0.5f, 30}, {1, 60}, {-1, 600}};
  for (const Case& c : kCases) {
    Board b;
    EmitterDef def = steady(c.duration);
    def.rate = 120;  // at least one particle per step
    Emitter* e = b.add(Emitter::create(def));
    int frames = 0;
    do {
      b.h.step(1);
      ++frames;
    } while (e->emitting() && frames < 600);
    EXPECT_EQ(frames, c.framesEmitting) << c.duration;
    EXPECT_GT(e->liveCount(), 0) << c.duration;
  }
}

TEST(Emitter, AStoppedEmitterAddedBeforeItsResetSurvives) {
  Board b;
  Emitter* e = Emitter::create(steady(0.3f));
  e->setRemoveWhenDone(true);
  e->stop();
  b.add(e);
  // The layer holds it for seconds before the delayed reset; nothing has died.
  b.layer->run(act::sequence({act::delay(2), act::onNode(e, act::call([e] { e->reset(); }))}));
  b.h.step(110);
  EXPECT_EQ(e->parent(), b.layer);
  EXPECT_EQ(e->liveCount(), 0);
  b.h.step(20);
  EXPECT_TRUE(e->emitting());
  EXPECT_GT(e->liveCount(), 0);
  // It stops after 0.3 s, its last particle dies 0.5 s later, and it leaves.
  EXPECT_TRUE(b.stepUntilGone(e, 60));
}

TEST(Emitter, RemovalIsDecidedAtTheLastDeathOnly) {
  Board b;
  Emitter* kept = b.add(Emitter::create(steady(0.2f)));  // removal off
  RcPtr<Emitter> removed(b.add(Emitter::create(steady(0.2f))));
  removed->setRemoveWhenDone(true);
  b.h.step(90);
  EXPECT_EQ(kept->liveCount(), 0);
  EXPECT_EQ(kept->parent(), b.layer);
  EXPECT_EQ(removed->parent(), nullptr);
  // Turning removal on after the last death changes nothing until a new death.
  kept->setRemoveWhenDone(true);
  b.h.step(30);
  EXPECT_EQ(kept->parent(), b.layer);
}

TEST(Emitter, ResetClearsLiveParticlesWithoutAFinish) {
  Board b;
  Emitter* e = b.add(Emitter::create(steady()));
  e->setRemoveWhenDone(true);
  b.h.step(20);
  ASSERT_GT(e->liveCount(), 0);
  e->stop();
  e->reset();
  EXPECT_EQ(e->liveCount(), 0);
  EXPECT_EQ(e->elapsed(), 0);
  EXPECT_TRUE(e->emitting());
  b.h.step(5);
  EXPECT_EQ(e->parent(), b.layer);
}

namespace {

// The moving particle's pattern: hooks in the standard step, and a finish
// function called after the emitter has left its parent.
class Tracer : public Emitter {
 public:
  explicit Tracer(EmitterDef def) : Emitter(std::move(def)) {}
  std::vector<std::string> log;
  std::function<void(Tracer*)> finished;

 protected:
  void onEmitted(Particle& p) override {
    p.rotation = 45;
    p.sizeDelta *= 2;
    log.push_back("emitted");
  }
  void beforeStep(float) override { setAngle(angle() + 1); }
  void onFinished() override {
    const bool stepping = Stage::instance().ticker().isEveryFrame(this);
    log.push_back(stepping ? "still stepping" : "step stopped");
    Emitter::onFinished();
    log.push_back(parent() ? "still attached" : "removed");
    if (finished) finished(this);
  }
};

}  // namespace

TEST(Emitter, FinishStopsTheStepRemovesThenCallsTheFinishFunction) {
  Board b;
  EmitterDef def = steady(0.05f);
  def.rate = 120;
  def.endSize = {0, 0};
  auto* e = make<Tracer>(def);
  e->setRemoveWhenDone(true);
  e->setMinimumSize(10);
  RcPtr<Tracer> pool;  // what a pool does: takes it back
  e->finished = [&pool](Tracer* t) {
    t->log.push_back(t->refCount() > 0 ? "alive" : "dead");
    pool = t;
  };
  b.add(e);
  b.h.step(3);
  ASSERT_GT(e->liveCount(), 0);
  EXPECT_FLOAT_EQ(e->particles()[0].rotation, 45);
  EXPECT_GT(e->angle(), 90);
  b.h.step(20);
  EXPECT_GE(e->particles()[0].size, 10);  // shrinking to 0 stops at the floor
  ASSERT_TRUE(b.stepUntilGone(e, 60));
  const std::vector<std::string> tail(e->log.end() - 3, e->log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"step stopped", "removed", "alive"}));
}

TEST(Emitter, PositionTypesDecideWhatLiveParticlesFollow) {
  struct Case {
    PositionType type;
    bool followsEmitter, followsParent;
  } kCases[] = {{PositionType::Free, false, false},
                {PositionType::Relative, false, true},
                {PositionType::Grouped, true, true}};
  for (const Case& c : kCases) {
    Board b;
    EmitterDef def = steady();
    def.speed = {0, 0};
    def.rate = 60;
    def.positionType = c.type;
    Emitter* e = b.add(Emitter::create(def));
    e->setPosition(100, 100);
    b.h.step(3);
    ASSERT_GT(e->liveCount(), 0);
    auto centre = [&b] {
      const DrawCommand& cmd = b.h.lastDrawList().commands().front();
      return Vec2{(cmd.corners[0].x + cmd.corners[2].x) / 2, (cmd.corners[0].y + cmd.corners[2].y) / 2};
    };
    EXPECT_NEAR(centre().x, 100, 1e-3);
    e->setPosition(150, 100);
    b.h.step(1);
    EXPECT_NEAR(centre().x, c.followsEmitter ? 150 : 100, 1e-3) << int(c.type);
    b.layer->setPosition(0, 40);
    b.h.step(1);
    EXPECT_NEAR(centre().y, c.followsParent ? 140 : 100, 1e-3) << int(c.type);
  }
}

TEST(Emitter, DrawsOneQuadPerParticleInItsLook) {
  Board b;
  FxSearchPath paths;
  Emitter* e = b.add(Emitter::create("sparks/spark.plist"));
  ASSERT_NE(e, nullptr);
  e->setGlobalZ(7);
  e->setOpacity(128);
  b.h.step(10);
  std::vector<const DrawCommand*> own;
  for (const DrawCommand& c : b.h.lastDrawList().commands())
    if (c.node == e) own.push_back(&c);
  ASSERT_EQ(int(own.size()), e->liveCount());
  ASSERT_FALSE(own.empty());
  const DrawCommand& first = *own.front();
  EXPECT_EQ(first.blend, BlendMode::Additive);
  EXPECT_EQ(first.texture.get(), e->frame()->texture());
  EXPECT_EQ(first.globalZ, 7);
  EXPECT_LE(first.colour.a, 128);
  // A square of the particle's size (no rotation in the file).
  const Particle& p = e->particles().front();
  EXPECT_NEAR(first.corners[2].x - first.corners[0].x, p.size, 1e-3);
  EXPECT_NEAR(first.corners[2].y - first.corners[0].y, p.size, 1e-3);
}
