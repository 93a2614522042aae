#include "engine/gfx/RasterBands.h"

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#endif

namespace engine {

RasterBands::RasterBands(int workers) {
  for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
}

RasterBands::~RasterBands() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

// A few bands a thread are enough to even out their costs; more threads than
// that would mostly wait on memory.
int RasterBands::workersFor(unsigned cores) { return int(std::clamp(cores, 1u, 8u)) - 1; }

unsigned RasterBands::usableCores() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return unsigned(CPU_COUNT(&set));
#endif
  return std::thread::hardware_concurrency();
}

void RasterBands::run(int count, const std::function<void(int)>& band) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    band_ = &band;
    count_ = count;
    next_.store(0, std::memory_order_relaxed);
    busy_ = int(threads_.size());
    ++generation_;
  }
  wake_.notify_all();
  drain();
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [this] { return busy_ == 0; });
  band_ = nullptr;
}

void RasterBands::work() {
  uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
    }
    drain();
    std::lock_guard<std::mutex> lock(mutex_);
    if (--busy_ == 0) finished_.notify_one();
  }
}

void RasterBands::drain() {
  for (int i = next_.fetch_add(1, std::memory_order_relaxed); i < count_; i = next_.fetch_add(1, std::memory_order_relaxed)) {
    (*band_)(i);
  }
}

}  // namespace engine
