#include "duel/DuelScene.h"

#include <cmath>

#include "data/GameStatus.h"
#include "duel/DuelHubReturn.h"
#include "duel/DeckDialog.h"
#include "duel/DuelResultAnswer.h"
#include "duel/GraveDialog.h"
#include "engine/act/Act.h"
#include "engine/base/Log.h"
#include "engine/base/Make.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/nodes/MenuButton.h"
#include "engine/stage/Stage.h"
#include "ui/DecorateLabel.h"
#include "ui/SoundManager.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kHandStripInset = 100;
constexpr float kHandStripHeight = 100;
constexpr float kFieldBottom = 98;
constexpr float kButtonLabelShift = 12.5f;
constexpr float kSummonLabelSize = 23;
constexpr double kFadeOutSeconds = 1.0;

void playDecide() { SoundManager::GetInstance()->PlaySE(SoundManager::SE_DECIDE); }

engine::MenuButton* windowButton(int kind, const char* text, float textSize, std::function<void()> press) {
  const std::string base = engine::strf("button_win_duel_0%d_0", kind);
  engine::MenuButton* button = engine::MenuButton::fromSprites(
      engine::Sprite::createNamed(base + "1.png"), engine::Sprite::createNamed(base + "2.png"),
      engine::Sprite::createNamed(base + "3.png"), [press](engine::MenuButton*) { press(); });
  if (DecorateLabel* label = DecorateLabel::create()) {
    if (textSize > 0) label->setTextSize(textSize);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(button->contentSize().w / 2 + kButtonLabelShift, button->contentSize().h / 2);
    label->setText(text);
    button->add(label);
  }
  return button;
}

}  // namespace

engine::Scene* DuelScene::createScene() {
  engine::Scene* scene = engine::Scene::create();
  if (DuelScene* duel = engine::make<DuelScene>()) scene->add(duel);
  return scene;
}

DuelScene::~DuelScene() {
  if (touchListener_) engine::Stage::instance().input().remove(touchListener_.get());
}

bool DuelScene::init() {
  questIdForInit_ = GameStatus::getInstance().currentBattle.battleId;
  if (!DuelBaseScene::init()) return false;
  setWaitTime(0);
  Phase = E_PHASE_START;
  board().ChooseFirstSide();
  questWonCall = [this] { questCalls_.questWon(); };
  continueCall = [this] { questCalls_.ApiContinueQuestResult(); };
  nextBattleCall = [this] { questCalls_.ApiNextStageQuestResult(); };
  touchListener_ = engine::TouchListener::create();
  touchListener_->onBegan = [this](const engine::Touch& t) { return onTouchBegan(t); };
  touchListener_->onMoved = [this](const engine::Touch& t) { onTouchMoved(t); };
  touchListener_->onEnded = [this](const engine::Touch& t) { onTouchEnded(t); };
  touchListener_->onCancelled = [this](const engine::Touch& t) { onTouchEnded(t); };
  engine::Stage::instance().input().addTouchListener(touchListener_.get(), this);
  engine::Stage::instance().ticker().everyFrame(this);
  return true;
}

