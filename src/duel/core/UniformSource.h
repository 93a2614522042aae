#pragma once
// A source of uniform 32-bit words with our own mapping onto a range. Standard library
// distributions differ between implementations, and a shuffled deck must be the same
// everywhere the same words come in.
#include <cstdint>

class UniformSource {
 public:
  virtual ~UniformSource() = default;
  virtual uint32_t NextWord() = 0;

  // Uniform in [0, n - 1] for n >= 1, by rejection so that no value is favoured.
  int Below(int n);
};
