/*
 * Works the paged, scrolling container with simulated touches and reads the result from page
 * positions, visibility, button pictures, sounds and a list of events in order. A touch that stays
 * near its start is a tap; one that moves further becomes a page swipe, a vertical scroll or a
 * pull on the side bar, and a lock keeps it from turning into something else until it ends. Slides
 * run over several frames, so the tests step 30 before they read the new page. Buttons belong to
 * pages, which must be added first.
 */
#include "ui/PageAndScrollLayer.h"

#include <gtest/gtest.h>

#include "UiAssets.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/nodes/ClipNode.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

using engine::Vec2;

namespace {

const char* const kPageSound = "playEffect sound/ogg/se_014.ogg loop=0 pitch=1.0 pan=0.0 gain=1.0";
const char* const kDecide = "playEffect sound/ogg/se_009.ogg loop=0 pitch=1.0 pan=0.0 gain=1.0";

class PageAndScrollLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uiassets::writeContainerPictures(h);
    uiassets::useOwnFilesOnly(h);
    scene = engine::Scene::create();
    h.run(scene);
    box = PageAndScrollLayer::create();
    scene->add(box);
  }
  // The container holds the page; the plain pointer returned is for looking at it, and after
  // PageClear() it must not be used.
  engine::Layer* addPage(float height) {
    engine::Layer* page = engine::Layer::create();
    page->setContentSize({640, height});
    box->addPageLayer(page);
    return page;
  }
  // Begin, moves through the points, end; one frame each.
  void stroke(std::vector<Vec2> points, int id = 0) {
    // Needs at least one point. A single point gives a begin and an end on the same spot, which is
    // a tap.
    h.touchBegin(id, points.front());
    h.step();
    for (size_t i = 1; i < points.size(); ++i) {
      h.touchMove(id, points[i]);
      h.step();
    }
    h.touchEnd(id, points.back());
    h.step();
  }
  // A sprite without a texture gives an empty name, so a comparison fails instead of crashing.
  std::string imageOf(engine::Sprite* s) const { return s->texture() ? s->texture()->key() : ""; }

  engine::Harness h;
  engine::Scene* scene = nullptr;
  PageAndScrollLayer* box = nullptr;
  std::vector<std::string> events;
};

}  // namespace

TEST_F(PageAndScrollLayerTest, SwipesWrapAroundBothWays) {
  for (int i = 0; i < 3; ++i) addPage(960);
  // Choosing the page and bringing it into view are two steps; both are needed to start from the
  // last page.
  box->setPage(2);
  box->setCurrentPageVisivle();
  stroke({{400, 500}, {300, 500}});  // finger to the left: the next page, wrapping to 0
  // The slide starts while the finger is still moving, and the page coming in must already be
  // visible.
  EXPECT_TRUE(box->pageChanging());
  EXPECT_TRUE(box->page(0)->isVisible());
  h.step(30);
  EXPECT_FALSE(box->pageChanging());
  EXPECT_EQ(box->currentPage(), 0);
  EXPECT_EQ(box->page(0)->position(), Vec2(0, 0));
  // Pages stand 640 apart, counted from the current one: with page 0 current, page 2 is at 2 x 640
  // = 1280. After the swipe back to page 2, page 0 is at -1280.
  EXPECT_EQ(box->page(2)->position().x, 1280);
  EXPECT_FALSE(box->page(2)->isVisible());
  stroke({{300, 500}, {400, 510}});  // to the right: the previous page, wrapping to 2
  h.step(30);
  EXPECT_EQ(box->currentPage(), 2);
  EXPECT_EQ(box->page(0)->position().x, -1280);
  EXPECT_EQ(h.audio().count(kPageSound), 2u);
}

TEST_F(PageAndScrollLayerTest, OnePageDoesNotMoveButLocksTheTouch) {
  engine::Layer* page = addPage(960);
  box->addButton("btn.png", "btn_on.png", {100, 100}, [&] { events.push_back("button"); });
  box->setCallbackTapAction([&](const engine::Touch*) { events.push_back("tap"); });
  h.touchBegin(0, {150, 120});
  h.step();
  // 100 to the left is past the range of a tap. With one page there is nowhere to slide, but the
  // touch is locked all the same, so lifting the finger fires neither the button nor the tap
  // callback.
  h.touchMove(0, {50, 120});
  h.step();
  EXPECT_EQ(box->getTouchStop(), PageAndScrollLayer::LOCK_ALL);
  EXPECT_FALSE(box->pageChanging());
  h.touchEnd(0, {50, 120});
  h.step(30);
  EXPECT_EQ(page->position(), Vec2(0, 0));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(h.audio().count(kPageSound), 0u);
}

