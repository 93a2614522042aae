#include "duel/core/UniformSource.h"

int UniformSource::Below(int n) {
  if (n <= 1) return 0;
  const uint32_t range = static_cast<uint32_t>(n);
  // The largest multiple of range that fits in 2^32; words at or above it would bias.
  const uint32_t limit = static_cast<uint32_t>((uint64_t{1} << 32) - ((uint64_t{1} << 32) % range));
  for (;;) {
    const uint32_t word = NextWord();
    if (limit == 0 || word < limit) return static_cast<int>(word % range);
  }
}
