// Blending one pixel of the art canvas: source over destination, the colour kept where the
// canvas was clear, and never wrapped round past full brightness.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tools/art/Canvas.h"

namespace {

Rgba blended(Rgba under, Rgba over) {
  Canvas canvas(1, 1, under);
  canvas.blend(0, 0, over);
  return canvas.at(0, 0);
}

}  // namespace

TEST(CanvasBlend, SourceOverDestination) {
  struct Case {
    Rgba under, over, expected;
  };
  const Case cases[] = {
      {{0, 0, 0, 255}, {255, 255, 255, 128}, {128, 128, 128, 255}},  // half white over black
      {{0, 0, 0, 0}, {255, 204, 96, 64}, {255, 204, 96, 64}},        // over clear: the colour, its alpha
      {{10, 20, 30, 255}, {200, 100, 50, 0}, {10, 20, 30, 255}},     // nothing over anything
      {{10, 20, 30, 255}, {200, 100, 50, 255}, {200, 100, 50, 255}}, // opaque over anything
  };
  for (const Case& c : cases) {
    const Rgba out = blended(c.under, c.over);
    EXPECT_NEAR(out.r, c.expected.r, 1);
    EXPECT_NEAR(out.g, c.expected.g, 1);
    EXPECT_NEAR(out.b, c.expected.b, 1);
    EXPECT_NEAR(out.a, c.expected.a, 1);
  }
}

// The sand of the turn clock showed dark green dots where its amber dashes' ends overlapped.
TEST(CanvasBlend, AColourOverItselfStaysThatColourAtEveryPairOfAlphas) {
  const Rgba amber{255, 204, 96, 255};
  for (int under = 1; under <= 255; ++under) {
    for (int over = 1; over <= 255; ++over) {
      const Rgba out = blended({amber.r, amber.g, amber.b, std::uint8_t(under)}, {amber.r, amber.g, amber.b, std::uint8_t(over)});
      ASSERT_EQ(out.r, amber.r) << under << " " << over;
      ASSERT_LE(std::abs(out.g - amber.g), 1) << under << " " << over;
      ASSERT_LE(std::abs(out.b - amber.b), 1) << under << " " << over;
    }
  }
}