TEST_F(PageAndScrollLayerTest, ATapFiresTheButtonUnderItsStartThenTheTapCallback) {
  addPage(960);
  engine::Sprite* sprite = box->addButton("btn.png", "btn_on.png", {100, 100}, [&] { events.push_back("button"); });
  // Shares the spot of the first button; being hidden, it must take no part in the tap.
  box->addButton("btn.png", "btn_on.png", {100, 100}, [&] { events.push_back("hidden twin"); })->setVisible(false);
  box->setCallbackTapAction([&](const engine::Touch*) { events.push_back("tap"); });
  h.touchBegin(0, {150, 120});
  h.step();
  // The pressed picture shows from the touch's begin, not from its end.
  EXPECT_EQ(imageOf(sprite), "btn_on.png");
  h.touchMove(0, {190, 150});  // under 48 on both axes: still a tap
  h.step();
  h.touchEnd(0, {190, 150});
  h.step();
  // The order is fixed: the button's callback runs before the container's tap callback.
  EXPECT_EQ(events, (std::vector<std::string>{"button", "tap"}));
  EXPECT_EQ(imageOf(sprite), "btn.png");
  EXPECT_EQ(h.audio().count(kDecide), 1u);

  events.clear();
  // A tap with touch id 1, which the container ignores; the single "tap" expected below comes from
  // the next stroke.
  stroke({{150, 120}}, 1);  // only the first finger
  stroke({{500, 500}});     // off the button: the tap callback alone
  EXPECT_EQ(events, std::vector<std::string>{"tap"});
}

TEST_F(PageAndScrollLayerTest, AVerticalDragBlocksSwipesAndButtonsUntilTheFingerLifts) {
  addPage(1400);
  addPage(960);
  box->addButton(0, "btn.png", "btn_on.png", {100, 600}, [&] { events.push_back("button"); });
  box->setCallbackTapAction([&](const engine::Touch*) { events.push_back("tap"); });
  // The first move, 80 upwards, makes this a scroll. The 150 to the left that follows would change
  // the page in a fresh touch, but here it is locked out.
  stroke({{150, 620}, {150, 700}, {0, 700}, {0, 900}});
  h.step(30);
  EXPECT_EQ(box->currentPage(), 0);
  EXPECT_FALSE(box->pageChanging());
  EXPECT_TRUE(events.empty());
  // the next touch starts afresh
  stroke({{150, 400}, {30, 400}});
  h.step(30);
  EXPECT_EQ(box->currentPage(), 1);
}

TEST_F(PageAndScrollLayerTest, DragsAreClampedAndTheSideBarFollows) {
  box->setClippingRect(engine::Rect2(0, 0, 640, 700));
  engine::Layer* tall = addPage(1000);
  engine::Layer* shortPage = addPage(500);
  // Clip height less page height, 700 - 1000 = -300; at y 0 the page shows its bottom. Scrolling
  // stays between these two.
  EXPECT_EQ(tall->position().y, -300);  // the top shown
  engine::Sprite* bar = box->sideBar();
  EXPECT_TRUE(bar->isVisible());
  // The bar travels between 16 + 32 = 48 and 592 - 32 = 560, and it is highest while the top of
  // the page is shown.
  EXPECT_EQ(bar->position(), Vec2(580, 592 - 32));

  // The move that starts the drag does not scroll: 100 to 200 takes hold, 200 to 250 scrolls, and
  // -300 + 50 = -250.
  stroke({{300, 100}, {300, 200}, {300, 250}});  // up by 150: 100 of it after the first step
  EXPECT_EQ(tall->position().y, -250);
  // Asks for 700 more from -250 and is stopped at 0; the downward drag after it is stopped at -300
  // in the same way.
  stroke({{300, 100}, {300, 200}, {300, 900}});
  EXPECT_EQ(tall->position().y, 0);  // the bottom shown
  EXPECT_EQ(bar->position(), Vec2(580, 16 + 32));
  stroke({{300, 600}, {300, 500}, {300, 10}});
  EXPECT_EQ(tall->position().y, -300);

  box->setPage(1);
  box->setCurrentPageVisivle();
  EXPECT_FALSE(bar->isVisible());
  // A page lower than the clip hangs from its top edge, 700 - 500 = 200. It has nothing to scroll,
  // so it gets no bar and a drag leaves it in place.
  EXPECT_EQ(shortPage->position().y, 200);
  stroke({{300, 300}, {300, 400}, {300, 500}});
  EXPECT_EQ(shortPage->position().y, 200);
}

