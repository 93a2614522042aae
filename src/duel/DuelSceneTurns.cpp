// The duel's turns: the first draw, the turn clock and its warning, the
// computer's turn, the pass and the change from one side to the other.
#include "duel/DuelScene.h"
#include "engine/act/Act.h"
#include "ui/SoundManager.h"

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

void DuelScene::PassByPlayer() {
  if (Phase == E_PHASE_PLAYER_TURN && board().RequestPass()) SyncUnits();
}
