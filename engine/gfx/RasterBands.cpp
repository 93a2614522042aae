/*
 * Spreads numbered bands over a pool of threads that sleep between runs. run() publishes the job
 * under the mutex, raises the generation to wake the workers and joins in through drain(), where
 * each thread claims the next index from one atomic counter. It waits for the last worker to
 * report before it leaves, so a job's state is not replaced while a worker still reads it. The
 * members hold one job at a time, so calls to run() must not overlap.
 */
#include "engine/gfx/RasterBands.h"

#include <algorithm>
#include <utility>

#if defined(__linux__)
#include <sched.h>
#endif

namespace engine {

RasterBands::RasterBands(int workers) {
  try {
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
  } catch (...) {
    // The destructor does not run when the constructor throws, and destroying a thread that is
    // still joinable ends the program, so the threads already started are joined here.
    stop();
    throw;
  }
}

RasterBands::~RasterBands() { stop(); }

void RasterBands::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
  threads_.clear();
}

// Past eight threads a frame's bands mostly wait on memory.
int RasterBands::workersFor(unsigned cores) { return int(std::clamp(cores, 1u, 8u)) - 1; }

// A quota of a control group, where a container sets one, is not seen.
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
    // Each worker is counted, even one that wakes too late to find a band left.
    busy_ = int(threads_.size());
    ++generation_;
  }
  wake_.notify_all();
  drain();
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [this] { return busy_ == 0; });
  band_ = nullptr;
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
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

// A band that throws stops no other: run() throws once every band has run.
void RasterBands::drain() {
  for (int i = next_.fetch_add(1, std::memory_order_relaxed); i < count_; i = next_.fetch_add(1, std::memory_order_relaxed)) {
    try {
      (*band_)(i);
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
    }
  }
}

}  // namespace engine