TEST_F(PageAndScrollLayerTest, TheSideBarDragsThePageTheOtherWay) {
  box->setClippingRect(engine::Rect2(0, 0, 640, 700));
  engine::Layer* tall = addPage(1400);
  const Vec2 bar = box->sideBar()->position();
  // the first step only takes hold; then down by 70 on the bar moves the page
  // up by 1400 / 700 x 70, towards its bottom
  stroke({{bar.x, bar.y}, {bar.x, bar.y - 60}, {bar.x, bar.y - 130}});
  // The page starts at 700 - 1400 = -700, its top shown.
  EXPECT_EQ(tall->position().y, -700 + 140);
}

TEST_F(PageAndScrollLayerTest, IconsShowTheCurrentPage) {
  addPage(960);
  EXPECT_FALSE(box->pageIcon(0)->isVisible());
  addPage(960);
  EXPECT_TRUE(box->pageIcon(0)->isVisible());
  EXPECT_TRUE(box->pageIcon(1)->isVisible());
  EXPECT_EQ(imageOf(box->pageIcon(0)), "unit_star_full.png");
  EXPECT_EQ(imageOf(box->pageIcon(1)), "unit_star_empty.png");
  // Icons are 32 apart around x 320. The numbers fit 320 - (n / 2) x 32 + 16, which is 304 for two
  // pages and again for three, since 3 / 2 is 1.
  EXPECT_EQ(box->pageIcon(0)->position(), Vec2(304, 28));
  EXPECT_EQ(box->pageIcon(1)->position(), Vec2(336, 28));
  addPage(960);
  EXPECT_EQ(box->pageIcon(0)->position(), Vec2(304, 28));  // integer halving: odd counts sit right
  EXPECT_EQ(box->pageIcon(2)->position(), Vec2(368, 28));
}