void DuelScene::update(float dt) {
  if (apiManager.getNetworkState() != NETWORK_IDLE) {
    apiManager.DownloadUpdata(getAPILayer());
    return;
  }
  DuelBoard& b = board();
  switch (Phase) {
    case E_PHASE_START:
      if (b.WaitTime > 0) break;
      b.WaitTime = 1;
      run(presentation().startEnd().GetStartAnim([this] { Phase = E_PHASE_FIRST_DRAW; }));
      SoundManager::GetInstance()->PlayBGM(SoundManager::BGM_DUEL, true);
      break;
    case E_PHASE_FIRST_DRAW:
      firstDraw();
      break;
    case E_PHASE_TUTORIAL:
      if (tutorialRead()) Phase = b.WhichTurn == 0 ? E_PHASE_PLAYER_TURN_START : E_PHASE_ENEMY_TURN_START;
      break;
    case E_PHASE_PLAYER_TURN_START:
      startTurnClock(0, E_PHASE_PLAYER_TURN);
      break;
    case E_PHASE_ENEMY_TURN_START:
      startTurnClock(1, E_PHASE_ENEMY_TURN);
      break;
    case E_PHASE_PLAYER_TURN:
      countClock(dt);
      if (b.fEndTurn) {
        HideControlArrow();
        Phase = E_PHASE_TURN_END;
      }
      break;
    case E_PHASE_ENEMY_TURN:
      countClock(dt);
      if (b.WaitTime <= 0 && !b.fEndTurn && !b.fAttack) playEnemy();
      if (b.fEndTurn) Phase = E_PHASE_TURN_END;
      break;
    case E_PHASE_TURN_END:
      if (!fEndClockTurn) break;
      presentation().gauges().StopClock(b.WhichTurn);
      fTimeWarningSound = false;
      TimeCount = 0;
      Phase = E_PHASE_TURN_CHANGE;
      break;
    case E_PHASE_TURN_CHANGE:
      b.WaitTime -= dt;
      if (b.WaitTime < 0) changeTurn();
      break;
    case E_PHASE_RESULT:
      openResult();
      break;
    case E_PHASE_RESULT_WAIT:
      if (getResultLayer() && getResultLayer()->getPushNum() != DuelResultDialog::E_PUSH_NONE) answerResult();
      break;
    case E_PHASE_TUTORIAL_END:
      if (!tutorialRead()) break;
      Phase = E_PHASE_EXIT;
      DuelHubReturn::toHub(kQuestPage);
      break;
    case E_PHASE_FADE_OUT: {
      Phase = E_PHASE_WAIT;
      engine::ColourLayer* black = engine::ColourLayer::create({0, 0, 0}, 0);
      get_DirectionLayer()->add(black, 100);
      black->run(engine::act::sequence(
          {engine::act::fadeIn(kFadeOutSeconds), engine::act::call([] { DuelHubReturn::toHub(kQuestPage); })}));
      break;
    }
    default:
      break;
  }
}

void DuelScene::firstDraw() {
  DuelBoard& b = board();
  b.WaitTime = 0;
  fEndClockTurn = false;
  LastPhase = E_PHASE_FIRST_DRAW;
  presentation().gauges().FlashLife();
  DrawCards(b.WhichTurn, 2, DuelBoard::DRAW_INTERVAL);
  std::vector<engine::TimedAction*> steps = {presentation().cutins().GetChangeTurnAnim(b.WhichTurn)};
  if (b.TutorialNum >= 0) {
    // Waiting from now on; the page opens once the banner has gone.
    getTutorialDialog()->setfShowReserve(true);
    steps.push_back(engine::act::call([this] { openTutorialPage(false); }));
  }
  run(engine::act::sequence(steps));
  Phase = E_PHASE_TUTORIAL;
}

// Once the turn banner has gone; the turn opens shortly after the clock starts, and may end
// from the end of the clock's start movement on.
void DuelScene::startTurnClock(int side, E_PHASE next) {
  if (presentation().cutins().TurnFrameSpr()->isVisible()) return;
  presentation().gauges().StartClock(side);
  Phase = E_PHASE_WAIT;
  run(engine::act::sequence({engine::act::delay(kClockStartTime), engine::act::call([this, next] {
                               setWaitTime(0);
                               Phase = next;
                             })}));
}

void DuelScene::showFrameEffects(int side, bool shown) {
  for (const FieldColumn& column : board().FieldIds[side]) {
    for (int card : column) {
      if (card < 0) continue;
      Unit* unit = getCard(side, card);
      ExtendArmature* glow = unit->getDefArmature();
      if (!glow || !unit->state().fAwake) continue;
      if (!shown) {
        glow->pause();
        glow->setVisible(false);
      } else if (unit->getState() == Unit::STATE_ACTIVE) {
        glow->setVisible(true);
        glow->play(unit->getNormalAnimName());
      }
    }
  }
}

// The warning plays once per turn; the pass comes a frame after it at the earliest, and
// never once an attack or skill has started.
void DuelScene::countClock(float dt) {
  TimeCount += dt;
  if (!fTimeWarningSound) {
    if (TimeCount >= kWarningTime) {
      fTimeWarningSound = true;
      SoundManager::GetInstance()->PlaySE(SoundManager::SE_TIME_WARNING);
    }
    return;
  }
  if (TimeCount >= ONE_TURN_TIME && !board().fAttack && !board().fEndTurn) Pass();
}

