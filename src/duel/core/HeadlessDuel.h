#pragma once
// Plays whole duels without presentation: the turn loop's order of draws, actions and turn
// changes, with a controller per side, and a log of every move for replays.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "duel/core/ComputerController.h"
#include "duel/core/DuelBoard.h"

class HeadlessDuel {
 public:
  // Side 1 is the computer of the board's AI row until another controller is set.
  explicit HeadlessDuel(DuelBoard& board);

  void SetController(int side, DuelController* controller) { controllers_[side] = controller; }
  DuelBoard& Board() { return board_; }
  const DuelBoard& Board() const { return board_; }

  // The side that begins and its first two cards.
  void Start();
  // The acting side's turn and the turn change; false once the duel has ended.
  bool PlayTurn();
  // Start, then turns until the game end or maxTurns turns; the game-end result (0 unfinished).
  int Run(int maxTurns);
  int Turn() const { return turn_; }

  // The acting side's moves, checked as the touch input checks them. Summons may come in
  // any number; one attack, skill or pass ends the turn.
  bool Summon(int card, bool special);
  bool Attack(int card);
  bool Skill(int card);
  bool Pass();

  void Record(const char* move, int card, float seconds);
  const std::vector<std::string>& Log() const { return log_; }
  // Called after every turn change (and after the first draw).
  std::function<void(const HeadlessDuel&)> onTurnEnd;

 private:
  bool CanAct(int card) const;

  DuelBoard& board_;
  ComputerController computer_;
  std::array<DuelController*, SIDE_COUNT> controllers_{};
  int turn_ = 0;
  std::vector<std::string> log_;
};
