#include "duel/DuelResultDialog.h"

#include <algorithm>
#include <cmath>

#include "data/GameStatus.h"
#include "data/UnitData.h"
#include "duel/Unit.h"
#include "engine/act/Act.h"
#include "engine/base/Log.h"
#include "engine/base/Make.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/nodes/MenuButton.h"
#include "engine/stage/Stage.h"
#include "ui/DialogLayer.h"
#include "ui/ExtendArmature.h"
#include "ui/ExtendScale9Sprite.h"
#include "ui/FlexibleWindow.h"
#include "ui/SoundManager.h"

namespace {

namespace act = engine::act;

constexpr engine::Size2 kNoticeSize{540, 360};
constexpr engine::Size2 kContinueSize{540, 280};
constexpr engine::Size2 kBookNoticeSize{512, 390};
constexpr engine::Size2 kCrystalNoticeSize{480, 480};
constexpr engine::Rect2 kNoticeInsets{32, 32, 32, 32};
constexpr uint8_t kNoticeDim = 128;
constexpr uint16_t kNoticeTitleSize = 40;
constexpr uint16_t kBookTitleSize = 35;
constexpr uint16_t kSmallTextSize = 20;  // the trade rank's long texts inside the window
constexpr float kTitleDrop = 50;
constexpr float kTextDrop = 100;
constexpr float kNoticeButtonY = 50;
constexpr float kCrystalNoticeShrink = 0.1f;
constexpr double kMenuCloseTime = 0.25;

engine::Vec2 screenCentre() {
  const engine::Size2 screen = engine::Stage::instance().view().visibleSize();
  return {screen.w / 2, screen.h / 2};
}

engine::Sprite* pictureOrEmpty(const std::string& name) {
  engine::Sprite* sprite = engine::Sprite::createNamed(name);
  return sprite ? sprite : engine::Sprite::create();
}

// A decorated label in the shared font, its anchor at the point.
DecorateLabel* addLabel(engine::Node* parent, const std::string& text, engine::Vec2 at, engine::Vec2 anchor,
                        engine::HAlign align, uint16_t size = DecorateLabel::kDefaultSize) {
  DecorateLabel* label = DecorateLabel::create();
  if (!label) return nullptr;
  label->setTextSize(size);
  label->setAnchorPoint(anchor);
  label->setHorizon(align);
  label->setPosition(at);
  parent->add(label);
  label->setText(text);
  return label;
}

DecorateLabel* centred(engine::Node* parent, const std::string& text, engine::Vec2 at,
                       uint16_t size = DecorateLabel::kDefaultSize) {
  return addLabel(parent, text, at, {0.5f, 0.5f}, engine::HAlign::Centre, size);
}

DecorateLabel* rightAligned(engine::Node* parent, const std::string& text, engine::Vec2 at) {
  return addLabel(parent, text, at, {1, 0.5f}, engine::HAlign::Right);
}

DecorateLabel* leftAligned(engine::Node* parent, const std::string& text, engine::Vec2 at) {
  return addLabel(parent, text, at, {0, 0.5f}, engine::HAlign::Left);
}

engine::Sprite* addPicture(engine::Node* parent, const std::string& name, engine::Vec2 at) {
  engine::Sprite* sprite = pictureOrEmpty(name);
  sprite->setPosition(at);
  parent->add(sprite);
  return sprite;
}

ExtendScale9Sprite* noticeFrame(engine::Size2 size) {
  ExtendScale9Sprite* frame = ExtendScale9Sprite::createWithSpriteFrameName(DuelResultDialog::kNoticeWindow, kNoticeInsets);
  if (!frame) frame = ExtendScale9Sprite::create();
  frame->setContentSize(size);
  return frame;
}

void playSE(SoundManager::E_SE_TYPE effect) { SoundManager::GetInstance()->PlaySE(effect); }

float percentOf(float shown, int span) { return span > 0 ? shown / float(span) * 100 : 100; }

}  // namespace

DuelResultDialog* DuelResultDialog::create(E_DIALOG_TYPE type, const _REWARD_LIST& list, float baseZ, bool won) {
  return engine::make<DuelResultDialog>(type, list, baseZ, won);
}

DuelResultDialog::DuelResultDialog(E_DIALOG_TYPE type, const _REWARD_LIST& list, float baseZ, bool won)
    : type_(type), baseGlobalZ_(baseZ), rewardList_(list), won_(won) {}

