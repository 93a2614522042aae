// The quest result page's reveal, a state a frame: the EXP count-up, the EXP
// bar filling span by span with a rank-up at each full span, the ticket and
// picture book notices, and at last the buttons.
#include <algorithm>

#include "data/GameStatus.h"
#include "data/UnitData.h"
#include "duel/DuelResultDialog.h"
#include "duel/DuelResultDialogInternal.h"
#include "engine/base/Log.h"
#include "ui/DialogLayer.h"
#include "ui/FlexibleWindow.h"

using namespace DuelResultDialogInternal;

namespace {

constexpr engine::Size2 kBookNoticeSize{512, 390};
constexpr uint16_t kBookTitleSize = 35;

}  // namespace

void DuelResultDialog::updateQuestResult() {
  if (revealBasicReward()) return;
  switch (updateState_) {
    case 2:
      if (questExpNum_ < 1 || countUp(questExpLabel_.get(), "%d", questExpNum_)) updateState_ = 3;
      break;
    case 3:
      if (questExpNum_ > 0) {
        fillExpBar();
      } else {
        updateState_ = 5;
      }
      break;
    case 4:
      if (!fRanckUpDialog_) afterExpBar();
      break;
    case 5:
      updateState_ = 6;
      if (fTicketOverDialog_) GetTicketOverDialog(int(baseGlobalZ_) + kNoticeZ);
      break;
    case 6:
      if (fTicketOverDialog_) break;
      count_ = 0;
      if (rewardList_.releaseBookUnitId < 1) {
        updateState_ = 8;
      } else {
        updateState_ = 7;
        openReleaseBookNotice();
      }
      break;
    case 7:
      if (fReleaseUnitDialog_) break;
      count_ = 0;
      updateState_ = 8;
      break;
    case 8:
      updateState_ = 9;
      setButtonsLive(true);
      break;
    default:
      break;
  }
}

void DuelResultDialog::fillExpBar() {
  const int span = std::max(0, questTargetExpNum_ - questBeforeExpNum_);
  const int shown = int(float(questBeforeExpNum_) + count_ / float(animFrame_) * float(std::min(questExpNum_, span)));
  showNextExp(shown);
  expBarTimer_->setPercent(percentOf(float(shown), questTargetExpNum_));
  count_ += 1;
  if (count_ <= float(animFrame_)) return;
  count_ = 0;
  // A span of 0 or less (a broken rank table) would rank up for nothing, again and again.
  if (questTargetExpNum_ > 0 && questBeforeExpNum_ + questExpNum_ >= questTargetExpNum_) {
    updateState_ = 4;
    rankUp();
  } else {
    updateState_ = 5;
  }
}

void DuelResultDialog::rankUp() {
  PlayerStatus& player = GameStatus::getInstance().playerStatus;
  const int oldRank = player.rank;
  player.rank += 1;
  player.stamina = player.staminaMax;
  GetQuestRunkUpDialog(int(baseGlobalZ_) + kNoticeZ, oldRank, player.rank);
  player.crystal += 1;
}

// The next span starts empty; what the last fill left over fills it again.
void DuelResultDialog::afterExpBar() {
  questExpNum_ -= std::max(0, questTargetExpNum_ - questBeforeExpNum_);
  questTargetExpNum_ = GameStatus::getInstance().getNextExp(GameStatus::getInstance().playerStatus.rank);
  questBeforeExpNum_ = 0;
  showNextExp(0);
  expBarTimer_->setPercent(0);
  updateState_ = questExpNum_ > 0 ? 3 : 5;
}

void DuelResultDialog::openReleaseBookNotice() {
  fReleaseUnitDialog_ = true;
  DialogLayer* dialog = DialogLayer::create(true);
  FlexibleWindow* window = dialog ? dialog->makeTemplateDialog(layer_.get(), kBookNoticeSize, "O　K",
                                                               [this](int) { fReleaseUnitDialog_ = false; })
                                  : nullptr;
  if (!window) {
    fReleaseUnitDialog_ = false;
    return;
  }
  // Its button is the only way on: the reveal waits for it.
  dialog->setBackkeyClose(false);
  dialog->setZ(int(baseGlobalZ_) + kNoticeZ);
  const float h = window->contentSize().h;
  centred(window, "- 図鑑解放 -", {256, h - kTitleDrop}, kBookTitleSize);
  const std::string name = UnitData::getInstance().getName(rewardList_.releaseBookUnitId);
  addLabel(window,
           engine::strf("%sの図鑑詳細\nページが解放されました！\n\nその他→図鑑から、\n詳細を確認することができます",
                        name.c_str()),
           {256, h - kTextDrop}, {0.5f, 1}, engine::HAlign::Centre);
}
