#pragma once
// Bands of a frame's rows drawn at once on a few worker threads, the calling
// thread among them. The bands share nothing but what the caller reads, so
// each pixel sees the same steps in the same order as on one thread.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class RasterBands {
 public:
  // `workers` threads beside the caller; none draws every band on the caller.
  explicit RasterBands(int workers);
  ~RasterBands();
  RasterBands(const RasterBands&) = delete;
  RasterBands& operator=(const RasterBands&) = delete;

  // The worker threads that a machine of this many cores is given.
  static int workersFor(unsigned cores);
  // The cores this process may run on: those of its affinity where the
  // system tells them, so that a process held to one core draws alone.
  static unsigned usableCores();

  // Calls band(0) .. band(count - 1), each once, on any of the threads, and
  // returns when all have returned. The first exception a band throws is
  // thrown again here, once no band is running.
  void run(int count, const std::function<void(int)>& band);

 private:
  void work();
  void drain();
  void stop();

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  const std::function<void(int)>* band_ = nullptr;
  int count_ = 0;
  std::atomic<int> next_{0};
  int busy_ = 0;  // workers still inside the current run
  uint64_t generation_ = 0;
  bool stopping_ = false;
  std::exception_ptr failure_;
};

}  // namespace engine
