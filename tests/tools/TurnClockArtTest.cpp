// The turn clock as the build draws it: an hourglass whose layers turn together, whose sand
// runs from the upper bulb into the lower one, and whose glass and frame look the same after
// the half turn that ends each run, so the running loop joins up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/fx/RigDef.h"
#include "engine/gfx/Bitmap.h"

namespace {

const std::string FOLDER = std::string(QV_BINARY_DIR) + "/resources/main_count/";
// With 44 rows the neck falls at 22, so rows 0 to 21 count as the upper bulb and 22 to 43 as the
// lower.
constexpr int SIZE = 44, NECK_ROW = SIZE / 2;

struct SandSplit {
  long above = 0, below = 0;  // summed alpha either side of the neck
};

// Sums alpha instead of counting pixels, so a half transparent edge pixel weighs about half. The
// conditional picks which of the two totals the pixel is added to.
SandSplit split(const engine::Bitmap& sand) {
  SandSplit s;
  for (int y = 0; y < sand.height(); ++y) {
    for (int x = 0; x < sand.width(); ++x) (y < NECK_ROW ? s.above : s.below) += sand.pixel(x, y).a;
  }
  return s;
}

// ASSERT cannot be used in a function that returns a value, so a failed load is noted with EXPECT
// and an empty rig is returned. Each caller therefore asserts its slots or indexes before using
// them.
engine::RigDef turnClock() {
  auto def = engine::RigDef::load(FOLDER + "main_count.ExportJson");
  EXPECT_TRUE(def);
  return def ? *def : engine::RigDef{};
}

}  // namespace

TEST(TurnClockArt, EveryLayerTurnsAndScalesWithTheOthersAtEveryFrame) {
  const engine::RigDef def = turnClock();
  // Also makes slot 0 certain to exist, as the loops take it for the reference the other slots are
  // compared with.
  ASSERT_EQ(def.slots.size(), 3u);
  for (const auto& movement : def.movements) {
    for (int frame = 0; frame < movement.frames; ++frame) {
      const engine::RigPose first = def.poseAt(movement, 0, float(frame));
      for (int slot = 1; slot < int(def.slots.size()); ++slot) {
        const engine::RigPose pose = def.poseAt(movement, slot, float(frame));
        EXPECT_FLOAT_EQ(pose.rotation, first.rotation) << movement.name << " " << frame;
        EXPECT_FLOAT_EQ(pose.scaleX, first.scaleX) << movement.name << " " << frame;
        EXPECT_FLOAT_EQ(pose.opacity, first.opacity) << movement.name << " " << frame;
        EXPECT_EQ(pose.position, first.position) << movement.name << " " << frame;
      }
    }
  }
}

// The start leaves the glass upright and full where the run begins; the run ends half
// turned, with the sand all fallen (the upper bulb's, once turned).
TEST(TurnClockArt, TheRunStartsWhereTheStartEndsAndEndsHalfTurnedWithTheSandFallen) {
  const engine::RigDef def = turnClock();
  const int start = def.movementIndex("main_count_01"), run = def.movementIndex("main_count_02");
  ASSERT_GE(start, 0);
  ASSERT_GE(run, 0);
  const auto& begin = def.movements[start];
  const auto& loop = def.movements[run];
  const int sand = def.slotIndex("sand");
  ASSERT_GE(sand, 0);
  for (int slot = 0; slot < int(def.slots.size()); ++slot) {
    // The last frame of the start is frames - 1. The pose there must equal frame 0 of the run in
    // each slot, or the clock would jump when one movement hands over to the other.
    const engine::RigPose settled = def.poseAt(begin, slot, float(begin.frames - 1));
    const engine::RigPose running = def.poseAt(loop, slot, 0);
    EXPECT_FLOAT_EQ(settled.rotation, running.rotation);
    EXPECT_FLOAT_EQ(settled.scaleX, running.scaleX);
    EXPECT_FLOAT_EQ(settled.opacity, running.opacity);
    EXPECT_EQ(settled.display, running.display);
    EXPECT_FLOAT_EQ(def.poseAt(loop, slot, float(loop.frames - 1)).rotation, 180);
  }
  EXPECT_EQ(def.poseAt(loop, sand, 0).display, 0);
  // The displays are numbered in the order of the sand's stages, so the run goes from picture 0 to
  // the last one.
  EXPECT_EQ(def.poseAt(loop, sand, float(loop.frames - 1)).display, int(def.slots[sand].displays.size()) - 1);
}

TEST(TurnClockArt, TheSandRunsDownStageByStageAndNoneIsLost) {
  const engine::RigDef def = turnClock();
  const int sand = def.slotIndex("sand");
  ASSERT_GE(sand, 0);
  const auto& stages = def.slots[sand].displays;
  ASSERT_GE(stages.size(), 3u);
  // Holds the stage before the current one. Its zeros are not compared with anything, since stage
  // 0 takes the other branch.
  SandSplit previous;
  long firstTotal = 0;
  for (size_t stage = 0; stage < stages.size(); ++stage) {
    auto picture = engine::Bitmap::fromFile(FOLDER + stages[stage]);
    ASSERT_TRUE(picture) << stages[stage];
    const SandSplit now = split(*picture);
    if (stage == 0) {
      // The first picture has all its sand above the neck, and its total becomes the measure for
      // the later ones.
      EXPECT_EQ(now.below, 0);
      firstTotal = now.above;
    } else {
      EXPECT_LT(now.above, previous.above) << stages[stage];
      EXPECT_GT(now.below, previous.below) << stages[stage];
      // Allows 15 percent either way for the redrawn shapes: a first total of 1000 accepts 850 to
      // 1150. Measuring against the first stage, not the previous one, keeps small losses from
      // adding up unnoticed.
      EXPECT_NEAR(double(now.above + now.below), double(firstTotal), 0.15 * firstTotal) << stages[stage];
    }
    previous = now;
  }
  // After the loop this is the last stage, whose upper bulb must be completely empty.
  EXPECT_EQ(previous.above, 0);
}

TEST(TurnClockArt, TheGlassAndTheFrameLookTheSameHalfTurned) {
  for (const char* name : {"main_count_glass.png", "main_count_frame.png"}) {
    auto picture = engine::Bitmap::fromFile(FOLDER + name);
    ASSERT_TRUE(picture) << name;
    ASSERT_EQ(picture->width(), SIZE);
    ASSERT_EQ(picture->height(), SIZE);
    int worst = 0;
    for (int y = 0; y < SIZE; ++y) {
      for (int x = 0; x < SIZE; ++x) {
        // A half turn takes (x, y) to (43 - x, 43 - y), so the top left pixel is compared with the
        // bottom right one. The size being even, no pixel is its own partner.
        const engine::Rgba a = picture->pixel(x, y), b = picture->pixel(SIZE - 1 - x, SIZE - 1 - y);
        worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
      }
    }
    // The largest difference in any one channel, alpha included, may be 2 levels, which leaves
    // room for rounding.
    EXPECT_LE(worst, 2) << name;
  }
}
