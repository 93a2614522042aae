#pragma once
// What the duel does with a pressed button of the quest pages: "デッキ編集" and "O　K" close
// the dialog and return to the hub's deck or quest page, "次へ" starts the next battle; after
// a loss "はい" pays for the continue and "いいえ" gives the battle up for the quest page. The
// scene's own steps come in as callbacks; the returns go through DuelHubReturn.
#include <functional>

#include "duel/DuelResultDialog.h"

class DuelResultAnswer {
 public:
  static constexpr uint16_t kDeckPage = 4;
  static constexpr uint16_t kQuestPage = 2;

  struct SceneSide {
    std::function<void()> leave;       // the scene's bookkeeping before it leaves for the hub
    std::function<void()> nextBattle;  // the server call that starts the next battle
    std::function<void()> continueQuest;  // the server call that pays for the continue
  };

  // Answers and resets a pressed button of the quest pages; any other button stays for the
  // caller. True when it answered.
  static bool answer(DuelResultDialog& dialog, const SceneSide& side);

 private:
  static void closeToHub(DuelResultDialog& dialog, const SceneSide& side, uint16_t page);
};
