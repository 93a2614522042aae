#pragma once
// One side's decisions in a headless duel: called once per own turn, it acts through the
// duel's commands. A turn that ends without an action is passed, as the turn clock would.
class HeadlessDuel;

class DuelController {
 public:
  virtual ~DuelController() = default;
  virtual void PlayTurn(HeadlessDuel& duel, int side) = 0;
};
