#pragma once
// The quest battle's server calls after its result: the clear of a won battle (from quest 3
// on after the picture-book release), the paid continue after a loss and the start of the
// stage's next battle in place. Their success callbacks turn the answers into local state and
// open the result dialog or rebuild the board; a failure offers the same call again, sent with
// its first transaction id so that a server which applied it does not charge it twice.
#include "api/TableRows.h"
#include "duel/DuelResultDialog.h"

class DuelScene;

class DuelQuestCalls {
 public:
  static constexpr int kResultLocalZ = 90;
  static constexpr float kResultZ = 410;

  explicit DuelQuestCalls(DuelScene& scene) : scene_(scene) {}

  // A won quest battle: the picture-book call first from quest 3 on, then the clear.
  void questWon();
  void ApiClearQuestResult();
  void ApiReleaseBookResult();
  void ApiContinueQuestResult();
  void ApiNextStageQuestResult();

  // The rewards of the stored clear answer and the battle row, picture-book states updated.
  static DuelResultDialog::_REWARD_LIST collectRewards(const TableRows& rows);

 private:
  void queue(int code, const std::string& first, void (DuelQuestCalls::*onSuccess)(),
             void (DuelQuestCalls::*retry)(), const char* errorLog);
  void clearSucceeded();
  void continueSucceeded();
  void nextBattleSucceeded();
  void raiseTutorialStep();
  void closeResultAndRetry();

  DuelScene& scene_;
  // While the error dialog's "リトライ" runs: the call it queues re-sends the failed one.
  bool resending_ = false;
};
