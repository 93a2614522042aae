/*
 * Steps a 64-bit state by a fixed constant and scrambles a copy, so the sequence depends on the
 * seed alone.
 */
#include "server/content/SplitMix64.h"

std::uint64_t SplitMix64::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t SplitMix64::below(std::uint64_t bound) {
  // For bound 10 the limit is 18446744073709551610, a multiple of 10, so each remainder is equally
  // likely.
  std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  std::uint64_t v;
  do {
    v = next();
  } while (v >= limit);
  return v % bound;
}

std::uint64_t SplitMix64::seedFrom(std::uint64_t seed, const char* text) {
  std::uint64_t h = 0xCBF29CE484222325ull ^ seed;
  for (const char* p = text; *p; ++p) {
    h ^= static_cast<unsigned char>(*p);
    h *= 0x100000001B3ull;
  }
  return SplitMix64(h).next();
}
