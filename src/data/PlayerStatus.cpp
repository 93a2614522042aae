/*
 * Guards and spends stamina, coins and crystals. A check compares the count with the wanted amount
 * and shows the refusal; MoneyUse and StoneUse run their check and then subtract, while StaminaUse
 * subtracts unchecked, so checkStamina has to be called first.
 */
#include "data/PlayerStatus.h"

#include <algorithm>

#include "data/RefusalDialog.h"

namespace {

// Counts are compared with n as unsigned values: a negative n is never affordable.
bool below(int count, int n) { return static_cast<unsigned>(count) < static_cast<unsigned>(n); }

constexpr int64_t kSecondsPerPoint = 60;

}  // namespace

void PlayerStatus::init() {
  *this = PlayerStatus();
  recoveryTime = engine::Clock::now();
}

void PlayerStatus::runTimeRecover() {
  const engine::WallTime now = engine::Clock::now();
  const int64_t elapsed = now.seconds - recoveryTime.seconds;
  if (elapsed <= kSecondsPerPoint || stamina >= staminaMax) return;
  // With 10 stamina, 150 elapsed seconds give 150 / 60 = 2 points, so 12, capped at staminaMax.
  // The sum is 64-bit so that a long absence cannot overflow it.
  const int64_t raised = std::min<int64_t>(static_cast<int64_t>(stamina) + elapsed / kSecondsPerPoint, staminaMax);
  stamina = static_cast<int>(std::max<int64_t>(raised, 0));
  if (stamina < staminaMax) recoveryTime = now;
}

// Credits recovered points before comparing. At the cap it restarts the clock, since time spent
// full would otherwise count as recovery after the next spend. Spends nothing itself.
int PlayerStatus::checkStamina(engine::Node* layer, int n) {
  runTimeRecover();
  if (below(stamina, n)) {
    refuse(layer, "スタミナが足りません");
    return 0;
  }
  // The recovery clock starts when stamina first drops below the cap.
  if (stamina == staminaMax) recoveryTime = engine::Clock::now();
  return 1;
}

int PlayerStatus::StaminaUse(int n) {
  // The result is held between 0 and staminaMax: 5 less 8 leaves 0, and a negative n adds no
  // further than the cap.
  const int64_t left = static_cast<int64_t>(stamina) - n;
  stamina = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(staminaMax, left)));
  return 1;
}

int PlayerStatus::MoneyUse(engine::Node* layer, int n) {
  if (!checkMoney(layer, n)) return 0;
  gold -= n;
  return 1;
}

int PlayerStatus::StoneUse(engine::Node* layer, int n) {
  if (!checkStone(layer, n)) return 0;
  crystal -= n;
  return 1;
}

int PlayerStatus::checkMoney(engine::Node* layer, int n) {
  if (!below(gold, n)) return 1;
  refuse(layer, "#{c02}コイン#{i34}が足りません");
  return 0;
}

int PlayerStatus::checkStone(engine::Node* layer, int n) {
  if (!below(crystal, n)) return 1;
  refuse(layer, "#{c02}クリスタル#{i35}が足りません");
  return 0;
}

int PlayerStatus::checkDeckLimit(engine::Node* layer, int n) {
  if (!below(deckNumberMax, n)) return 1;
  if (layer) refuse(layer, "デッキ数は上限値です。");
  return 0;
}

int PlayerStatus::checkUnitLimit(engine::Node* layer, int n) {
  if (!below(unitMax, n)) return 1;
  if (layer) refuse(layer, "ユニット数は上限値です。");
  return 0;
}

void PlayerStatus::refuse(engine::Node* layer, const char* message) {
  RefusalDialog::show({layer, message, kRefusalButton, RefusalDialog::kWidth / 2, 160.0f});
}
