// The quest result page as it opens: the quest and stage names, the basic
// reward's counters, the EXP bar, the one kind of reward (added to the game
// state here), the buttons and the strip of the stage's battles.
#include <algorithm>

#include "data/GameStatus.h"
#include "duel/DuelResultDialog.h"
#include "duel/DuelResultDialogInternal.h"
#include "duel/Unit.h"
#include "engine/base/Log.h"
#include "ui/ExtendArmature.h"

using namespace DuelResultDialogInternal;

void DuelResultDialog::buildQuestResult() {
  GameStatus& game = GameStatus::getInstance();
  // Target and standing are read before the battle's EXP is added below, so the bar can start from
  // where the player stood. Moving the addition up would change the starting point.
  questTargetExpNum_ = game.getNextExp(game.playerStatus.rank);
  questBeforeExpNum_ = int(game.getNowRankExp());
  questExpNum_ = rewardList_.expNum;
  game.playerStatus.exp += rewardList_.expNum;
  fRanckUpDialog_ = false;

  const engine::Vec2 centre = screenCentre();
  engine::Sprite* window = addWindow(kQuestWindow, {centre.x, centre.y + kWindowLift});
  const engine::Size2 size = window->contentSize();
  centred(window, game.currentBattle.questName, {size.w / 2, size.h / 2 + 130});
  centred(window, game.currentBattle.stageName, {size.w / 2, size.h / 2 + 90});
  addQuestCounters(window);
  addExpBar(window);
  addReward(window);
  addQuestButtons(window);
  addStageStrip();
}

void DuelResultDialog::addQuestCounters(engine::Node* window) {
  const engine::Size2 size = window->contentSize();
  centred(window, "基本報酬", {110, size.h / 2 + 50});
  addPicture(window, "status_coin.png", {70, size.h / 2 - 10});
  questGoldLabel_ = rightAligned(window, "0枚", {240, size.h / 2 - 10});
  // The labels start at zero and the amount is kept aside for the reveal. The normal duel makes
  // its gold label in the same place.
  questGoldNum_ = rewardList_.goldNum;
  addPicture(window, "status_exp.png", {70, size.h / 2 - 50});
  questExpLabel_ = rightAligned(window, "0", {240, size.h / 2 - 50});
}

void DuelResultDialog::addExpBar(engine::Node* window) {
  engine::Sprite* frame = addPicture(window, "result_expframe.png", {160, 85});
  const engine::Size2 box = frame->contentSize();
  expBarSprite_ = pictureOrEmpty("result_expbar.png");
  expBarTimer_ = engine::ProgressBar::create(expBarSprite_.get());
  // Anchored at its top left corner and placed 5 inside the frame's own corner. The frame is
  // centred on 160, 85, so a frame 300 wide would put the bar's left edge at 15.
  expBarTimer_->setAnchor({0, 1});
  expBarTimer_->setPosition(160 - box.w / 2 + 5, 85 + box.h / 2 - 5);
  window->add(expBarTimer_.get());
  // With 50 of 200 EXP the bar opens at 25 percent. The cap holds it at full if the standing is
  // already above the target.
  expBarTimer_->setPercent(std::min(100.0f, percentOf(float(questBeforeExpNum_), questTargetExpNum_)));
  nextExpLabel_ = rightAligned(window, "", {window->contentSize().w / 2 - 20, 55});
  showNextExp(questBeforeExpNum_);
}

// A target of 200 with 50 shown reads "あと150".
void DuelResultDialog::showNextExp(int shown) { nextExpLabel_->setText(engine::strf("あと%d", questTargetExpNum_ - shown)); }

// One kind of reward only: units, else tickets, else coins. The hub's next start reloads the
// player record, so what is not added here is not lost.
void DuelResultDialog::addReward(engine::Node* window) {
  PlayerStatus& player = GameStatus::getInstance().playerStatus;
  if (!rewardList_.unitIds.empty()) {
    addRewardUnits(window);
  } else if (rewardList_.ticketNum >= 1) {
    addRewardCount(window, "獲得アイテム", "status_ticket.png", rewardList_.ticketNum);
    // Summed in 64 bits, so a large reward cannot overflow before it is cut to the limit.
    const long long tickets = static_cast<long long>(player.ticket) + rewardList_.ticketNum;
    // With 98 tickets, a reward of 5 and a limit of 100, the player ends at 100 and the flag is
    // raised; reaching exactly 100 does not raise it.
    fTicketOverDialog_ = tickets > player.ticketMax;
    player.ticket = int(std::min<long long>(tickets, player.ticketMax));
  } else if (rewardList_.coinNum >= 1) {
    addRewardCount(window, "獲得コイン", "status_coin.png", rewardList_.coinNum);
    // Coins above the limit are dropped as well, but no flag is raised for them.
    player.gold = int(std::min<long long>(static_cast<long long>(player.gold) + rewardList_.coinNum, player.goldMax));
  } else {
    centred(window, "なし", {412, 117});
  }
}

