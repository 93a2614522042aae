#pragma once
// The duel as it runs: the per-frame phase machine from the start to the result and the way
// back to the hub, the turn clock, the computer's turn, and the touches that summon, attack,
// use skills, pass and open the unit window.
#include <functional>

#include "api/ApiManager.h"
#include "data/QuestData.h"
#include "duel/DuelBaseScene.h"
#include "duel/DuelQuestCalls.h"
#include "duel/core/DuelComputer.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"

class DuelScene : public DuelBaseScene {
 public:
  // Squared move length beyond which a move is a flick, and below which an end is a tap.
  static constexpr int kFlickSquared = 2304;
  static constexpr int kUpMin = 46, kUpMax = 134;
  static constexpr float kWarningTime = ONE_TURN_TIME - 4;
  static constexpr float kClockStartTime = 0.3f;
  static constexpr float kComputerPassExtra = 1.0f;
  // The pause before the end animation, in which the losing side's life gauge fades out.
  static constexpr double kEndPause = 1.0;
  static constexpr float kResultZ = 410;
  static constexpr int kNormalResultLocalZ = 60;
  static constexpr int kContinueLocalZ = 90;
  static constexpr uint16_t kDeckPage = 4, kQuestPage = 2, kDuelPage = 3;
  static constexpr int kListZ = 120;
  static constexpr int kGraveListTag = 0, kDeckListTag = 1;

  static engine::Scene* createScene();
  ~DuelScene() override;
  bool init() override;
  void update(float dt) override;

  bool onTouchBegan(const engine::Touch& touch);
  void onTouchMoved(const engine::Touch& touch);
  void onTouchEnded(const engine::Touch& touch);
  void onTouchCancelled();
  // The pass of the menu and the own grave list: only in the player's turn.
  void PassByPlayer();

  // The quest battle's server calls after the result, set by init; while they are unset, a
  // won battle opens the quest result page without rewards and the continue and next-battle
  // buttons only stay pressed.
  std::function<void()> questWonCall;
  std::function<void()> continueCall;
  std::function<void()> nextBattleCall;

  ApiManager apiManager;

  // The result type of a won quest battle.
  static E_RESULT_TYPE wonQuestResult(const QuestData& quests, const QuestData::QesStatus_Data& battle);

 private:
  void startTurnClock(int side, E_PHASE next);
  void firstDraw();
  // Only the side in turn shows its active units' frame effects.
  void showFrameEffects(int side, bool shown);
  void countClock(float dt);
  void playEnemy();
  void changeTurn();
  void endDuel(int result);
  void openResult();
  void answerResult();
  void leaveTo(uint16_t page);
  bool tutorialRead() const;
  void openTutorialPage(bool afterBattle);
  void openGraveList(int side);
  void openDeckList(int side);
  void closeLists();
  void openDialog(DuelResultDialog::E_DIALOG_TYPE type, int localZ, bool won);

  bool beginOnHand(engine::Vec2 p);
  bool beginOnField(engine::Vec2 p, int side, E_TOUCH_AREA area);
  void flickFromField(bool up);
  bool startAttack(int card);
  bool startSkill(int card);
  void runEnemyAction(const DuelComputer::EnemyPlan& plan);
  void openUnitWindow(int side, int card, bool hand);
  engine::Menu* unitButtons(int card, bool hand);
  void pressUnitButton(int card, bool hand, bool first);
  void closeUnitWindow();
  engine::Vec2 toBoard(const engine::Touch& touch) const;
  int fieldCardAt(int side, engine::Vec2 p) const;

  DuelQuestCalls questCalls_{*this};
  engine::RcPtr<engine::TouchListener> touchListener_;
  int windowSide_ = -1;
  int windowCard_ = -1;
};