DuelResultDialog::~DuelResultDialog() {
  if (touchListener_) engine::Stage::instance().input().remove(touchListener_.get());
}

bool DuelResultDialog::init() {
  if (!Layer::init()) return false;
  setVisible(false);
  layer_ = engine::Layer::create();
  if (!layer_) return false;
  add(layer_.get());
  engine::Stage& stage = engine::Stage::instance();
  stage.frames().addSheet(kMenuSheet, kMenuPicture);
  SoundManager::GetInstance()->PreLoadSE({SoundManager::SE_DECIDE, SoundManager::SE_CANCEL});

  touchListener_ = engine::TouchListener::create();
  touchListener_->setSwallow(true);
  touchListener_->onBegan = [this](const engine::Touch& t) { return onTouchBegan(t); };
  touchListener_->onEnded = [this](const engine::Touch& t) { onTouchEnded(t); };
  stage.input().addTouchListener(touchListener_.get(), layer_.get());
  // Hidden nodes still hear touches: the dialog keeps them only while it is shown.
  touchListener_->setEnabled(false);

  switch (type_) {
    case E_DIALOG_QUEST_RESULT:
      buildQuestResult();
      break;
    case E_DIALOG_NORMAL_DUEL:
      buildNormalDuel();
      break;
    case E_DIALOG_QUEST_CONTINUE:
      buildContinue("クリスタル#{i35}を1つ消費して\nコンティニューしますか？", "いいえ", "はい", E_PUSH_CONTINUE_NO,
                    E_PUSH_CONTINUE_YES, false);
      break;
    case E_DIALOG_DUEL_CONTINUE:
      buildContinue("クリスタル#{i35}を3つ消費して\nコンティニューしますか？", "諦める", "再挑戦",
                    E_PUSH_DUEL_GIVE_UP, E_PUSH_DUEL_RETRY, true);
      break;
  }
  stage.ticker().everyFrame(this);
  return true;
}

bool DuelResultDialog::onTouchBegan(const engine::Touch&) { return true; }

void DuelResultDialog::onTouchEnded(const engine::Touch&) {}

engine::TimedAction* DuelResultDialog::GetOpenAction() {
  engine::RcPtr<DuelResultDialog> self(this);
  return act::onNode(this, act::sequence({
                               act::call([self] {
                                 self->setScale(0);
                                 self->setVisible(true);
                                 self->touchListener_->setEnabled(true);
                               }),
                               act::scaleTo(kOpenTime, 1),
                           }));
}

engine::TimedAction* DuelResultDialog::GetCloseAction(bool remove) {
  engine::RcPtr<DuelResultDialog> self(this);
  std::vector<engine::TimedAction*> steps{act::call([self] { self->setScale(1); }), act::scaleTo(kCloseTime, 0),
                                          act::call([self] {
                                            self->setVisible(false);
                                            self->touchListener_->setEnabled(false);
                                          })};
  if (remove) {
    steps.push_back(act::call([self] {
      engine::Stage::instance().input().remove(self->touchListener_.get());
      self->detach();
    }));
  }
  return act::onNode(this, act::sequence(steps));
}

// --- building blocks

engine::Sprite* DuelResultDialog::addWindow(const char* picture, engine::Vec2 at) {
  engine::Sprite* window = pictureOrEmpty(picture);
  window->setPosition(at);
  layer_->add(window);
  return window;
}

engine::Menu* DuelResultDialog::addButtons(engine::Node* window) {
  engine::Menu* menu = engine::Menu::create();
  menu->setPosition(0, 0);
  menu->setCascadeColour(true);
  window->add(menu);
  return menu;
}

engine::MenuButton* DuelResultDialog::addButton(engine::Menu* menu, const std::string& text, engine::Vec2 at,
                                                engine::MenuButton::Callback callback, uint16_t textSize) {
  engine::MenuButton* item = engine::MenuButton::fromSprites(pictureOrEmpty(kButtonNormal),
                                                             pictureOrEmpty(kButtonSelected), nullptr, std::move(callback));
  item->setPosition(at);
  item->setCascadeColour(true);
  const engine::Size2 size = item->contentSize();
  // The letters grey with their button while it waits for the reveal.
  if (DecorateLabel* label = centred(item, text, {size.w / 2, size.h / 2}, textSize)) label->setCascadeColour(true);
  menu->add(item);
  return item;
}

