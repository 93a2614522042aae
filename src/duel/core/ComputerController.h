#pragma once
// The computer opponent as a controller: its search, its summons and its attack or skill, or
// its pass (one second longer) when it finds nothing better.
#include <vector>

#include "duel/core/DuelController.h"

class ComputerController : public DuelController {
 public:
  // No weights: the board's AI row (the computer's side).
  ComputerController() = default;
  explicit ComputerController(std::vector<int> weights) : weights_(std::move(weights)) {}
  void PlayTurn(HeadlessDuel& duel, int side) override;

  static constexpr float PASS_EXTRA = 1.0f;

 private:
  std::vector<int> weights_;
};
