/*
 * Sends the server calls that follow a quest battle and carries their results into the game state
 * and the scene. Every request passes through queue, which ties it to one method for success and
 * one for a retry after a failure. A win leads to the clear call, with a book call before it from
 * a certain quest on, and ends in the result dialog. Continuing or going on to the next battle
 * closes that dialog and restarts the duel. The callbacks hold a plain pointer to this object, so
 * it must outlive a pending call.
 */
#include "duel/DuelQuestCalls.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include "api/Api2.h"
#include "api/ApiCallType.h"
#include "data/GameStatus.h"
#include "duel/DuelScene.h"
#include "engine/act/Act.h"
#include "engine/base/Log.h"
#include "engine/platform/Prefs.h"

namespace {

constexpr int kTutorialAfterFirst = 40, kTutorialAfterSecond = 70, kTutorialDone = 99;

enum RewardKind { REWARD_NONE, REWARD_UNIT, REWARD_COIN, REWARD_TICKET };

// An id that is not listed gives REWARD_NONE, and collectRewards then passes over its row.
RewardKind kindOf(int id) {
  switch (id) {
    case 1:
    case 10:
    case 14:
    case 15:
    case 16:
    case 17:
      return REWARD_UNIT;
    case 3:
    case 12:
      return REWARD_COIN;
    case 4:
    case 13:
      return REWARD_TICKET;
    default:
      return REWARD_NONE;
  }
}

// Held as long long so that comparisons and sums with it are done in the wider type and cannot
// overflow an int.
constexpr long long kIntMax = std::numeric_limits<int>::max();

// A whole number within the int range, else 0 (missing, unreadable, out of range).
int field(const std::map<std::string, std::string>& row, const char* name) {
  const auto it = row.find(name);
  if (it == row.end() || it->second.empty()) return 0;
  // strtoll sets errno on overflow but does not clear it on success, so an older error would
  // otherwise be taken for this one's.
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(it->second.c_str(), &end, 10);
  // Text left after the number also counts as unreadable: "12x" gives 0, while "-5" passes as -5.
  if (errno != 0 || *end != '\0' || value < std::numeric_limits<int>::min() || value > kIntMax) return 0;
  return int(value);
}

// Sums of int amounts, held at the int range.
int addClamped(int sum, int amount) { return int(std::min(static_cast<long long>(sum) + amount, kIntMax)); }

}  // namespace

void DuelQuestCalls::questWon() {
  if (GameStatus::getInstance().currentBattle.questId < DuelBaseScene::BOOK_OPEN_QUEST_ID) {
    ApiClearQuestResult();
  } else {
    ApiReleaseBookResult();
  }
}

void DuelQuestCalls::ApiClearQuestResult() {
  queue(API_CLEAR_BATTLE, std::to_string(GameStatus::getInstance().currentBattle.battleId),
        &DuelQuestCalls::clearSucceeded, &DuelQuestCalls::ApiClearQuestResult, " ----- ERROR API_clearBattle ------");
}

void DuelQuestCalls::ApiReleaseBookResult() {
  // The clear call is the success step here, so the quest is not cleared until the book call has
  // gone through.
  queue(API_OPEN_PICTURE, std::to_string(scene_.board().LastActionUnitId[0]), &DuelQuestCalls::ApiClearQuestResult,
        &DuelQuestCalls::ApiReleaseBookResult, nullptr);
}

// The server refuses a continue without a crystal; sending it would only end in the
// communication-error dialog again and again, so the refusal shows before anything is sent.
void DuelQuestCalls::ApiContinueQuestResult() {
  PlayerStatus& player = GameStatus::getInstance().playerStatus;
  if (player.crystal < 1) {
    player.StoneUse(scene_.getAPILayer(), 1);
    return;
  }
  queue(API_BATTLE_CONTINUE, "", &DuelQuestCalls::continueSucceeded, &DuelQuestCalls::ApiContinueQuestResult,
        " ----- ERROR API_battleContinue ------");
}

void DuelQuestCalls::ApiNextStageQuestResult() {
  GameStatus& game = GameStatus::getInstance();
  // currentBattle changes only once the call has succeeded, so a retry works out the same next
  // battle.
  const QuestData::QesStatus_Data next = game.questData.getNextQuestData(game.currentBattle.battleId);
  // Stamina is checked here but taken in nextBattleSucceeded, so a failed call costs none.
  if (!game.playerStatus.checkStamina(scene_.getAPILayer(), next.stamina)) return;
  queue(API_START_BATTLE, std::to_string(next.battleId), &DuelQuestCalls::nextBattleSucceeded,
        &DuelQuestCalls::ApiNextStageQuestResult, " ----- ERROR API_startBattle ------");
}

// errorLog is kept as a bare pointer until the call fails, so it must be a string literal or null.
void DuelQuestCalls::queue(int code, const std::string& first, void (DuelQuestCalls::*onSuccess)(),
                           void (DuelQuestCalls::*retry)(), const char* errorLog) {
  ApiManager& api = scene_.apiManager;
  api.resetMember();
  if (resending_) {
    api.addApiResend(code, first, "");
  } else {
    api.addApiProcess(code, first, "");
  }
  api.setDLErrCallback([this, retry, errorLog] {
    if (errorLog) engine::log("%s", errorLog);
    DuelBaseScene::NetworkDisconDialog(scene_.getAPILayer(), [this, retry] {
      // Set just around the retry method, so that the queue call inside it resends the request
      // instead of adding a new one.
      resending_ = true;
      (this->*retry)();
      resending_ = false;
    });
  });
  api.setDLEndCallback([this, onSuccess] { (this->*onSuccess)(); });
}