void DuelResultDialog::setButtonsLive(bool live) {
  questButton_->setEnabled(live);
  // The menu's tint reaches its buttons and their letters; tinting both would grey twice.
  questButton_->setColour(live ? kWhite : kGrey);
}

// --- the quest result page

void DuelResultDialog::buildQuestResult() {
  GameStatus& game = GameStatus::getInstance();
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
  questGoldNum_ = rewardList_.goldNum;
  addPicture(window, "status_exp.png", {70, size.h / 2 - 50});
  questExpLabel_ = rightAligned(window, "0", {240, size.h / 2 - 50});
}

void DuelResultDialog::addExpBar(engine::Node* window) {
  engine::Sprite* frame = addPicture(window, "result_expframe.png", {160, 85});
  const engine::Size2 box = frame->contentSize();
  expBarSprite_ = pictureOrEmpty("result_expbar.png");
  expBarTimer_ = engine::ProgressBar::create(expBarSprite_.get());
  expBarTimer_->setAnchor({0, 1});
  expBarTimer_->setPosition(160 - box.w / 2 + 5, 85 + box.h / 2 - 5);
  window->add(expBarTimer_.get());
  expBarTimer_->setPercent(std::min(100.0f, percentOf(float(questBeforeExpNum_), questTargetExpNum_)));
  nextExpLabel_ = rightAligned(window, "", {window->contentSize().w / 2 - 20, 55});
  showNextExp(questBeforeExpNum_);
}

void DuelResultDialog::showNextExp(int shown) { nextExpLabel_->setText(engine::strf("あと%d", questTargetExpNum_ - shown)); }

// One kind of reward only: units, else tickets, else coins. The hub's next start reloads the
// player record, so what is not added here is not lost.
void DuelResultDialog::addReward(engine::Node* window) {
  PlayerStatus& player = GameStatus::getInstance().playerStatus;
  if (!rewardList_.unitIds.empty()) {
    addRewardUnits(window);
  } else if (rewardList_.ticketNum >= 1) {
    addRewardCount(window, "獲得アイテム", "status_ticket.png", rewardList_.ticketNum);
    const long long tickets = static_cast<long long>(player.ticket) + rewardList_.ticketNum;
    fTicketOverDialog_ = tickets > player.ticketMax;
    player.ticket = int(std::min<long long>(tickets, player.ticketMax));
  } else if (rewardList_.coinNum >= 1) {
    addRewardCount(window, "獲得コイン", "status_coin.png", rewardList_.coinNum);
    player.gold = int(std::min<long long>(static_cast<long long>(player.gold) + rewardList_.coinNum, player.goldMax));
  } else {
    centred(window, "なし", {412, 117});
  }
}

void DuelResultDialog::addRewardUnits(engine::Node* window) {
  const engine::Size2 size = window->contentSize();
  leftAligned(window, "獲得ユニット", {320, size.h / 2 + 50});
  const int n = int(rewardList_.unitIds.size());
  const int step = 200 / n;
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
  if (game.questData.isStageLastBattle(game.currentBattle.battleId)) {
    addButton(questButton_.get(), "O　K", {w / 2, kButtonY}, press(E_PUSH_QUEST_OK));
  } else {
    addButton(questButton_.get(), "デッキ編集", {w / 4, kButtonY}, press(E_PUSH_DECK_EDIT),
              DecorateLabel::kFiveLetterButtonSize);
    addButton(questButton_.get(), "次へ", {w * 3 / 4, kButtonY}, [this](engine::MenuButton*) {
      playSE(SoundManager::SE_DECIDE);
      if (GameStatus::getInstance().checkUserUnitLimit(layer_.get())) pushNum_ = E_PUSH_NEXT;
    });
  }
  setButtonsLive(false);
}

