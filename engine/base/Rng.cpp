/*
 * Produces random numbers from four words of state that every draw advances. reseed fills the
 * state, next64 steps it, and the other draws map its output to a range.
 */
#include "engine/base/Rng.h"

#include <sys/random.h>

#include <chrono>

namespace engine {

namespace {

uint64_t splitmix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Rng::reseed(uint64_t seed) {
  // splitmix64 advances seed by reference, so each word differs and even seed 0 cannot leave the
  // state all zero, where the generator would stick.
  for (auto& word : s_) word = splitmix64(seed);
}

uint64_t Rng::next64() {
  const uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

int Rng::randInt(int a, int b) {
  if (a > b) return randInt(b, a);
  // Widened to 64 bits first, since the full int range has 2^32 values.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
  // For 1 to 6 the span is 6 and UINT64_MAX % 6 is 3, so the four highest draws are refused.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;  // draws at or above it are biased
  uint64_t draw = next64();
  while (draw >= limit) draw = next64();
  return static_cast<int>(a + static_cast<int64_t>(draw % span));
}

double Rng::rand01() { return static_cast<double>(next64() >> 11) * 0x1.0p-53; }

bool Rng::coin() { return (next64() >> 63) != 0; }

uint64_t Rng::kernelSeed() {
  uint64_t seed = 0;
  // A failed or short read falls back to the steady clock.
  if (getrandom(&seed, sizeof seed, 0) != static_cast<ssize_t>(sizeof seed)) {
    seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  return seed;
}

Rng& Rng::shuffles() {
  static Rng rng(kernelSeed());
  return rng;
}

Rng& Rng::presentation() {
  static Rng rng(kernelSeed());
  return rng;
}

}  // namespace engine