TEST_F(PageAndScrollLayerTest, AButtonMayClearItsOwnContainer) {
  addPage(960);
  // Clears the buttons while the container is still handling the tap that hit one of them. The
  // second button on the same spot and the tap callback would normally follow, and neither may run
  // after this.
  box->addButton("btn.png", "btn_on.png", {100, 100}, [&] {
    events.push_back("button");
    box->PageClear();
  });
  box->addButton("btn.png", "btn_on.png", {100, 100}, [&] { events.push_back("second"); });
  box->setCallbackTapAction([&](const engine::Touch*) { events.push_back("tap"); });
  stroke({{150, 120}});
  EXPECT_EQ(events, std::vector<std::string>{"button"});
  EXPECT_EQ(box->pageCount(), 0);
  EXPECT_EQ(box->getButtonSprite(0), nullptr);
  addPage(960);
  EXPECT_EQ(box->currentPage(), 0);
  stroke({{150, 120}});
  // Still one event after a tap on the refilled container: PageClear() dropped the tap callback
  // along with the buttons.
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(PageAndScrollLayerTest, ButtonsNeedTheirPage) {
  EXPECT_EQ(box->addButton("btn.png", "btn_on.png", {0, 0}, nullptr), nullptr);
  addPage(960);
  addPage(960);
  // With two pages the valid numbers are 0 and 1; one past the end is refused with null, not added
  // to the last page.
  EXPECT_EQ(box->addButton(2, "btn.png", "btn_on.png", {0, 0}, nullptr), nullptr);
  engine::Sprite* a = box->addButton(1, "btn.png", "btn_on.png", {0, 0}, nullptr);
  engine::Sprite* b = box->addButton(0, "btn.png", "btn_on.png", {0, 0}, nullptr);
  engine::Sprite* c = box->addButton(1, "btn.png", "btn_on.png", {200, 0}, nullptr);
  // One argument counts the buttons over all pages in the order they were added; with two, the
  // first is the page and the second the place on that page. So c is number 2 overall but (1, 1).
  EXPECT_EQ(box->getButtonSprite(1), b);
  EXPECT_EQ(box->getButtonSprite(1, 1), c);
  EXPECT_EQ(box->getButtonSprite(1, 0), a);
  EXPECT_EQ(box->getButtonSprite(0, 1), nullptr);
  EXPECT_EQ(box->getButtonSprite(3), nullptr);
  EXPECT_EQ(a->parent(), box->page(1));
}

TEST_F(PageAndScrollLayerTest, ACancelledTouchResetsTheWholeTouch) {
  addPage(1400);
  engine::Sprite* sprite = box->addButton("btn.png", "btn_on.png", {100, 600}, [&] { events.push_back("button"); });
  h.touchBegin(0, {150, 620});
  h.step();
  h.touchMove(0, {150, 700});
  h.step();
  // Anything but 0 means that the drag has locked the touch; the cancel has to bring it back to 0
  // as a lifted finger would.
  EXPECT_NE(box->getTouchStop(), 0);
  h.touchCancel(0, {150, 700});
  h.step();
  EXPECT_EQ(box->getTouchStop(), 0);
  EXPECT_EQ(imageOf(sprite), "btn.png");
  // The button stands at 600 on its page, so the page's own y is added to find it on the screen:
  // 600 - 440 + 10 = 170 while the top is shown.
  stroke({{150, 600 + box->page(0)->position().y + 10}});
  EXPECT_EQ(events, std::vector<std::string>{"button"});
}

TEST_F(PageAndScrollLayerTest, RefusesTouchesOutsideTheClipOrWhileHidden) {
  box->setClippingRect(engine::Rect2(0, 0, 640, 500));
  addPage(500);
  box->setCallbackTapAction([&](const engine::Touch*) { events.push_back("tap"); });
  // Above the clip, which ends at y 500. Of the three taps, this one and the one under a hidden
  // scene must be refused, which leaves a single event.
  stroke({{100, 700}});
  scene->setVisible(false);
  stroke({{100, 100}});
  scene->setVisible(true);
  stroke({{100, 100}});
  EXPECT_EQ(events, std::vector<std::string>{"tap"});
}

TEST_F(PageAndScrollLayerTest, ClearingDuringASlideEndsItSoTheRefillStandsOnItsFirstPage) {
  for (int i = 0; i < 3; ++i) addPage(960);
  h.touchBegin(0, {400, 500});
  h.step();
  h.touchMove(0, {300, 500});  // a slide to page 1 begins
  h.step();
  ASSERT_TRUE(box->pageChanging());
  box->PageClear();
  EXPECT_FALSE(box->pageChanging());
  engine::Layer* refill = addPage(1400);
  // The old touch ends after the refill. It must neither resume the slide nor move the new page.
  h.touchEnd(0, {300, 500});
  h.step(30);
  EXPECT_EQ(box->currentPage(), 0);
  EXPECT_TRUE(refill->isVisible());
  EXPECT_EQ(refill->position(), Vec2(0, 960 - 1400));
  stroke({{300, 300}, {300, 400}, {300, 500}});  // the next drag scrolls the refill
  // Of the 200 dragged, the first 100 takes hold and the rest scrolls.
  EXPECT_EQ(refill->position().y, 960 - 1400 + 100);
}

TEST_F(PageAndScrollLayerTest, ATouchBeginsAfreshAfterTheContainerLeftTheStageMidDrag) {
  addPage(1400);
  box->addButton("btn.png", "btn_on.png", {100, 600}, [&] { events.push_back("button"); });
  // Detaching drops the scene's hold on the container; this reference keeps it alive until it is
  // added again.
  engine::RcPtr<PageAndScrollLayer> keep(box);
  h.touchBegin(0, {150, 620});
  h.step();
  h.touchMove(0, {150, 700});  // a drag: swipes and buttons locked
  h.step();
  ASSERT_NE(box->getTouchStop(), 0);
  box->detach(false);  // the end of that touch never reaches the container
  h.touchEnd(0, {150, 700});
  h.step();
  scene->add(box);
  stroke({{150, 600 + box->page(0)->position().y + 10}});
  EXPECT_EQ(events, std::vector<std::string>{"button"});
}
