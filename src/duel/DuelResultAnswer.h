#pragma once
// What the duel does with the quest result page's pressed button: "デッキ編集" and "O　K"
// close the dialog and return to the hub's deck or quest page, "次へ" starts the next battle.
// The scene's own steps come in as callbacks; the returns go through DuelHubReturn.
#include <functional>

#include "duel/DuelResultDialog.h"

class DuelResultAnswer {
 public:
  static constexpr uint16_t kDeckPage = 4;
  static constexpr uint16_t kQuestPage = 2;

  struct SceneSide {
    std::function<void()> leave;       // the scene's bookkeeping before it leaves for the hub
    std::function<void()> nextBattle;  // the server call that starts the next battle
  };

  // Answers and resets a pressed quest result button; any other button stays for the
  // caller. True when it answered.
  static bool answer(DuelResultDialog& dialog, const SceneSide& side);

 private:
  static void closeToHub(DuelResultDialog& dialog, const SceneSide& side, uint16_t page);
};