// The faces of the stage's battles up to the current one, blanks after it, and the arrows
// between them; the arrow leaving the current battle is the one that moves.
void DuelResultDialog::addStageStrip() {
  const engine::Vec2 centre = screenCentre();
  engine::Sprite* strip = addWindow(kStripWindow, {centre.x, centre.y - kStripDrop});
  const GameStatus& game = GameStatus::getInstance();
  const QuestData::QesStatus_Data& current = game.currentBattle;
  std::vector<const QuestData::QesStatus_Data*> battles;
  int k = -1;
  for (const auto& row : game.questData.rows) {
    if (row.questId != current.questId || row.stageNo != current.stageNo) continue;
    if (row.battleId == current.battleId) k = int(battles.size());
    battles.push_back(&row);
  }
  const int n = int(battles.size());
  if (n == 0) return;
  const float width = strip->contentSize().w;
  const int x0 = n == 1 ? int(width / 2) : (256 >> std::min(n - 1, 31)) + 48;
  const int step = n == 1 ? 0 : int((width - 2 * float(x0)) / float(n - 1));
  auto faceX = [&](int i) { return float(x0 + step * i); };
  for (int i = 0; i < n; ++i) {
    const int unitId = i <= k ? battles[size_t(i)]->leaderUnitId : 0;
    engine::Sprite* face = addPicture(strip, engine::strf("unit_face_%05d.png", unitId), {faceX(i), kFaceY});
    if (i == k) {
      const engine::Size2 box = face->contentSize();
      addPicture(face, "icon_quest_now.png", {box.w / 2, box.h / 2});
    }
  }
  for (int i = 0; i + 1 < n; ++i) {
    ExtendArmature* arrow = ExtendArmature::create(kNextArmature);
    if (!arrow) continue;
    arrow->setPosition((faceX(i) + faceX(i + 1)) / 2, kFaceY);
    strip->add(arrow);
    arrow->playIndex(0);
    if (i != k) {
      arrow->setPosition(arrow->position().x - kArrowShift, kFaceY);
      arrow->holdAt(kArrowHeldFrame);
    }
  }
}

void DuelResultDialog::update(float) {
  if (type_ == E_DIALOG_QUEST_RESULT) updateQuestResult();
  if (type_ == E_DIALOG_NORMAL_DUEL) updateNormalDuel();
}

bool DuelResultDialog::countUp(DecorateLabel* label, const char* format, int amount) {
  label->setText(engine::strf(format, int(count_ / float(animFrame_) * float(amount))));
  count_ += 1;
  if (count_ <= float(animFrame_)) return false;
  label->setText(engine::strf(format, amount));
  count_ = 0;
  return true;
}

// Both result pages wait half a count-up, then count the basic reward up.
bool DuelResultDialog::revealBasicReward() {
  switch (updateState_) {
    case 0:
      count_ += 1;
      if (count_ >= float(animFrame_ / 2)) {
        count_ = 0;
        updateState_ = 1;
      }
      break;
    case 1:
      if (questGoldNum_ <= 0 || countUp(questGoldLabel_.get(), "%d枚", questGoldNum_)) updateState_ = 2;
      break;
    default:
      return false;
  }
  return true;
}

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

// --- notices

void DuelResultDialog::openNotice(int z, const char* title, const std::string& text, bool DuelResultDialog::*flag) {
  this->*flag = true;
  engine::ColourLayer* notice = engine::ColourLayer::create({0, 0, 0}, kNoticeDim);
  if (!notice) {
    this->*flag = false;
    return;
  }
  layer_->add(notice, z);
  engine::RcPtr<engine::TouchListener> listener(engine::TouchListener::create());
  listener->setSwallow(true);
  listener->onBegan = [](const engine::Touch&) { return true; };
  engine::Stage::instance().input().addTouchListener(listener.get(), notice);

  ExtendScale9Sprite* window = noticeFrame(kNoticeSize);
  window->setPosition(screenCentre());
  notice->add(window);
  const engine::Size2 size = window->contentSize();
  float textTop = size.h - kTitleDrop;
  if (title) {
    centred(window, title, {size.w / 2, size.h - kTitleDrop}, kNoticeTitleSize);
    textTop = size.h - kTextDrop;
  }
  addLabel(window, text, {size.w / 2, textTop}, {0.5f, 1}, engine::HAlign::Centre);

  // The button lives inside the notice and the notice inside the dialog: plain pointers, so
  // that nothing holds itself.
  engine::Menu* menu = addButtons(window);
  engine::TouchListener* raw = listener.get();
  addButton(menu, "O　K", {size.w / 2, kNoticeButtonY}, [this, notice, raw, window, flag](engine::MenuButton*) {
    playSE(SoundManager::SE_DECIDE);
    engine::Stage::instance().input().remove(raw);
    window->run(act::sequence({
        act::scaleTo(kNoticeCloseTime, 0),
        act::call([this, flag] { this->*flag = false; }),
        act::onNode(notice, act::removeSelf()),
    }));
  });
}

void DuelResultDialog::GetQuestRunkUpDialog(int z, int oldRank, int newRank) {
  openNotice(z, "ランクアップ！",
             engine::strf("%dランクが%dランクになり、\nスタミナが全回復しました！\nランクアップボーナスとして\n"
                          "クリスタル#{i35}を1つゲットしました！",
                          oldRank, newRank),
             &DuelResultDialog::fRanckUpDialog_);
}

