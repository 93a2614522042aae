// The leader and favourite buttons: the picture-book check, the protect call
// and, once the server has agreed, the new badges.
#include "api/ApiCallType.h"
#include "data/GameStatus.h"
#include "scenes/DeckProtect.h"
#include "scenes/SceneDeck.h"
#include "ui/DialogLayer.h"

namespace {

constexpr engine::Size2 kRefusalSize{512, 256};

}  // namespace

// leader chooses between the two marks: true for the leader, false for the favourite. The serial
// must belong to a unit the player has, otherwise nothing is sent.
void SceneDeck::setLeader(uint64_t serial, bool leader) {
  GameStatus& game = GameStatus::getInstance();
  const GameStatus::PlayerCardData* card = game.searchPlayerUnit(serial);
  if (!card) return;
  // A favourite skips this check. A refused leader ends here even when the dialog could not be
  // created, so no request goes out.
  if (leader && !DeckProtect::mayLead(game, card->unitId)) {
    if (DialogLayer* dialog = DialogLayer::create(true))
      dialog->makeTemplateDialogWithText(dialogLayer_, kRefusalSize, kRefusalButton, kLeaderRefusal, [](int) {});
    return;
  }
  apiManager_.resetMember();
  apiManager_.addApiProcess(API_SET_PROTECT, DeckProtect::requestText(game.playerCards, serial, leader), "");
  apiManager_.setDLEndCallback([this, serial, leader] { onProtectSaved(serial, leader); });
  apiManager_.setDLErrCallback([] {});
}

// The badges are drawn from the data, so the change has to be applied before the boxes are
// refreshed.
void SceneDeck::onProtectSaved(uint64_t serial, bool leader) {
  DeckProtect::apply(GameStatus::getInstance(), serial, leader);
  TabRefresh();
}
