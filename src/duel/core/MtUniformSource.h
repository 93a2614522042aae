#pragma once
// The platform generator of the deck shuffles: the standard Mersenne twister, whose raw
// words are the same on every library (only its distributions are not).
#include <random>

#include "duel/core/UniformSource.h"

class MtUniformSource : public UniformSource {
 public:
  explicit MtUniformSource(uint32_t seed = std::mt19937::default_seed) : engine_(seed) {}
  uint32_t NextWord() override { return static_cast<uint32_t>(engine_()); }

 private:
  std::mt19937 engine_;
};
