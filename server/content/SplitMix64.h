#pragma once
// The content's and the draws' random source: SplitMix64 with integer mapping only, so the
// same seed gives the same content with every standard library.
#include <cstdint>

class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  // Uniform in [0, bound) by rejection; bound > 0.
  std::uint64_t below(std::uint64_t bound);
  // Mixes a text into a seed (FNV-1a, then one SplitMix step).
  static std::uint64_t seedFrom(std::uint64_t seed, const char* text);

 private:
  std::uint64_t state_;
};
