// The normal duel's result page, with the trade rank, and the two continue
// offers after a lost battle.
#include <algorithm>

#include "data/GameStatus.h"
#include "duel/DuelResultDialog.h"
#include "duel/DuelResultDialogInternal.h"
#include "engine/base/Log.h"

using namespace DuelResultDialogInternal;

namespace {

// Lower than the notices' frame, since it holds just a title, a two-line question and one row of
// buttons.
constexpr engine::Size2 kContinueSize{540, 280};
constexpr uint16_t kSmallTextSize = 20;  // the trade rank's long texts inside the window

}  // namespace

// --- the normal duel page

void DuelResultDialog::buildNormalDuel() {
  const engine::Vec2 centre = screenCentre();
  engine::Sprite* window = addWindow(kQuestWindow, {centre.x, centre.y + kWindowLift});
  const engine::Size2 size = window->contentSize();
  centred(window, "対戦リザルト", {size.w / 2, size.h / 2 + 130});
  centred(window, engine::strf("結果：%s", won_ ? "勝利" : "敗北"), {size.w / 2, size.h / 2 + 90});
  centred(window, "獲得報酬", {110, size.h / 2 + 50});
  // Only this branch makes the gold label and sets the amount. Without coins both stay empty, and
  // the reveal skips its count for that reason.
  if (rewardList_.goldNum > 0) {
    addPicture(window, "status_coin.png", {70, size.h / 2 - 10});
    questGoldLabel_ = rightAligned(window, "0枚", {240, size.h / 2 - 10});
    questGoldNum_ = rewardList_.goldNum;
  } else {
    centred(window, "なし", {110, size.h / 2 - 10});
  }
  addTradeRank(window);
  questButton_ = addButtons(window);
  addButton(questButton_.get(), "O　K", {size.w / 2, -100}, [this](engine::MenuButton*) {
    playSE(SoundManager::SE_DECIDE);
    // The press is only recorded. DuelResultAnswer does not handle this value, so it stays until
    // the duel itself resets it.
    pushNum_ = E_PUSH_DUEL_OK;
  });
  // Keeps the button dead until the reveal is over; updateNormalDuel() frees it.
  setButtonsLive(false);
}

void DuelResultDialog::addTradeRank(engine::Node* window) {
  const engine::Size2 size = window->contentSize();
  const float x = size.w - 150;
  centred(window, "トレード可能ユニットランク", {x, size.h / 2 + 50}, kSmallTextSize);
  const int rank = rewardList_.tradeRank;
  if (rank <= 0) {
    centred(window, "なし", {x, size.h / 2 - 10});
    return;
  }
  // Ranks run in groups of three: the group picks the first picture and the place within it the
  // second. Rank 1 gives 01 and 01, rank 7 gives 03 and 01, and 15 or more gives 05 and 03, which
  // keeps the names within the range of pictures.
  const int m = std::min(rank, 15) - 1;
  addPicture(window, engine::strf("unit_rarity_%02d.png", m / 3 + 1), {x - 30, size.h / 2 - 10});
  addPicture(window, engine::strf("echar_00_%02d.png", m % 3 + 1), {x + 30, size.h / 2 - 10});
  if (won_) {
    // Takes the uncapped rank, so a streak of 20 reads 20 although the pictures stop at 15.
    centred(window, engine::strf("現在%d連勝中！", rank), {x, size.h / 2 - 60});
    return;
  }
  centred(window, engine::strf("%d連勝", rank), {x, size.h / 2 - 60});
  addPicture(window, "badge_new.png", {x + 90, size.h / 2 + 10});
  centred(window, "トレード可能ランクアップ！", {x, size.h / 2 - 100}, kSmallTextSize);
}

void DuelResultDialog::updateNormalDuel() {
  // True means the frame was spent on the wait or the count-up, so the buttons come alive on the
  // frame after the count ends.
  if (revealBasicReward()) return;
  switch (updateState_) {
    case 2:
      // Moving on to 3 makes this step run once; later frames fall through to the default.
      updateState_ = 3;
      setButtonsLive(true);
      break;
    default:
      break;
  }
}

// --- the continue pages

void DuelResultDialog::buildContinue(const char* question, const char* left, const char* right, E_PUSH_BTN leftPush,
                                     E_PUSH_BTN rightPush, bool spendsCrystals) {
  ExtendScale9Sprite* window = noticeFrame(kContinueSize);
  window->setPosition(screenCentre());
  layer_->add(window);
  const engine::Size2 size = window->contentSize();
  centred(window, "コンティニュー", {size.w / 2, size.h - kTitleDrop});
  centred(window, question, {size.w / 2, size.h - kTextDrop});
  questButton_ = addButtons(window);
  // Builds the handler of one button. The inner lambda copies its values because this helper is
  // gone by the time a button is pressed.
  auto answer = [this, spendsCrystals](E_PUSH_BTN push, bool spend) {
    return [this, spendsCrystals, push, spend](engine::MenuButton*) {
      playSE(SoundManager::SE_DECIDE);
      // Only the right button of the duel's offer spends. If StoneUse returns false, the press is
      // dropped before anything is stored, and the offer stays open for another answer.
      if (spend && !GameStatus::getInstance().playerStatus.StoneUse(layer_.get(), kRetryCrystals)) return;
      // In the duel's offer either accepted answer ends the dialog's hold on touches at once. It
      // comes after the payment, so a refused one leaves the listener in place.
      if (spendsCrystals) engine::Stage::instance().input().remove(touchListener_.get());
      pushNum_ = push;
    };
  };
  addButton(questButton_.get(), left, {size.w / 4, kNoticeButtonY}, answer(leftPush, false));
  // Passing spendsCrystals as the second argument makes the quest's "はい" free here and the duel's
  // "再挑戦" cost crystals.
  addButton(questButton_.get(), right, {size.w * 3 / 4, kNoticeButtonY}, answer(rightPush, spendsCrystals));
}
