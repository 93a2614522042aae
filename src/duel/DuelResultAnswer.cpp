/*
 * Turns the button press a result dialog has stored into the duel's next step. The press is reset
 * to none before any callback or close action runs, so asking again on a later frame does not
 * repeat the step; presses not handled here stay stored and give false.
 */
#include "duel/DuelResultAnswer.h"

#include "data/GameStatus.h"
#include "duel/DuelHubReturn.h"
#include "engine/act/Act.h"

bool DuelResultAnswer::answer(DuelResultDialog& dialog, const SceneSide& side) {
  switch (dialog.getPushNum()) {
    case DuelResultDialog::E_PUSH_DECK_EDIT:
      closeToHub(dialog, side, kDeckPage);
      break;
    case DuelResultDialog::E_PUSH_QUEST_OK:
      closeToHub(dialog, side, kQuestPage);
      break;
    case DuelResultDialog::E_PUSH_NEXT:
      dialog.setPushNum(DuelResultDialog::E_PUSH_NONE);
      if (side.nextBattle) side.nextBattle();
      break;
    case DuelResultDialog::E_PUSH_CONTINUE_YES:
      dialog.setPushNum(DuelResultDialog::E_PUSH_NONE);
      if (side.continueQuest) side.continueQuest();
      break;
    case DuelResultDialog::E_PUSH_CONTINUE_NO:
      GameStatus::getInstance().setContinue(0);
      closeToHub(dialog, side, kQuestPage);
      break;
    default:
      return false;
  }
  return true;
}

void DuelResultAnswer::closeToHub(DuelResultDialog& dialog, const SceneSide& side, uint16_t page) {
  dialog.setPushNum(DuelResultDialog::E_PUSH_NONE);
  if (side.leave) side.leave();
  // The page is captured by value because the hub call runs only after the closing shrink, long
  // after this function has returned.
  dialog.run(engine::act::sequence({dialog.GetCloseAction(false), engine::act::call([page] { DuelHubReturn::toHub(page); })}));
}
