// The duel's frame: its start and end, the per-frame phase machine, and the
// tutorial pages shown before the first turn and after the result.
#include "duel/DuelScene.h"

#include "data/GameStatus.h"
#include "duel/DuelHubReturn.h"
#include "engine/act/Act.h"
#include "engine/base/Make.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/stage/Stage.h"
#include "ui/SoundManager.h"

namespace {

constexpr double kFadeOutSeconds = 1.0;

}  // namespace

// When no duel can be made, the caller still gets a scene, only without a duel in it.
engine::Scene* DuelScene::createScene() {
  engine::Scene* scene = engine::Scene::create();
  if (DuelScene* duel = engine::make<DuelScene>()) scene->add(duel);
  return scene;
}

// The listener's callbacks hold this scene, so it must leave the input before the scene goes.
// After an init that failed early there is no listener to remove.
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

// While a request is under way only the network is served: phases, turn clock and waits stand
// still until it is idle again.
void DuelScene::update(float dt) {
  if (apiManager.getNetworkState() != NETWORK_IDLE) {
    apiManager.DownloadUpdata(getAPILayer());
    return;
  }
  DuelBoard& b = board();
  switch (Phase) {
    case E_PHASE_START:
      if (b.WaitTime > 0) break;
      // Phase stays E_PHASE_START until the animation's callback, and this case never lowers
      // WaitTime, so the 1 keeps later frames from starting the animation again.
      b.WaitTime = 1;
      run(presentation().startEnd().GetStartAnim([this] { Phase = E_PHASE_FIRST_DRAW; }));
      SoundManager::GetInstance()->PlayBGM(SoundManager::BGM_DUEL, true);
      break;
    case E_PHASE_FIRST_DRAW:
      firstDraw();
      break;
    case E_PHASE_TUTORIAL:
      // Duels without a tutorial come through here too; with no page visible or reserved they go
      // straight on to the turn start.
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
      // A planned action sets fAttack, so the computer does not plan again while its attack or
      // skill is pending.
      if (b.WaitTime <= 0 && !b.fEndTurn && !b.fAttack) playEnemy();
      if (b.fEndTurn) Phase = E_PHASE_TURN_END;
      break;
    case E_PHASE_TURN_END:
      if (!fEndClockTurn) break;
      presentation().gauges().StopClock(b.WhichTurn);
      // Left as they are, a TimeCount at ONE_TURN_TIME and a warning already given would make
      // countClock pass the next turn on its first frame.
      fTimeWarningSound = false;
      TimeCount = 0;
      Phase = E_PHASE_TURN_CHANGE;
      break;
    case E_PHASE_TURN_CHANGE:
      // The time an attack or skill asked for runs off here, before the side changes. A wait of 0
      // is over on the first frame with a dt above 0.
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
      // Leaving the phase first makes this run once. The black layer starts clear, and the hub
      // follows when its fade has ended.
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

// Both tests are needed: a page that is reserved but not yet visible still counts as unread.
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
