#include <gtest/gtest.h>

#include <atomic>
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
