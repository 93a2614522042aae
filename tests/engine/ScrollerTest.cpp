// The scroll view: its offset convention (and the scroll bar's numbers that
// rest on it), notifications, dragging, touch claims and clipping.
#include <gtest/gtest.h>

#include "engine/input/InputHub.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Scroller.h"
#include "engine/nodes/Sprite.h"
#include "engine/stage/Stage.h"
#include "engine/testkit/Harness.h"

using namespace engine;

namespace {

class Counting : public ScrollerDelegate {
 public:
  void onScrolled(Scroller& s) override {
    ++scrolled;
    last = s.offset();
  }
  void onZoomed(Scroller&) override { ++zoomed; }
  int scrolled = 0;
  int zoomed = 0;
  Vec2 last;
};

Layer* contentOf(float height) {
  Layer* content = Layer::create();
  content->setContentSize({300, height});
  return content;
}

// A 300 x 400 view at (100, 200) on a scene.
struct ScrollBox {
  Harness h;
  Scene* scene = Scene::create();
  Layer* holder = Layer::create();
  Scroller* scroller;
  Counting delegate;
  explicit ScrollBox(float contentHeight) : scroller(Scroller::create({300, 400}, contentOf(contentHeight))) {
    scroller->setPosition(100, 200);
    scroller->setDelegate(&delegate);
    holder->add(scroller);
    scene->add(holder);
    h.run(scene);
    h.step(1);
  }
  void drag(Vec2 from, Vec2 to, int steps = 4) {
    h.touchBegin(0, from);
    h.step(1);
    for (int i = 1; i <= steps; ++i) {
      h.touchMove(0, from + (to - from) * (float(i) / steps));
      h.step(1);
    }
    h.touchEnd(0, to);
    h.step(1);
  }
};

}  // namespace

TEST(Scroller, OffsetRunsFromViewMinusContentToZero) {
  const struct Case {
    float content;
    float min, max;
  } kCases[] = {{1000, -600, 0}, {400, 0, 0}, {300, 100, 100}};
  for (const Case& c : kCases) {
    ScrollBox v(c.content);
    Scroller* s = v.scroller;
    EXPECT_FLOAT_EQ(s->minOffset().y, c.min) << c.content;
    EXPECT_FLOAT_EQ(s->maxOffset().y, c.max) << c.content;
    s->scrollToTop();
    EXPECT_FLOAT_EQ(s->offset().y, c.min);
    // The content's top edge meets the view's top edge.
    EXPECT_FLOAT_EQ(s->container()->toWorld({0, c.content}).y, 600);
    s->setOffset({0, 5000});
    EXPECT_FLOAT_EQ(s->offset().y, c.max);
    s->setOffset({0, -5000});
    EXPECT_FLOAT_EQ(s->offset().y, c.min);
  }
}

TEST(Scroller, TheScrollBarNumbersFollowFromTheOffset) {
  // The toolkit's bar: length = view / content x view, position
  // p = (-offset - view) / content x view + length.
  ScrollBox v(1000);
  Scroller* s = v.scroller;
  const float view = s->viewSize().h, content = s->containerSize().h;
  const float length = view / content * view;
  EXPECT_FLOAT_EQ(length, 160);
  auto barAt = [&] { return (-s->offset().y - view) / content * view + length; };
  s->scrollToTop();
  EXPECT_FLOAT_EQ(barAt(), view - length);  // the content's start shown: the bar at the far end
  s->setOffset({0, -300});
  EXPECT_FLOAT_EQ(barAt(), 120);
  s->setOffset({0, 0});
  EXPECT_FLOAT_EQ(barAt(), 0);
}

TEST(Scroller, EveryChangeIsReportedAndNothingZooms) {
  ScrollBox v(1000);
  v.scroller->scrollToTop();
  v.scroller->setOffset({0, -100});
  EXPECT_EQ(v.delegate.scrolled, 2);
  EXPECT_FLOAT_EQ(v.delegate.last.y, -100);
  v.drag({250, 300}, {250, 380}, 4);
  EXPECT_EQ(v.delegate.scrolled, 6);
  EXPECT_FLOAT_EQ(v.delegate.last.y, -20);
  EXPECT_EQ(v.delegate.zoomed, 0);
}

TEST(Scroller, DraggingIsClampedAndFollowsTheFinger) {
  ScrollBox v(1000);
  Scroller* s = v.scroller;
  s->scrollToTop();
  v.h.touchBegin(0, {250, 300});
  v.h.step(1);
  v.h.touchMove(0, {260, 450});  // x is not scrolled
  v.h.step(1);
  EXPECT_TRUE(s->isDragging());
  EXPECT_FLOAT_EQ(s->offset().x, 0);
  EXPECT_FLOAT_EQ(s->offset().y, -450);
  v.h.touchMove(0, {260, 2000});
  v.h.step(1);
  EXPECT_FLOAT_EQ(s->offset().y, 0);
  v.h.touchEnd(0, {260, 2000});
  v.h.step(1);
  EXPECT_FALSE(s->isDragging());
  v.h.step(10);  // no inertia
  EXPECT_FLOAT_EQ(s->offset().y, 0);
}

TEST(Scroller, ClaimsTouchesInsideTheVisibleViewWithoutSwallowing) {
  ScrollBox v(1000);
  Scroller* s = v.scroller;
  s->scrollToTop();
  int secondSaw = 0;
  auto* second = TouchListener::create();
  second->onBegan = [&secondSaw](const Touch&) {
    ++secondSaw;
    return true;
  };
  v.h.stage().input().addTouchListener(second, s);

  v.drag({50, 300}, {50, 400});  // begins outside the view
  EXPECT_FLOAT_EQ(s->offset().y, -600);
  v.drag({250, 300}, {250, 400});
  EXPECT_FLOAT_EQ(s->offset().y, -500);
  EXPECT_EQ(secondSaw, 2);  // the scroller's claim did not end the walk

  v.holder->setVisible(false);  // a hidden ancestor: refused
  v.drag({250, 300}, {250, 400});
  EXPECT_FLOAT_EQ(s->offset().y, -500);
}

TEST(Scroller, ClipsItsContentToTheView) {
  ScrollBox v(1000);
  Sprite* card = Sprite::create();
  card->setRegion({0, 0, 50, 50});
  v.scroller->container()->add(card);
  v.scroller->setScale(0.5f);  // the clip follows the transform
  v.h.step(1);
  const auto& cmds = v.h.lastDrawList().commands();
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_TRUE(cmds[0].clipped);
  EXPECT_FLOAT_EQ(cmds[0].scissor.w, 150);
  EXPECT_FLOAT_EQ(cmds[0].scissor.h, 200);
}