void DuelResultDialog::GetTicketOverDialog(int z) {
  openNotice(z, nullptr, "対戦チケットをこれ以上所持することができません", &DuelResultDialog::fTicketOverDialog_);
}

void DuelResultDialog::menuCloseCallback(engine::MenuButton*) {
  playSE(SoundManager::SE_CANCEL);
  engine::RcPtr<DuelResultDialog> self(this);
  layer_->run(act::sequence({act::scaleTo(kMenuCloseTime, 0), act::call([self] { self->detach(); })}));
}

void DuelResultDialog::GetQuestGetCrystalDialog(int z) {
  engine::Layer* notice = engine::Layer::create();
  if (!notice) return;
  layer_->add(notice, z);
  ExtendScale9Sprite* window = noticeFrame(kCrystalNoticeSize);
  window->setPosition(screenCentre());
  notice->add(window);
  const engine::Size2 size = window->contentSize();
  engine::Sprite* picture = addPicture(window, "main_result_01.png", {size.w / 2, size.h - kTextDrop});
  picture->setScale(std::min(1.0f, size.w / std::max(1.0f, picture->contentSize().w)));
  centred(window, "クエスト初クリアボーナス！\n\n#{c02}クリスタル#{i35}を１つ！\nゲットしました！\n",
          {size.w / 2, size.h / 2 - kTitleDrop});

  engine::RcPtr<engine::TouchListener> listener(engine::TouchListener::create());
  listener->setSwallow(true);
  listener->onBegan = [](const engine::Touch&) { return true; };
  engine::TouchListener* raw = listener.get();
  listener->onEnded = [notice, raw, window](const engine::Touch&) {
    engine::Stage::instance().input().remove(raw);
    window->run(act::sequence({act::scaleTo(kNoticeCloseTime, kCrystalNoticeShrink), act::onNode(notice, act::removeSelf())}));
  };
  engine::Stage::instance().input().addTouchListener(listener.get(), notice);
}

// --- the normal duel page

void DuelResultDialog::buildNormalDuel() {
  const engine::Vec2 centre = screenCentre();
  engine::Sprite* window = addWindow(kQuestWindow, {centre.x, centre.y + kWindowLift});
  const engine::Size2 size = window->contentSize();
  centred(window, "対戦リザルト", {size.w / 2, size.h / 2 + 130});
  centred(window, engine::strf("結果：%s", won_ ? "勝利" : "敗北"), {size.w / 2, size.h / 2 + 90});
  centred(window, "獲得報酬", {110, size.h / 2 + 50});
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
    pushNum_ = E_PUSH_DUEL_OK;
  });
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
  const int m = std::min(rank, 15) - 1;
  addPicture(window, engine::strf("unit_rarity_%02d.png", m / 3 + 1), {x - 30, size.h / 2 - 10});
  addPicture(window, engine::strf("echar_00_%02d.png", m % 3 + 1), {x + 30, size.h / 2 - 10});
  if (won_) {
    centred(window, engine::strf("現在%d連勝中！", rank), {x, size.h / 2 - 60});
    return;
  }
  centred(window, engine::strf("%d連勝", rank), {x, size.h / 2 - 60});
  addPicture(window, "badge_new.png", {x + 90, size.h / 2 + 10});
  centred(window, "トレード可能ランクアップ！", {x, size.h / 2 - 100}, kSmallTextSize);
}

void DuelResultDialog::updateNormalDuel() {
  if (revealBasicReward()) return;
  switch (updateState_) {
    case 2:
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
  auto answer = [this, spendsCrystals](E_PUSH_BTN push, bool spend) {
    return [this, spendsCrystals, push, spend](engine::MenuButton*) {
      playSE(SoundManager::SE_DECIDE);
      if (spend && !GameStatus::getInstance().playerStatus.StoneUse(layer_.get(), kRetryCrystals)) return;
      if (spendsCrystals) engine::Stage::instance().input().remove(touchListener_.get());
      pushNum_ = push;
    };
  };
  addButton(questButton_.get(), left, {size.w / 4, kNoticeButtonY}, answer(leftPush, false));
  addButton(questButton_.get(), right, {size.w * 3 / 4, kNoticeButtonY}, answer(rightPush, spendsCrystals));
}