// The computer chooses and summons at once; its attack or skill follows after its pause.
void DuelScene::playEnemy() {
  DuelBoard& b = board();
  DuelComputer::EnemyPlan plan;
  const int planned = DuelComputer(b).PlayEnemy(true, plan);
  SyncUnits();
  if (planned <= 0) {
    Pass();
    b.WaitTime += kComputerPassExtra;
    return;
  }
  b.WaitTime = 1;
  b.fAttack = true;
  run(engine::act::sequence({engine::act::delay(plan.delay), engine::act::call([this, plan] { runEnemyAction(plan); })}));
}

// The attack after its cut-in; the skill a moment after its cut-in has started.
void DuelScene::runEnemyAction(const DuelComputer::EnemyPlan& plan) {
  const auto act = engine::act::call([this, plan] {
    DuelComputer(board()).RunEnemyAction(plan);
    SyncUnits();
  });
  DuelCutins& cutins = presentation().cutins();
  if (plan.attack) {
    run(engine::act::sequence({cutins.GetAttackCutinAnim(getCard(1, plan.card)->getUnitId()), act}));
    return;
  }
  run(cutins.GetSkillExeAnim(1, plan.card));
  run(engine::act::sequence({engine::act::delay(DuelComputer::SKILL_START), act}));
}

void DuelScene::changeTurn() {
  DuelBoard& b = board();
  b.WaitTime = 0;
  b.fAttack = false;
  closeUnitWindow();
  b.fEndTurn = false;
  showFrameEffects(b.WhichTurn, false);
  AlignmentFieldCards(0);
  AlignmentFieldCards(1);
  b.WhichTurn = 1 - b.WhichTurn;
  LastPhase = E_PHASE_TURN_CHANGE;
  if (const int end = IsGameEnd()) {
    endDuel(end);
    return;
  }
  run(presentation().cutins().GetChangeTurnAnim(b.WhichTurn));
  showFrameEffects(b.WhichTurn, true);
  Phase = b.WhichTurn == 1 ? E_PHASE_ENEMY_TURN_START : E_PHASE_PLAYER_TURN_START;
  DrawCards(b.WhichTurn, 3, DuelBoard::DRAW_INTERVAL);
}

bool DuelScene::tutorialRead() const {
  const DuelTutorialDialog* page = getTutorialDialog();
  return !page->isVisible() && !page->getfShowReserve();
}

// Tutorial battle t shows page 2t before its first turn and page 2t + 1 after its result.
void DuelScene::openTutorialPage(bool afterBattle) {
  DuelTutorialDialog* page = getTutorialDialog();
  const auto text = DuelTutorialDialog::E_TEXT_TYPE(2 * getTutorialNum() + (afterBattle ? 1 : 0));
  page->setTextType(text);
  page->SetText(text);
  // Waiting from now on, not only once the opening has first stepped.
  page->setfShowReserve(true);
  page->run(page->GetOpenAction());
}

void DuelScene::openGraveList(int side) {
  if (getDialogLayer()->childByTag(kGraveListTag) || getDialogLayer()->childByTag(kDeckListTag)) return;
  std::vector<Unit*> grave;
  for (int card : board().GraveIds[side]) grave.push_back(getCard(side, card));
  GraveDialog::PassFunction pass;
  if (side == 0) pass = [this] { PassByPlayer(); };
  GraveDialog* list = GraveDialog::create(grave, kListZ, pass);
  if (!list) return;
  getDialogLayer()->add(list, 0, kGraveListTag);
  list->run(list->GetOpenAction());
}

void DuelScene::openDeckList(int side) {
  if (getDialogLayer()->childByTag(kGraveListTag) || getDialogLayer()->childByTag(kDeckListTag)) return;
  DeckDialog* list = DeckDialog::create(static_cast<int>(board().DeckIds[side].size()), kListZ);
  if (!list) return;
  getDialogLayer()->add(list, 0, kDeckListTag);
  list->run(list->GetOpenAction());
}

void DuelScene::closeLists() {
  for (int tag : {kGraveListTag, kDeckListTag}) {
    if (auto* list = dynamic_cast<DuelPileDialog*>(getDialogLayer()->childByTag(tag))) list->run(list->GetCloseAction());
  }
}

