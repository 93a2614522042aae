#pragma once
// The duel's own random stream (xorshift128). Every random decision of the rules, the
// computer opponent and the skill engine draws from the one process-wide instance, so a
// seeded duel replays exactly; only the deck shuffles use a UniformSource instead.
#include <cstdint>

class DuelUtils {
 public:
  static constexpr uint32_t SEED_X = 123456789u;
  static constexpr uint32_t SEED_Y = 362436069u;
  static constexpr uint32_t SEED_Z = 521288629u;
  static constexpr uint32_t SEED_W = 88675123u;

  // Created and seeded with the standard seeds on first use.
  static DuelUtils* GetInstance();
  // Drops the instance; the next GetInstance starts again from the standard seeds.
  static void DestroyInstance();

  void Init();
  // All four 0 means the standard seeds.
  void SetSeed(uint32_t x, uint32_t y, uint32_t z, uint32_t w);
  uint32_t GetRandom();
  // Words drawn so far: a caller that compares two counts knows whether anything drew between.
  uint64_t Draws() const { return draws_; }

 private:
  DuelUtils() { Init(); }

  uint32_t x_ = 0, y_ = 0, z_ = 0, w_ = 0;
  uint64_t draws_ = 0;
};
