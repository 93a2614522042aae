/*
 * Checks that a pool calls the callback once for each band number from 0 to count - 1, whatever
 * its worker count, and that a band's throw reaches the caller with the other bands still run.
 * Callbacks may overlap on several threads, so they count through atomics, read once run has
 * returned.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "engine/gfx/RasterBands.h"

using namespace engine;

// Every band runs once a run, run after run, whatever the number of bands
// against the number of threads.
TEST(RasterBands, RunsEachBandOnceAndReturnsWhenAllHaveRun) {
  for (int workers : {0, 1, 5}) {
    RasterBands bands(workers);
    for (int count : {1, 3, 37}) {
      for (int run = 0; run < 20; ++run) {
        std::vector<std::atomic<int>> calls(static_cast<size_t>(count));
        bands.run(count, [&](int band) { calls[size_t(band)].fetch_add(1); });
        for (int band = 0; band < count; ++band) ASSERT_EQ(calls[size_t(band)].load(), 1) << workers << " " << count;
      }
    }
  }
}

TEST(RasterBands, ThrowsABandsFailureOnceEveryBandHasRun) {
  RasterBands bands(3);
  std::atomic<int> ran{0};
  auto failing = [&](int band) {
    ran.fetch_add(1);
    // Bands 2, 7, 12 and 17 of the 20 throw.
    if (band % 5 == 2) throw std::runtime_error("band");
  };
  EXPECT_THROW(bands.run(20, failing), std::runtime_error);
  EXPECT_EQ(ran.load(), 20);
  ran = 0;
  bands.run(20, [&](int) { ran.fetch_add(1); });
  EXPECT_EQ(ran.load(), 20) << "the threads still serve after a failure";
}