// The battle now played decides, which after "次へ" is no longer the scene's first (QuestId).
DuelBaseScene::E_RESULT_TYPE DuelScene::wonQuestResult(const QuestData& quests,
                                                       const QuestData::QesStatus_Data& battle) {
  if (!quests.isStageLastBattle(battle.battleId, battle.stageNo)) return E_RESULT_WIN;
  return quests.isStageClear(battle.battleId) ? E_RESULT_STAGE_CLEAR : E_RESULT_STAGE_FIRST_CLEAR;
}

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
  get_DirectionLayer()->setOpacity(0);
  run(engine::act::sequence(
      {engine::act::together({engine::act::delay(kEndPause), presentation().gauges().FadeOutLife(loser)}),
       presentation().startEnd().GetEndAnim(b.LastActionUnitId[1 - loser], ResultType,
                                            [this] { Phase = E_PHASE_RESULT; })}));
}

void DuelScene::openResult() {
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
  add(dialog, localZ);
  setResultLayer(dialog);
  dialog->run(dialog->GetOpenAction());
}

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
    getTutorialDialog()->setfShowReserve(true);  // the page opens once the result has closed
    run(engine::act::sequence({engine::act::onNode(&dialog, dialog.GetCloseAction(true)),
                               engine::act::call([this] { openTutorialPage(true); })}));
    return;
  }
  if (DuelResultAnswer::answer(dialog, side)) return;
  const DuelResultDialog::E_PUSH_BTN pushed = dialog.getPushNum();
  dialog.setPushNum(DuelResultDialog::E_PUSH_NONE);
  switch (pushed) {
    case DuelResultDialog::E_PUSH_DUEL_OK:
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

void DuelScene::leaveTo(uint16_t page) {
  DuelResultDialog* dialog = getResultLayer();
  dialog->run(engine::act::sequence(
      {dialog->GetCloseAction(false), engine::act::call([page] { DuelHubReturn::toHub(page); })}));
}

void DuelScene::PassByPlayer() {
  if (Phase == E_PHASE_PLAYER_TURN && board().RequestPass()) SyncUnits();
}

engine::Vec2 DuelScene::toBoard(const engine::Touch& touch) const { return get_Layer()->toLocal(touch.location); }

int DuelScene::fieldCardAt(int side, engine::Vec2 p) const {
  const Unit::E_HIT_TYPE box = Unit::HIT_DEF_ARMATURE;
  for (const FieldColumn& column : board().FieldIds[side]) {
    for (int card : column) {
      if (card < 0) continue;
      Unit* unit = getCard(side, card);
      if (unit->IsHit(p, box) && unit->runningActionCount() == 0) return card;
    }
  }
  return -1;
}

bool DuelScene::onTouchBegan(const engine::Touch& touch) {
  if (Phase > E_PHASE_END_ANIM) return false;
  // Any tap may skip the end animation.
  if (Phase == E_PHASE_END_ANIM) return true;
  const engine::Vec2 p = toBoard(touch);
  TouchStartPoint = p;
  const std::pair<engine::Node*, E_TOUCH_AREA> piles[] = {{getGraveHitArea(0), E_TOUCH_AREA_MY_GRAVE},
                                                           {getGraveHitArea(1), E_TOUCH_AREA_ENEMY_GRAVE},
                                                           {getDeckHitArea(0), E_TOUCH_AREA_MY_DECK},
                                                           {getDeckHitArea(1), E_TOUCH_AREA_ENEMY_DECK}};
  for (const auto& [area, name] : piles) {
    if (area->boundingBox().contains(p)) {
      TouchStartArea = name;
      return true;
    }
  }
  if (Phase != E_PHASE_PLAYER_TURN) return false;
  if (beginOnHand(p)) return true;
  return beginOnField(p, 0, E_TOUCH_AREA_MY_FIELD) || beginOnField(p, 1, E_TOUCH_AREA_ENEMY_FIELD);
}

bool DuelScene::beginOnHand(engine::Vec2 p) {
  const float w = get_Layer()->contentSize().w;
  if (!engine::Rect2(kHandStripInset, 0, w - 2 * kHandStripInset, kHandStripHeight).contains(p)) return false;
  for (int card : board().HandIds[0]) {
    if (card < 0) continue;
    Unit* unit = getCard(0, card);
    if (!unit->IsHit(p, Unit::HIT_UNIT_SPRITE) || unit->runningActionCount() != 0) continue;
    TouchCardId = card;
    TouchStartArea = E_TOUCH_AREA_MY_HAND;
    SetControlArrow(card, true);
    return true;
  }
  return false;
}

bool DuelScene::beginOnField(engine::Vec2 p, int side, E_TOUCH_AREA area) {
  const engine::Size2 size = get_Layer()->contentSize();
  if (!engine::Rect2(0, kFieldBottom + side * size.h / 2, size.w, size.h / 2).contains(p)) return false;
  const int card = fieldCardAt(side, p);
  if (card < 0) return false;
  TouchCardId = card;
  TouchStartArea = area;
  if (side == 0) SetControlArrow(card, false);
  return true;
}

void DuelScene::onTouchMoved(const engine::Touch& touch) {
  if (Phase == E_PHASE_END_ANIM) return;
  const engine::Vec2 p = toBoard(touch);
  const int dx = static_cast<int>(p.x - TouchStartPoint.x);
  const int dy = static_cast<int>(p.y - TouchStartPoint.y);
  if (dx * dx + dy * dy <= kFlickSquared) return;
  const int angle = static_cast<int>(std::atan2(double(dy), double(dx)) * 180 / kPi);
  const bool up = angle >= kUpMin && angle <= kUpMax;
  const bool down = angle >= -kUpMax && angle <= -kUpMin;
  if (!up && !down) return;
  const bool playerTurn = Phase == E_PHASE_PLAYER_TURN;
  switch (TouchStartArea) {
    case E_TOUCH_AREA_MY_GRAVE:
      if (up) {
        playDecide();
        openGraveList(0);
        onTouchCancelled();
      } else if (playerTurn) {
        PassByPlayer();
        onTouchCancelled();
      }
      break;
    case E_TOUCH_AREA_MY_HAND:
      if (!playerTurn || SummonUnit(getWhichTurn(), TouchCardId, down)) onTouchCancelled();
      break;
    case E_TOUCH_AREA_MY_FIELD:
      if (board().fAttack || board().fEndTurn) break;
      if (!playerTurn) {
        onTouchCancelled();
        break;
      }
      flickFromField(up);
      break;
    default:
      break;
  }
}

void DuelScene::flickFromField(bool up) {
  const Unit* unit = getCard(0, TouchCardId);
  if (unit->getState() != Unit::STATE_ACTIVE) return;
  if (up ? (unit->IsAttack() && startAttack(TouchCardId)) : startSkill(TouchCardId)) onTouchCancelled();
}

// The action runs after its cut-in; the turn cannot pass in between.
bool DuelScene::startAttack(int card) {
  DuelBoard& b = board();
  b.fAttack = true;
  b.LastActionUnitId[0] = getCard(0, card)->getUnitId();
  run(engine::act::sequence({presentation().cutins().GetAttackCutinAnim(b.LastActionUnitId[0]),
                             engine::act::call([this, card] {
                               const float seconds = Attack(0, card);
                               board().WaitTime = seconds > 0 ? seconds : 0;
                               board().fEndTurn = true;
                             })}));
  return true;
}

bool DuelScene::startSkill(int card) {
  if (getCard(0, card)->getSkillType() == UnitState::SKILL_TYPE_NONE || !IsSkillExe(0, card)) return false;
  DuelBoard& b = board();
  b.fAttack = true;
  b.LastActionUnitId[0] = getCard(0, card)->getUnitId();
  run(engine::act::sequence({presentation().cutins().GetSkillExeAnim(0, card), engine::act::call([this, card] {
                               board().WaitTime = ExecuteSkill(0, card);
                               board().fEndTurn = true;
                             })}));
  return true;
}

void DuelScene::onTouchEnded(const engine::Touch& touch) {
  if (Phase == E_PHASE_END_ANIM) {
    if (get_DirectionLayer()->opacity() == 255) {
      engine::Stage::instance().actions().stopEverything();
      playDecide();
      Phase = E_PHASE_RESULT;
    }
    return;
  }
  const engine::Vec2 p = toBoard(touch);
  const float dx = p.x - TouchStartPoint.x, dy = p.y - TouchStartPoint.y;
  const bool tap = dx * dx + dy * dy < kFlickSquared;
  const bool free = !board().fAttack;
  if (!tap) {
    onTouchCancelled();
    return;
  }
  switch (TouchStartArea) {
    case E_TOUCH_AREA_MY_GRAVE:
    case E_TOUCH_AREA_ENEMY_GRAVE:
      playDecide();
      openGraveList(TouchStartArea == E_TOUCH_AREA_MY_GRAVE ? 0 : 1);
      break;
    case E_TOUCH_AREA_MY_DECK:
    case E_TOUCH_AREA_ENEMY_DECK:
      playDecide();
      openDeckList(TouchStartArea == E_TOUCH_AREA_MY_DECK ? 0 : 1);
      break;
    case E_TOUCH_AREA_MY_FIELD:
      if (free) return openUnitWindow(0, TouchCardId, false);
      break;
    case E_TOUCH_AREA_ENEMY_FIELD:
      if (free) return openUnitWindow(1, TouchCardId, false);
      break;
    case E_TOUCH_AREA_MY_HAND:
      playDecide();
      return openUnitWindow(0, TouchCardId, true);
    default:
      break;
  }
  onTouchCancelled();
}

void DuelScene::onTouchCancelled() {
  TouchCardId = -1;
  TouchStartArea = E_TOUCH_AREA_NONE;
  TouchStartPoint = {-100, -100};
  HideControlArrow();
  closeUnitWindow();
}

void DuelScene::openUnitWindow(int side, int card, bool hand) {
  UnitDialog* window = getUnitDialogLayer();
  const bool open = window->isVisible();
  if (open && windowSide_ == side && windowCard_ == card) {
    closeUnitWindow();
  } else {
    window->Setting(getCard(side, card), side == 0 ? unitButtons(card, hand) : nullptr,
                    side == 0 ? UnitDialog::POSITION_UPPER : UnitDialog::POSITION_LOWER, 0);
    windowSide_ = side;
    windowCard_ = card;
    if (!open) window->run(window->GetOpenAction());
  }
  TouchCardId = -1;
  TouchStartArea = E_TOUCH_AREA_NONE;
  TouchStartPoint = {-100, -100};
  HideControlArrow();
}

engine::Menu* DuelScene::unitButtons(int card, bool hand) {
  engine::Menu* menu = engine::Menu::create();
  const bool playerTurn = Phase == E_PHASE_PLAYER_TURN;
  const Unit* unit = getCard(0, card);
  engine::MenuButton* first = windowButton(1, hand ? "召喚" : "攻撃", hand ? kSummonLabelSize : 0,
                                           [this, card, hand] { pressUnitButton(card, hand, true); });
  engine::MenuButton* second = windowButton(2, hand ? "特殊召喚" : "スキル", hand ? kSummonLabelSize : 0,
                                            [this, card, hand] { pressUnitButton(card, hand, false); });
  if (hand) {
    first->setEnabled(playerTurn && IsSummonNormal(0, card) != -1);
    second->setEnabled(playerTurn && IsSummonAddress(0, card) != -1);
  } else {
    const bool active = unit->getState() == Unit::STATE_ACTIVE;
    const bool hasSkill = unit->getSkillType() != UnitState::SKILL_TYPE_NONE;
    first->setEnabled(playerTurn && active && unit->IsAttack());
    second->setEnabled(playerTurn && active && hasSkill && SkillUsable(0, card));
    second->setVisible(hasSkill);
  }
  menu->add(first);
  menu->add(second);
  return menu;
}

void DuelScene::pressUnitButton(int card, bool hand, bool first) {
  playDecide();
  // A turn the clock or the menu has just passed takes no more actions.
  const bool playerTurn = Phase == E_PHASE_PLAYER_TURN && !board().fEndTurn;
  closeUnitWindow();
  if (!playerTurn) return;
  if (hand) {
    SummonUnit(0, card, !first);
  } else if (!board().fAttack) {
    if (first) {
      startAttack(card);
    } else {
      startSkill(card);
    }
  }
}

void DuelScene::closeUnitWindow() {
  UnitDialog* window = getUnitDialogLayer();
  if (window->isVisible() && window->runningActionCount() == 0) window->run(window->GetCloseAction());
  windowSide_ = windowCard_ = -1;
}
