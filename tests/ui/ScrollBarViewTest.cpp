/*
 * Checks the size, place and fading of ScrollBarView against an engine Scroller. The fixture
 * writes the two bar pictures and runs a scene, and its helper puts a scroller at (100, 200), from
 * which the expected positions follow. After an offset or content size is changed, the tests call
 * refresh() before reading the bar again.
 */
#include "ui/ScrollBarView.h"

#include <gtest/gtest.h>

#include "UiAssets.h"
#include "engine/nodes/Scene.h"
#include "ui/ExtendScale9Sprite.h"

using engine::Size2;
using engine::Vec2;

namespace {

class ScrollBarViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.writeFile("scrollbar_vertical.png", assets::png(10, 20, {220, 220, 255, 255}));
    h.writeFile("scrollbar_horizontal.png", assets::png(20, 10, {220, 220, 255, 255}));
    uiassets::useOwnFilesOnly(h);
    scene = engine::Scene::create();
    h.run(scene);
  }
  // The scroller joins the scene before a bar is made for it, because the bar is added to the
  // scroller's parent and not to the scroller itself.
  engine::Scroller* scroller(Size2 view, Size2 content) {
    engine::Node* container = engine::Node::create();
    container->setContentSize(content);
    engine::Scroller* s = engine::Scroller::create(view, container);
    s->setPosition(100, 200);
    scene->add(s);
    return s;
  }

  engine::Harness h;
  engine::Scene* scene = nullptr;
};

}  // namespace

TEST_F(ScrollBarViewTest, TheBarShowsTheVisibleShareAndFollowsTheOffset) {
  engine::Scroller* s = scroller({300, 400}, {300, 1000});
  s->scrollToTop();
  ScrollBarView* bar = ScrollBarView::create(s, ScrollBarView::BAR_VERTICAL_INSIDE);
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->parent(), scene);
  EXPECT_EQ(bar->z(), 1000);
  EXPECT_EQ(bar->tag(), 1000);
  EXPECT_EQ(bar->position(), Vec2(390, 200));
  // Length is view * view / content: 400 * 400 / 1000 = 160. The y position is -offset * view /
  // content, so the top offset of 400 - 1000 = -600 gives 240 and -300 gives 120.
  EXPECT_EQ(bar->bar()->contentSize(), Size2(10, 160));
  EXPECT_EQ(bar->bar()->position().y, 240);  // the top shown: the bar's top at the view's top
  s->setOffset({0, 0});
  bar->refresh();
  EXPECT_EQ(bar->bar()->position().y, 0);
  s->setOffset({0, -300});
  bar->refresh();
  EXPECT_EQ(bar->bar()->position().y, 120);

  s->container()->setContentSize({300, 30000});  // about 5: too short, the size stays
  bar->refresh();
  EXPECT_EQ(bar->bar()->contentSize(), Size2(10, 160));
  EXPECT_TRUE(bar->isVisible());
  // Content no taller than the view leaves nothing to scroll, so the bar hides.
  s->container()->setContentSize({300, 400});
  bar->refresh();
  EXPECT_FALSE(bar->isVisible());
}

TEST_F(ScrollBarViewTest, ItShrinksAwayHalfASecondAfterTheLastRefresh) {
  engine::Scroller* s = scroller({300, 400}, {300, 1000});
  ScrollBarView* bar = ScrollBarView::create(s, ScrollBarView::BAR_VERTICAL_OUTSIDE);
  EXPECT_EQ(bar->position(), Vec2(400, 200));
  // The first frame has dt 0, so 19 frames make 18 / 60 s.
  h.step(19);  // 0.3 s
  bar->refresh();
  h.step(29);  // 0.48 s after the refresh: 0.78 s after the creation
  // Still full size 0.78 s after the creation, which shows that refresh() restarted the wait.
  EXPECT_EQ(bar->bar()->scaleX(), 1);
  h.step(10);
  // Now 39 frames, or 0.65 s, after the refresh. A vertical bar shrinks in width only and keeps
  // its length.
  EXPECT_EQ(bar->bar()->scaleX(), 0);
  EXPECT_EQ(bar->bar()->scaleY(), 1);
  bar->refresh();  // grows back at once
  h.step(5);
  EXPECT_EQ(bar->bar()->scaleX(), 1);
}

TEST_F(ScrollBarViewTest, HorizontalBarsLieAboveOrBelowTheView) {
  engine::Scroller* s = scroller({400, 300}, {1000, 300});
  s->setDirection(engine::Scroller::Direction::Horizontal);
  ScrollBarView* inside = ScrollBarView::create(s, ScrollBarView::BAR_HORIZONTAL_INSIDE);
  ScrollBarView* outside = ScrollBarView::create(s, ScrollBarView::BAR_HORIZONTAL_OUTSIDE);
  // The view's bottom edge is at y 200, and the two kinds lie six units to either side of it.
  EXPECT_EQ(inside->position(), Vec2(100, 206));
  EXPECT_EQ(outside->position(), Vec2(100, 194));
  EXPECT_EQ(inside->bar()->contentSize(), Size2(160, 10));
  h.step(40);
  EXPECT_EQ(inside->bar()->scaleY(), 0);
  // This scroller has no parent and was given no container, and create() answers null instead of a
  // bar.
  EXPECT_EQ(ScrollBarView::create(engine::Scroller::create({10, 10}), ScrollBarView::BAR_VERTICAL_INSIDE), nullptr);
}
