/*
 * Drives a duel turn by turn: the acting side's controller receives this object and makes its
 * moves through the methods here. Those methods test a move, let the board carry it out and log
 * it. The board's fEndTurn flag tells the loop whether the controller finished its turn, and
 * WhichTurn decides whose cards a move acts on.
 */
#include "duel/core/HeadlessDuel.h"

#include <cstdio>

HeadlessDuel::HeadlessDuel(DuelBoard& board) : board_(board) { controllers_[1] = &computer_; }

void HeadlessDuel::Start() {
  board_.ChooseFirstSide();
  const int n = board_.DrawCards(board_.WhichTurn, 2, DuelBoard::DRAW_INTERVAL);
  Record("first draw", n, 0);
  if (onTurnEnd) onTurnEnd(*this);
}

bool HeadlessDuel::PlayTurn() {
  const int side = board_.WhichTurn;
  board_.fEndTurn = false;
  board_.fAttack = false;
  board_.WaitTime = 0;
  if (controllers_[side]) controllers_[side]->PlayTurn(*this, side);
  // A side without a controller, or one whose controller only summoned, leaves fEndTurn false; the
  // board then passes for it, so the duel still moves on.
  if (!board_.fEndTurn) {
    board_.Pass();
    Record("clock pass", -1, board_.WaitTime);
  }
  board_.WaitTime = 0;
  board_.fAttack = false;
  board_.fEndTurn = false;
  board_.AlignmentFieldCards(0);
  board_.AlignmentFieldCards(1);
  board_.WhichTurn = 1 - side;
  ++turn_;
  // Side and turn number have already advanced, so a game-end record carries the next turn: when
  // side 0 ends the duel in turn 4, the line starts with "t5 s1".
  const int end = board_.IsGameEnd();
  if (end != 0) {
    board_.Result = end;
    Record(end < 0 ? "player lost" : "computer lost", -1, 0);
  } else {
    board_.DrawCards(board_.WhichTurn, 3, DuelBoard::DRAW_INTERVAL);
  }
  if (onTurnEnd) onTurnEnd(*this);
  return end == 0;
}

int HeadlessDuel::Run(int maxTurns) {
  Start();
  // The cap is compared with the object's running turn count; with a cap of 0 only the first draw
  // happens.
  while (turn_ < maxTurns) {
    if (!PlayTurn()) return board_.Result;
  }
  return 0;
}

bool HeadlessDuel::CanAct(int card) const {
  const int side = board_.WhichTurn;
  // The range test must come before the card is indexed; an attack already made or a turn already
  // ended blocks a second action.
  return !board_.fAttack && !board_.fEndTurn && card >= 0 && card < static_cast<int>(board_.Cards[side].size()) &&
         board_.Cards[side][card].State == UnitState::STATE_ACTIVE;
}

bool HeadlessDuel::Summon(int card, bool special) {
  const int side = board_.WhichTurn;
  bool inHand = false;
  for (int slot : board_.HandIds[side]) inHand = inHand || (slot == card && card >= 0);
  if (board_.fEndTurn || !inHand || !board_.SummonUnit(side, card, special)) return false;
  Record(special ? "special" : "summon", card, 0);
  return true;
}

bool HeadlessDuel::Attack(int card) {
  const int side = board_.WhichTurn;
  if (!CanAct(card) || !board_.Cards[side][card].IsAttack()) return false;
  board_.fAttack = true;
  board_.LastActionUnitId[side] = board_.Cards[side][card].UnitId;
  const float seconds = board_.Attack(side, card);
  board_.WaitTime = seconds > 0 ? seconds : 0;
  board_.fEndTurn = true;
  Record("attack", card, board_.WaitTime);
  return true;
}

bool HeadlessDuel::Skill(int card) {
  const int side = board_.WhichTurn;
  if (!CanAct(card) || board_.Cards[side][card].SkillType == UnitState::SKILL_TYPE_NONE ||
      !board_.IsSkillExe(side, card)) {
    return false;
  }
  board_.fAttack = true;
  board_.LastActionUnitId[side] = board_.Cards[side][card].UnitId;
  board_.WaitTime = board_.ExecuteSkill(side, card);
  board_.fEndTurn = true;
  Record("skill", card, board_.WaitTime);
  return true;
}

bool HeadlessDuel::Pass() {
  if (!board_.RequestPass()) return false;
  Record("pass", -1, board_.WaitTime);
  return true;
}

void HeadlessDuel::Record(const char* move, int card, float seconds) {
  char line[96];
  std::snprintf(line, sizeof line, "t%d s%d %s %d %.4f", turn_, board_.WhichTurn, move, card,
                static_cast<double>(seconds));
  log_.emplace_back(line);
}
