/*
 * Checks how ScreenSize places a 640 x 960 design area in frames of different shapes. A table
 * gives each frame with its expected design size, policy, offsets and rectangles, and the other
 * tests cover the log, the rectangles before any fit, and layer placement. ScreenSize is one
 * shared instance, so a fit made in one test would still be there in the next unless the fixture
 * resets it. A fit needs a view, so a Harness of the wanted frame size is built before
 * setDesignResolutionSize.
 */
#include "ui/ScreenSize.h"

#include <gtest/gtest.h>

#include "engine/base/LogCapture.h"
#include "engine/nodes/Layer.h"
#include "engine/stage/Stage.h"
#include "engine/testkit/Harness.h"

using engine::FitPolicy;
using engine::Rect2;
using engine::Size2;

namespace {

// One table row: the frame goes in, the rest is expected back. Rows are filled by position, so the
// margins must keep the order top, bottom, left, right.
struct Fit {
  Size2 frame;
  Size2 design;
  FitPolicy policy;
  float offX, offY;
  Rect2 main, marginTop, marginBottom, marginLeft, marginRight;
};

class ScreenSizeTest : public ::testing::Test {
 protected:
  // BeforeLaunchAndOutsideTheNamesTheRectanglesAreFixed reads the rectangles without fitting
  // first, so it depends on this reset when another test ran earlier in the process.
  void TearDown() override { ScreenSize::getInstance().init(); }
};

}  // namespace

TEST_F(ScreenSizeTest, FitsTheDesignAreaToTheFrame) {
  // Half of what the design size has beyond 640 x 960 becomes the offset: (1138 - 960) / 2 = 89
  // for the phone. Its main area starts at 89 + 96 = 185 and its top margin at 89 + 960 = 1049, as
  // y runs upwards. The desktop width is 1920 * 960 / 1080 = 1706.7, rounded up to 1707, which
  // leaves 533.5 on each side.
  const Fit cases[] = {
      // tall phone: 1920 * 640 / 1080 = 1137.8, rounded up
      {{1080, 1920}, {640, 1138}, FitPolicy::FixedWidth, 0, 89,
       {0, 185, 640, 704}, {0, 1049, 640, 89}, {0, 0, 640, 89}, {0, 89, 0, 960}, {640, 89, 0, 960}},
      // wide tablet
      {{1536, 2048}, {720, 960}, FitPolicy::FixedHeight, 40, 0,
       {40, 96, 640, 704}, {40, 960, 640, 0}, {40, 0, 640, 0}, {0, 0, 40, 960}, {680, 0, 40, 960}},
      // exactly 2:3 belongs to the fixed-width side and leaves every margin empty
      {{1280, 1920}, {640, 960}, FitPolicy::FixedWidth, 0, 0,
       {0, 96, 640, 704}, {0, 960, 640, 0}, {0, 0, 640, 0}, {0, 0, 0, 960}, {640, 0, 0, 960}},
      {{640, 960}, {640, 960}, FitPolicy::FixedWidth, 0, 0,
       {0, 96, 640, 704}, {0, 960, 640, 0}, {0, 0, 640, 0}, {0, 0, 0, 960}, {640, 0, 0, 960}},
      // landscape desktop window
      {{1920, 1080}, {1707, 960}, FitPolicy::FixedHeight, 533.5f, 0,
       {533.5f, 96, 640, 704}, {533.5f, 960, 640, 0}, {533.5f, 0, 640, 0}, {0, 0, 533.5f, 960},
       {1173.5f, 0, 533.5f, 960}},
  };
  for (const Fit& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frame.w << " x " << c.frame.h);
    engine::Harness h(c.frame);
    ScreenSize& s = ScreenSize::getInstance();
    s.setDesignResolutionSize(h.stage().view());
    EXPECT_EQ(s.designSize(), c.design);
    EXPECT_EQ(s.policy(), c.policy);
    EXPECT_EQ(s.offsetX(), c.offX);
    EXPECT_EQ(s.offsetY(), c.offY);
    EXPECT_EQ(s.getRect(ScreenSize::LAYER_MAIN), c.main);
    // Footer, main area and header stack without a gap: 96 + 704 + 160 = 960, so the header starts
    // 800 above the offset.
    EXPECT_EQ(s.getRect(ScreenSize::LAYER_FOOTER), Rect2(c.offX, c.offY, 640, 96));
    EXPECT_EQ(s.getRect(ScreenSize::LAYER_HEADER), Rect2(c.offX, c.offY + 800, 640, 160));
    EXPECT_EQ(s.getRect(ScreenSize::LAYER_DESIGN), Rect2(c.offX, c.offY, 640, 960));
    EXPECT_EQ(s.getRect(ScreenSize::LAYER_MARGIN_TOP), c.marginTop);
    EXPECT_EQ(s.getRect(ScreenSize::LAYER_MARGIN_BOTTOM), c.marginBottom);
    EXPECT_EQ(s.getRect(ScreenSize::LAYER_MARGIN_LEFT), c.marginLeft);
    EXPECT_EQ(s.getRect(ScreenSize::LAYER_MARGIN_RIGHT), c.marginRight);
    EXPECT_EQ(s.getRect(ScreenSize::LAYER_SCREEN), Rect2(0, 0, c.design.w, c.design.h));
  }
}

TEST_F(ScreenSizeTest, LogsTheFitAndHandsItToTheView) {
  engine::Harness h({1080, 1920});
  // Has to exist before the fit, whose lines it is to hold.
  engine::LogCapture log;
  ScreenSize::getInstance().setDesignResolutionSize(h.stage().view());
  EXPECT_TRUE(log.contains("w:640.000000, h:1138.000000"));
  // The log's "main" is the whole 640 x 960 design area at offset 89, not LAYER_MAIN, which would
  // start at 185 and be 704 high.
  EXPECT_TRUE(log.contains("main: x:0.000000, y:89.000000, w:640.000000, h:960.000000"));
  // The view fits the requested width to the frame itself.
  EXPECT_EQ(h.stage().view().designSize().w, 640);
  EXPECT_NEAR(h.stage().view().designSize().h, 1137.8f, 0.1f);
}

TEST_F(ScreenSizeTest, BeforeLaunchAndOutsideTheNamesTheRectanglesAreFixed) {
  const ScreenSize& s = ScreenSize::getInstance();
  EXPECT_EQ(s.getRect(ScreenSize::LAYER_SCREEN), Rect2(0, 0, 640, 960));
  EXPECT_EQ(s.getRect(ScreenSize::LAYER_MAIN), Rect2(0, 96, 640, 704));
  // Ids without a rectangle, negative ones included, answer an empty Rect2.
  for (int outside : {9, 100, -1}) EXPECT_EQ(s.getRect(outside), Rect2()) << outside;
}

TEST_F(ScreenSizeTest, PlacesLayersAndConvertsPoints) {
  engine::Harness h({1536, 2048});
  ScreenSize& s = ScreenSize::getInstance();
  s.setDesignResolutionSize(h.stage().view());
  engine::RcPtr<engine::Layer> layer(engine::Layer::create());
  s.setLayerRect(layer.get(), ScreenSize::LAYER_HEADER);
  EXPECT_EQ(layer->position(), engine::Vec2(40, 800));
  EXPECT_EQ(layer->contentSize(), Size2(640, 160));
  // Converting subtracts the rectangle's origin. This frame's offset is (40, 0), so the header
  // starts at (40, 800) and (100, 900) becomes (60, 100).
  EXPECT_EQ(s.convertToRect({100, 900}, ScreenSize::LAYER_HEADER), engine::Vec2(60, 100));
}
