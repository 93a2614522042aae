// The duel's end: the result type, the end animation, the result dialogs
// and the answers to their buttons, and the way back to the hub.
#include "data/GameStatus.h"
#include "duel/DuelHubReturn.h"
#include "duel/DuelResultAnswer.h"
#include "duel/DuelScene.h"
#include "engine/act/Act.h"

// The battle now played decides, which after "次へ" is no longer the scene's first (QuestId).
DuelBaseScene::E_RESULT_TYPE DuelScene::wonQuestResult(const QuestData& quests,
                                                       const QuestData::QesStatus_Data& battle) {
  // Only the stage's last battle can give a clear type. Which one depends on the clear state as it
  // stands here, before openResult reports the win.
  if (!quests.isStageLastBattle(battle.battleId, battle.stageNo)) return E_RESULT_WIN;
  return quests.isStageClear(battle.battleId) ? E_RESULT_STAGE_CLEAR : E_RESULT_STAGE_FIRST_CLEAR;
}

// Takes the non-zero result of IsGameEnd: below 0 the player lost, 1 means the player won. The end
// animation then leads to E_PHASE_RESULT and so to openResult.
void DuelScene::endDuel(int result) {
  DuelBoard& b = board();
  b.Result = result;
  closeLists();
  GameStatus& status = GameStatus::getInstance();
  if (result < 0) {
    status.setContinue(0);
    ResultType = E_RESULT_LOSE;
  } else if (b.QuestId != -1) {
    ResultType = wonQuestResult(status.questData, status.currentBattle);
  } else {
    ResultType = E_RESULT_WIN;
  }
  Phase = E_PHASE_END_ANIM;
  // The loser's gauge fades out; then the winner's last acting unit shows.
  const int loser = result < 0 ? 0 : 1;
  // onTouchEnded lets a tap skip the animation only when this layer is at 255.
  get_DirectionLayer()->setOpacity(0);
  // With result 1 the loser is side 1, so the unit shown comes from side 1 - 1 = 0; after a loss
  // it comes from side 1.
  run(engine::act::sequence(
      {engine::act::together({engine::act::delay(kEndPause), presentation().gauges().FadeOutLife(loser)}),
       presentation().startEnd().GetEndAnim(b.LastActionUnitId[1 - loser], ResultType,
                                            [this] { Phase = E_PHASE_RESULT; })}));
}

void DuelScene::openResult() {
  // An earlier dialog left here would have its button read by update while the new result is still
  // awaited.
  setResultLayer(nullptr);
  Phase = E_PHASE_RESULT_WAIT;
  const bool won = getResult() == 1;
  if (getQuestId() == -1) {
    openDialog(DuelResultDialog::E_DIALOG_NORMAL_DUEL, kNormalResultLocalZ, won);
  } else if (!won) {
    openDialog(DuelResultDialog::E_DIALOG_QUEST_CONTINUE, kContinueLocalZ, false);
  } else if (questWonCall) {
    questWonCall();
  } else {
    openDialog(DuelResultDialog::E_DIALOG_QUEST_RESULT, kNormalResultLocalZ, true);
  }
}

void DuelScene::openDialog(DuelResultDialog::E_DIALOG_TYPE type, int localZ, bool won) {
  DuelResultDialog* dialog = DuelResultDialog::create(type, DuelResultDialog::_REWARD_LIST{}, kResultZ, won);
  if (!dialog) return;
  presentation().startEnd().ClearEndAnim();
  add(dialog, localZ);
  setResultLayer(dialog);
  dialog->run(dialog->GetOpenAction());
}

// Needs a result layer with a pressed button, which update checks. A won tutorial battle comes
// first, then DuelResultAnswer; what that does not take falls to the switch.
void DuelScene::answerResult() {
  DuelResultDialog& dialog = *getResultLayer();
  DuelResultAnswer::SceneSide side;
  side.leave = [this] {
    Phase = E_PHASE_EXIT;
    ContinueNum = 0;
  };
  side.nextBattle = [this] {
    ContinueNum = 0;
    if (nextBattleCall) nextBattleCall();
  };
  side.continueQuest = [this] {
    if (continueCall) continueCall();
  };
  if (getTutorialNum() >= 0 && dialog.getPushNum() == DuelResultDialog::E_PUSH_QUEST_OK) {
    dialog.setPushNum(DuelResultDialog::E_PUSH_NONE);
    ContinueNum = 0;
    Phase = E_PHASE_TUTORIAL_END;
    // Without the reserve set now, tutorialRead could hold on the next frame and the scene would
    // leave for the hub before the page opens.
    getTutorialDialog()->setfShowReserve(true);  // the page opens once the result has closed
    run(engine::act::sequence({engine::act::onNode(&dialog, dialog.GetCloseAction(true)),
                               engine::act::call([this] { openTutorialPage(true); })}));
    return;
  }
  if (DuelResultAnswer::answer(dialog, side)) return;
  const DuelResultDialog::E_PUSH_BTN pushed = dialog.getPushNum();
  // Cleared once read, or update would answer the same press again on the next frame.
  dialog.setPushNum(DuelResultDialog::E_PUSH_NONE);
  switch (pushed) {
    case DuelResultDialog::E_PUSH_DUEL_OK:
      // A lost duel does not leave yet: the continue dialog becomes the result layer, and update
      // waits for its button in the same phase.
      if (getResult() != 1) {
        dialog.run(dialog.GetCloseAction(true));
        openDialog(DuelResultDialog::E_DIALOG_DUEL_CONTINUE, kContinueLocalZ, false);
        break;
      }
      Phase = E_PHASE_EXIT;
      leaveTo(kDuelPage);
      break;
    case DuelResultDialog::E_PUSH_DUEL_RETRY:
    case DuelResultDialog::E_PUSH_DUEL_GIVE_UP:
      Phase = E_PHASE_EXIT;
      leaveTo(kDuelPage);
      break;
    default:
      break;
  }
}

// Callers set E_PHASE_EXIT first, so no further press is answered during the closing. The page is
// captured by value, as the call outlives this method.
void DuelScene::leaveTo(uint16_t page) {
  DuelResultDialog* dialog = getResultLayer();
  dialog->run(engine::act::sequence(
      {dialog->GetCloseAction(false), engine::act::call([page] { DuelHubReturn::toHub(page); })}));
}
