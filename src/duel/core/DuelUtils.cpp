/*
 * Keeps the one shared generator, created on first use; reseeding replaces the four state words
 * but leaves the draw count running.
 */
#include "duel/core/DuelUtils.h"

#include <new>

namespace {
DuelUtils* instance = nullptr;
}

DuelUtils* DuelUtils::GetInstance() {
  if (!instance) instance = new (std::nothrow) DuelUtils();
  return instance;
}

void DuelUtils::DestroyInstance() {
  delete instance;
  instance = nullptr;
}

void DuelUtils::Init() { SetSeed(SEED_X, SEED_Y, SEED_Z, SEED_W); }

void DuelUtils::SetSeed(uint32_t x, uint32_t y, uint32_t z, uint32_t w) {
  // An all-zero state would yield 0 forever; Init's nonzero seeds end the recursion after one
  // step.
  if ((x | y | z | w) == 0) {
    Init();
    return;
  }
  x_ = x;
  y_ = y;
  z_ = z;
  w_ = w;
}

uint32_t DuelUtils::GetRandom() {
  ++draws_;
  const uint32_t t = x_ ^ (x_ << 11);
  x_ = y_;
  y_ = z_;
  z_ = w_;
  w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
  return w_;
}