DuelResultDialog::_REWARD_LIST DuelQuestCalls::collectRewards(const TableRows& rows) {
  GameStatus& game = GameStatus::getInstance();
  DuelResultDialog::_REWARD_LIST list;
  for (const auto& [key, row] : rows) {
    const int amount = field(row, "amount");
    if (amount < 1) continue;  // a malformed row gives nothing
    switch (kindOf(field(row, "id"))) {
      case REWARD_UNIT:
        // In a unit's row the amount is the unit's id, not a number of units.
        list.unitIds.push_back(amount);
        // Raises an unseen unit to seen and leaves a higher record as it is.
        if (game.getUnitRecode(amount) == GameStatus::RECODE_UNSEEN) game.setUnitRecode(amount, GameStatus::RECODE_SEEN);
        break;
      case REWARD_COIN:
        // Held at the top of the range: 2147483600 plus 100 stays at 2147483647.
        list.coinNum = addClamped(list.coinNum, amount);
        break;
      case REWARD_TICKET:
        list.ticketNum = addClamped(list.ticketNum, amount);
        break;
      case REWARD_NONE:
        break;
    }
  }
  // Experience and gold come from the battle's own data, so they are granted even when there are
  // no reward rows.
  list.expNum += game.currentBattle.userExp;
  list.goldNum += game.currentBattle.gold;
  return list;
}

void DuelQuestCalls::clearSucceeded() {
  GameStatus& game = GameStatus::getInstance();
  const TableRows rows = Api2::readBattleRewards();
  raiseTutorialStep();
  const QuestData::QesStatus_Data battle = game.currentBattle;
  game.questData.setStageClear(battle.battleId);
  // Stores 0 after the last battle of a stage, otherwise the id of the battle that comes next.
  game.setContinue(game.questData.isStageLastBattle(battle.battleId, battle.stageNo)
                       ? 0
                       : game.questData.getNextQuestData(battle.battleId).battleId);
  // Must come before the record check below: a unit first seen through these rewards can then go
  // straight on to RECODE_DETAIL.
  DuelResultDialog::_REWARD_LIST list = collectRewards(rows);
  const int lastUnit = scene_.board().LastActionUnitId[0];
  if (game.getUnitRecode(lastUnit) == GameStatus::RECODE_SEEN && battle.questId >= DuelBaseScene::BOOK_OPEN_QUEST_ID) {
    game.setUnitRecode(lastUnit, GameStatus::RECODE_DETAIL);
    list.releaseBookUnitId = lastUnit;
  }
  DuelResultDialog* dialog = DuelResultDialog::create(DuelResultDialog::E_DIALOG_QUEST_RESULT, list, kResultZ, true);
  // The progress and records above are already updated at this point; without a dialog only the
  // display steps are left out.
  if (!dialog) return;
  scene_.presentation().startEnd().ClearEndAnim();
  scene_.add(dialog, kResultLocalZ);
  scene_.setResultLayer(dialog);
  dialog->run(dialog->GetOpenAction());
}

void DuelQuestCalls::raiseTutorialStep() {
  // A reference, so the assignments below change the player's status directly.
  uint8_t& step = GameStatus::getInstance().playerStatus.tutorialProgress;
  switch (scene_.getQuestId()) {
    case 1:
      // Progress is only ever raised: replaying quest 1 at step 70 leaves 70, while a step below
      // 40 becomes 40.
      if (step < kTutorialAfterFirst) step = kTutorialAfterFirst;
      break;
    case 2:
      if (step < kTutorialAfterSecond) step = kTutorialAfterSecond;
      break;
    case 3:
      if (step < kTutorialDone) step = kTutorialDone;
      engine::Prefs::shared().setString("TutorialProgress", std::to_string(kTutorialDone));
      engine::Prefs::shared().flush();
      break;
    default:
      break;
  }
}

void DuelQuestCalls::continueSucceeded() {
  GameStatus& game = GameStatus::getInstance();
  scene_.setPhase(DuelBaseScene::E_PHASE_EXIT);
  // The crystal is taken after the server has accepted, so a failed continue costs nothing.
  game.playerStatus.StoneUse(scene_.getAPILayer(), 1);
  game.setContinue(game.currentBattle.battleId);
  closeResultAndRetry();
}

void DuelQuestCalls::nextBattleSucceeded() {
  GameStatus& game = GameStatus::getInstance();
  // Read before currentBattle is replaced below; afterwards the same lookup would start from the
  // new battle.
  const QuestData::QesStatus_Data next = game.questData.getNextQuestData(game.currentBattle.battleId);
  game.playerStatus.StaminaUse(next.stamina);
  scene_.setPhase(DuelBaseScene::E_PHASE_EXIT);
  game.currentBattle = next;
  closeResultAndRetry();
}

void DuelQuestCalls::closeResultAndRetry() {
  DuelResultDialog* dialog = scene_.getResultLayer();
  engine::TimedAction* retry = scene_.GetRetryAction(false, false);
  if (!dialog) {
    scene_.run(retry);
    return;
  }
  // In sequence, so the retry starts after the dialog has finished closing.
  scene_.run(engine::act::sequence({engine::act::onNode(dialog, dialog->GetCloseAction(true)), retry}));
}
