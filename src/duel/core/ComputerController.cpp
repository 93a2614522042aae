/*
 * Plays one computer turn: DuelComputer searches for a plan, which is then run, or the board
 * passes when the search returns a negative value, and the outcome is recorded with the duel.
 */
#include "duel/core/ComputerController.h"

#include "duel/core/DuelComputer.h"
#include "duel/core/HeadlessDuel.h"

void ComputerController::PlayTurn(HeadlessDuel& duel, int side) {
  DuelBoard& board = duel.Board();
  DuelComputer cpu(board, side, weights_.empty() ? board.CPUValue : weights_);
  DuelComputer::EnemyPlan plan;
  if (cpu.PlayEnemy(true, plan) < 0) {
    board.Pass();
    // Added after Pass, which assigns WaitTime anew.
    board.WaitTime += PASS_EXTRA;
    duel.Record("pass", -1, board.WaitTime);
    return;
  }
  for (const auto& [card, special] : plan.summons) duel.Record(special ? "special" : "summon", card, 0);
  bool passed = false;
  const float seconds = cpu.RunEnemyAction(plan, &passed);
  duel.Record(passed ? (plan.attack ? "attack failed, pass" : "skill failed, pass") : (plan.attack ? "attack" : "skill"),
              plan.card, seconds);
}
