#pragma once
// Our own seedable 64-bit generator (xoshiro256**, seeded through splitmix64),
// with range mappings defined here rather than by a standard library's
// distributions, so a seed gives the same numbers on every platform.
//
// Range mapping:
//   randInt(a, b): span = b - a + 1 values, M = 2^64 - 1; draw next64() until
//                  the draw is below M - M % span (a multiple of span, so no
//                  bias); answer a + draw % span. a > b reads as randInt(b, a).
//   rand01():      the top 53 bits of next64() times 2^-53, in [0, 1).
//   coin():        the top bit of next64().
#include <cstdint>

namespace engine {

class Rng {
 public:
  explicit Rng(uint64_t seed = 0) { reseed(seed); }

  void reseed(uint64_t seed);
  uint64_t next64();
  int randInt(int a, int b);
  double rand01();
  bool coin();

  // Two shared instances, both seeded from the kernel random source at start:
  // deck shuffles and presentation draw from separate streams, so a look
  // (an effect's random angle) never shifts a shuffle. Tests reseed them.
  static Rng& shuffles();
  static Rng& presentation();
  static uint64_t kernelSeed();

 private:
  uint64_t s_[4];
};

}  // namespace engine
