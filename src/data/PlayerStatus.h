#pragma once
// The player record: name, ranks, EXP, stamina with its recovery clock, slots, wallet,
// duel tickets and record, and the tutorial step; with the checks made before stamina,
// coins, crystals or slots are spent. A check that refuses shows its refusal dialog on
// the given layer and answers 0.
#include <cstdint>
#include <string>

#include "engine/base/Clock.h"

namespace engine {
class Node;
}

class PlayerStatus {
 public:
  // The button of the record's refusal dialogs, spaces included.
  static constexpr const char* kRefusalButton = " O  K ";
  static constexpr int kInitialRankExp = 23;

  void init();
  // One stamina point per whole minute, once more than a minute has passed.
  void runTimeRecover();
  int checkStamina(engine::Node* layer, int n);
  int StaminaUse(int n);
  int MoneyUse(engine::Node* layer, int n);
  int StoneUse(engine::Node* layer, int n);
  // The refusals of MoneyUse and StoneUse, spending nothing.
  int checkMoney(engine::Node* layer, int n);
  int checkStone(engine::Node* layer, int n);
  // These two refuse silently on a null layer.
  int checkDeckLimit(engine::Node* layer, int n);
  int checkUnitLimit(engine::Node* layer, int n);

  std::string name;
  int rank = 1;
  int exp = 0;
  int rankExp = kInitialRankExp;
  int duelRank = 1;
  int duelPoint = 0;
  int stamina = 180;
  int staminaMax = 180;
  int deckNumber = 1;
  int deckNumberMax = 4;
  int unitNumber = 24;
  int unitMax = 120;
  int gold = 0;
  int goldMax = 9999;
  int crystal = 0;
  int crystalMax = 9999;
  int ticket = 0;
  int ticketMax = 5;
  int wins = 0;
  int loses = 0;
  int currentConsecutiveWins = 0;
  uint8_t tutorialProgress = 0;
  engine::WallTime recoveryTime;  // only its whole seconds are used

 private:
  static void refuse(engine::Node* layer, const char* message);
};
