#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/testkit/Harness.h"
#include "ui/SpiralIn.h"
#include "ui/SpiralOut.h"

using engine::Vec2;

namespace {

// Runs the action on a node standing at `from` and answers where it stands
// after each of the given times (1/60 s steps, so 30 frames make 0.5 s).
std::vector<Vec2> path(const std::function<engine::TimedAction*()>& action, Vec2 from, std::vector<int> frames) {
  engine::Harness h;
  auto* scene = engine::Scene::create();
  h.run(scene);
  auto* node = engine::Node::create();
  node->setPosition(from);
  scene->add(node);
  node->run(action());
  std::vector<Vec2> out;
  int done = 0;
  for (int f : frames) {
    h.step(f - done);
    done = f;
    out.push_back(node->position());
  }
  return out;
}

void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

}  // namespace

TEST(Spiral, InCirclesCounterClockwiseIntoTheCentre) {
  const Vec2 centre{200, 300};
  // The first frame has dt 0, so frame n + 1 stands at n / 60 s.
  auto at = path([&] { return SpiralIn::create(1, centre, 360); }, centre + Vec2(100, 0), {16, 31, 46, 61});
  expectNear(at[0], centre + Vec2(0, 75));    // a quarter turn up: counter-clockwise
  expectNear(at[1], centre + Vec2(-50, 0));   // half way: the left side, half the radius
  expectNear(at[2], centre + Vec2(0, -25));
  expectNear(at[3], centre);
}

TEST(Spiral, InFromTheCentreStaysThere) {
  const Vec2 centre{10, 20};
  for (Vec2 p : path([&] { return SpiralIn::create(0.5, centre, 720); }, centre, {5, 20, 40})) expectNear(p, centre);
}

TEST(Spiral, OutMovesFromTheStartAlongTheTurn) {
  const Vec2 centre{0, 0}, start{100, 0};
  // start - (cos a, sin a) * t * radius with a = t * turn
  auto at = path([&] { return SpiralOut::create(1, centre, 180); }, start, {31, 61});
  expectNear(at[0], start - Vec2(std::cos(1.5707963f), std::sin(1.5707963f)) * 50);
  expectNear(at[1], start - Vec2(-1, 0) * 100);
}

TEST(Spiral, ClonesKeepTheirKindAndTurn) {
  const Vec2 centre{0, 0};
  bool kept = false;
  auto at = path(
      [&] {
        auto* copy = SpiralOut::create(1, centre, 180)->clone();
        kept = dynamic_cast<SpiralOut*>(copy) != nullptr;
        return copy;
      },
      {100, 0}, {61});
  EXPECT_TRUE(kept);
  expectNear(at[0], {200, 0});
}