// The list must not be empty, because the row's width is divided by its length; addReward() checks
// that first.
void DuelResultDialog::addRewardUnits(engine::Node* window) {
  const engine::Size2 size = window->contentSize();
  leftAligned(window, "獲得ユニット", {320, size.h / 2 + 50});
  const int n = int(rewardList_.unitIds.size());
  const int step = 200 / n;
  // The units share a row 200 wide around the middle of the window's right half, moved 15 to the
  // left. In a window 640 wide, two units have a step of 100 and stand at 415 and 515.
  const float first = size.w / 2 + size.w / 4 - 100 + float(step / 2) - 15;
  for (int i = 0; i < n; ++i) {
    const int unitId = rewardList_.unitIds[size_t(i)];
    Unit* unit = Unit::create();
    unit->SetUnitData(unitId, 0, 1, false);
    unit->setPosition(first + float(step * i), size.h / 2 - 50);
    unit->setVisible(true);
    unit->SetUnitVisible(true, true, true, true, false);
    if (unit->getLockArmature()) unit->getLockArmature()->setVisible(false);
    window->add(unit);
    // The unit joins the player's units here, while the page is built, and not when a button is
    // pressed.
    GameStatus::getInstance().addPlayerUnit(unitId);
  }
}

void DuelResultDialog::addRewardCount(engine::Node* window, const char* title, const char* icon, int count) {
  const engine::Size2 size = window->contentSize();
  leftAligned(window, title, {320, size.h / 2 + 50});
  addPicture(window, icon, {size.w / 2 + 80, size.h / 2 - 40});
  rightAligned(window, engine::strf("%d枚", count), {size.w / 2 + 220, size.h / 2 - 40});
}

void DuelResultDialog::addQuestButtons(engine::Node* window) {
  const float w = window->contentSize().w;
  questButton_ = addButtons(window);
  auto press = [this](E_PUSH_BTN push) {
    return [this, push](engine::MenuButton*) {
      playSE(SoundManager::SE_DECIDE);
      pushNum_ = push;
    };
  };
  GameStatus& game = GameStatus::getInstance();
  // After the stage's last battle there is no next one to start, so the page offers a single
  // button back to the quests.
  if (game.questData.isStageLastBattle(game.currentBattle.battleId)) {
    addButton(questButton_.get(), "O　K", {w / 2, kButtonY}, press(E_PUSH_QUEST_OK));
  } else {
    addButton(questButton_.get(), "デッキ編集", {w / 4, kButtonY}, press(E_PUSH_DECK_EDIT),
              DecorateLabel::kFiveLetterButtonSize);
    addButton(questButton_.get(), "次へ", {w * 3 / 4, kButtonY}, [this](engine::MenuButton*) {
      playSE(SoundManager::SE_DECIDE);
      // When the unit limit check returns false, no press is stored; the page stays open and the
      // button can be tried again.
      if (GameStatus::getInstance().checkUserUnitLimit(layer_.get())) pushNum_ = E_PUSH_NEXT;
    });
  }
  // Grey until the reveal is over, so the page cannot be left halfway through it.
  setButtonsLive(false);
}

// The faces of the stage's battles up to the current one, blanks after it, and the arrows
// between them; the arrow leaving the current battle is the one that moves.
void DuelResultDialog::addStageStrip() {
  const engine::Vec2 centre = screenCentre();
  engine::Sprite* strip = addWindow(kStripWindow, {centre.x, centre.y - kStripDrop});
  const GameStatus& game = GameStatus::getInstance();
  const QuestData::QesStatus_Data& current = game.currentBattle;
  // Points into the quest table's own rows, which holds because nothing in this method changes
  // them.
  std::vector<const QuestData::QesStatus_Data*> battles;
  // Stays -1 if the current battle is not among the stage's rows; then each face is blank and no
  // arrow moves.
  int k = -1;
  for (const auto& row : game.questData.rows) {
    if (row.questId != current.questId || row.stageNo != current.stageNo) continue;
    if (row.battleId == current.battleId) k = int(battles.size());
    battles.push_back(&row);
  }
  const int n = int(battles.size());
  // Leaves the strip's window empty and keeps the spacing below from working with a count of 0.
  if (n == 0) return;
  const float width = strip->contentSize().w;
  // The margin halves with each further battle, down towards 48: two faces start at 176, three at
  // 112 and five at 64. The shift is capped at 31, since shifting an int by its full width or more
  // is undefined. A single face stands in the middle.
  const int x0 = n == 1 ? int(width / 2) : (256 >> std::min(n - 1, 31)) + 48;
  // In a strip 640 wide, three faces have a step of 208 and stand at 112, 320 and 528. A single
  // face must not get here, as it would divide by zero.
  const int step = n == 1 ? 0 : int((width - 2 * float(x0)) / float(n - 1));
  auto faceX = [&](int i) { return float(x0 + step * i); };
  for (int i = 0; i < n; ++i) {
    // Battles after the current one use id 0 and so the picture unit_face_00000.png, which keeps
    // their leaders hidden.
    const int unitId = i <= k ? battles[size_t(i)]->leaderUnitId : 0;
    engine::Sprite* face = addPicture(strip, engine::strf("unit_face_%05d.png", unitId), {faceX(i), kFaceY});
    if (i == k) {
      const engine::Size2 box = face->contentSize();
      addPicture(face, "icon_quest_now.png", {box.w / 2, box.h / 2});
    }
  }
  // One arrow fewer than faces, so on the stage's last battle none of them leaves the current face
  // and all stand still.
  for (int i = 0; i + 1 < n; ++i) {
    ExtendArmature* arrow = ExtendArmature::create(kNextArmature);
    if (!arrow) continue;
    arrow->setPosition((faceX(i) + faceX(i + 1)) / 2, kFaceY);
    strip->add(arrow);
    arrow->playIndex(0);
    // The animation is started for each arrow first, and those not leaving the current battle are
    // then stopped at a fixed frame.
    if (i != k) {
      arrow->setPosition(arrow->position().x - kArrowShift, kFaceY);
      arrow->holdAt(kArrowHeldFrame);
    }
  }
}
