#pragma once
// The duel's board on screen: the layers, the background, one Unit node per card and the
// turn state the loop drives. The rules live in the core's DuelBoard; this layer only reads
// the game data into a setup, hands the rule calls to the board and puts every card's node
// where the board says the card is.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "duel/DuelMenu.h"
#include "duel/DuelPresentation.h"
#include "duel/DuelResultDialog.h"
#include "duel/DuelTutorialDialog.h"
#include "duel/Unit.h"
#include "duel/UnitDialog.h"
#include "duel/core/DuelBoard.h"
#include "duel/core/DuelUnitTable.h"
#include "duel/core/MtUniformSource.h"
#include "engine/base/RcPtr.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"

class DuelBaseScene : public engine::Layer {
 public:
  // The player always plays deck 1.
  static constexpr int kPlayerDeck = 1;
  enum E_PHASE {
    E_PHASE_WAIT = -1,
    E_PHASE_START = 0,
    E_PHASE_FIRST_DRAW = 1,
    E_PHASE_TUTORIAL = 2,
    E_PHASE_PLAYER_TURN_START = 5,
    E_PHASE_ENEMY_TURN_START = 6,
    E_PHASE_PLAYER_TURN = 7,
    E_PHASE_ENEMY_TURN = 8,
    E_PHASE_TURN_END = 9,
    E_PHASE_TURN_CHANGE = 10,
    E_PHASE_END_ANIM = 11,
    E_PHASE_RESULT = 12,
    E_PHASE_RESULT_WAIT = 13,
    E_PHASE_EXIT = 14,
    E_PHASE_TUTORIAL_END = 15,
    E_PHASE_FADE_OUT = 16,
  };
  enum E_TOUCH_AREA {
    E_TOUCH_AREA_NONE = -1,
    E_TOUCH_AREA_MY_HAND = 0,
    E_TOUCH_AREA_MY_FIELD = 1,
    E_TOUCH_AREA_MY_GRAVE = 2,
    E_TOUCH_AREA_MY_DECK = 3,
    E_TOUCH_AREA_ENEMY_FIELD = 5,
    E_TOUCH_AREA_ENEMY_GRAVE = 6,
    E_TOUCH_AREA_ENEMY_DECK = 7,
  };
  enum E_RESULT_TYPE {
    E_RESULT_WIN = 1,
    E_RESULT_LOSE = 2,
    E_RESULT_STAGE_CLEAR = 3,
    E_RESULT_STAGE_FIRST_CLEAR = 4,
  };

  static constexpr float ONE_TURN_TIME = DuelBoard::ONE_TURN_TIME;
  static constexpr int BOOK_OPEN_QUEST_ID = 3;
  static constexpr const char* kFallbackBackground = "quest_bg_00_01.png";
  static constexpr engine::Size2 kDeckAreaSize{100, 100};
  static constexpr engine::Size2 kGraveAreaSize{100, 130};
  static constexpr float kBoardDropPer80 = 24;
  static constexpr double kRetryFadeTime = 0.25;
  static constexpr int kNetworkErrorLocalZ = 50;
  static constexpr uint16_t kNetworkErrorTitleSize = 35;

  DuelBaseScene();
  ~DuelBaseScene() override;
  bool init() override;

  // Where cards rest, in _Layer's space (W x H its content size, side 1 mirrored).
  engine::Vec2 DeckPosition(int side) const;
  engine::Vec2 HandPosition(int side, int slot) const;
  engine::Vec2 FieldPosition(int side, int column, int row, int columns) const;
  engine::Vec2 GravePosition(int side) const;

  // The rules on the live board; each puts the nodes where the board now has the cards.
  int DrawCards(int side, int n, float interval);
  bool SummonUnit(int side, int card, bool special);
  float Attack(int side, int card);
  float ExecuteSkill(int side, int card);
  bool IsSkillExe(int side, int card);
  float Pass();
  void AlignmentFieldCards(int side);
  int IsGameEnd() const { return board_->IsGameEnd(); }
  int IsSummonNormal(int side, int card);
  int IsSummonAddress(int side, int card) const;
  // Every card's node takes its record from the board; where it shows is the presentation's.
  void SyncUnits();
  void SetControlArrow(int card, bool hand) { presentation_->arrows().SetControlArrow(card, hand); }
  void HideControlArrow() { presentation_->arrows().HideControlArrow(); }
  // Looks for the presentation, which leave the duel's random stream where it was.
  bool SkillUsable(int side, int card);
  int SkillTargetCount(int side, int card);

  // A new attempt from the current battle row: both decks (or only the player's) built
  // again, the board emptied and the turn state reset; boost gives the player's cards every
  // stone and an open skill.
  void Retry(bool playerOnly, bool boost);
  // Retry inside a quarter-second white flash in and out; the caller runs the action.
  engine::TimedAction* GetRetryAction(bool playerOnly, bool boost);

  static bool ReleaseLayer(engine::Node* layer);
  // The communication-error dialog; its one button closes it and calls retry.
  static void NetworkDisconDialog(engine::Node* parent, std::function<void()> retry);

  DuelBoard& board() { return *board_; }
  DuelPresentation& presentation() { return *presentation_; }
  const DuelBoard& board() const { return *board_; }

  engine::Layer* get_Layer() const { return layer_.get(); }
  engine::Layer* getUnitLayer() const { return unitLayer_.get(); }
  engine::Layer* getUnitAttackLayer() const { return unitAttackLayer_.get(); }
  engine::Layer* get_DirectionLayer() const { return directionLayer_.get(); }
  engine::Layer* getDialogLayer() const { return dialogLayer_.get(); }
  engine::Layer* getAPILayer() const { return apiLayer_.get(); }
  UnitDialog* getUnitDialogLayer() const { return unitDialog_.get(); }
  DuelMenu* getDuelMenuLayer() const { return menu_.get(); }
  DuelTutorialDialog* getTutorialDialog() const { return tutorial_.get(); }
  DuelResultDialog* getResultLayer() const { return result_.get(); }
  void setResultLayer(DuelResultDialog* v) { result_ = v; }
  engine::Sprite* getBGSpr() const { return background_.get(); }
  engine::Node* getDeckHitArea(int side) const { return deckArea_[side].get(); }
  engine::Node* getGraveHitArea(int side) const { return graveArea_[side].get(); }
  engine::Sprite* getControlArrow(int i) const { return presentation_->arrows().ControlArrow(i); }
  Unit* getCard(int side, int card) const { return cards_[side][card].get(); }
  int getCardCount(int side) const { return static_cast<int>(cards_[side].size()); }

  E_PHASE getPhase() const { return Phase; }
  void setPhase(E_PHASE v) { Phase = v; }
  E_PHASE getLastPhase() const { return LastPhase; }
  float getTimeCount() const { return TimeCount; }
  void setTimeCount(float v) { TimeCount = v; }
  bool getfTimeWarningSound() const { return fTimeWarningSound; }
  bool getfEndClockTurn() const { return fEndClockTurn; }
  void setfEndClockTurn(bool v) { fEndClockTurn = v; }
  int getTouchCardId() const { return TouchCardId; }
  E_TOUCH_AREA getTouchStartArea() const { return TouchStartArea; }
  engine::Vec2 getTouchStartPoint() const { return TouchStartPoint; }
  int getContinueNum() const { return ContinueNum; }
  bool getfCPU() const { return fCPU; }
  // Members the board holds.
  int getWhichTurn() const { return board_->WhichTurn; }
  float getWaitTime() const { return board_->WaitTime; }
  void setWaitTime(float v) { board_->WaitTime = v; }
  bool getfEndTurn() const { return board_->fEndTurn; }
  bool getfAttack() const { return board_->fAttack; }
  int getQuestId() const { return board_->QuestId; }
  int getResult() const { return board_->Result; }
  int getTutorialNum() const { return board_->TutorialNum; }
  E_RESULT_TYPE getResultType() const { return ResultType; }

 protected:
  // The duel's setup from deck 1 and GameStatus::currentBattle.
  static DuelSetup ReadSetup(int questId);

  E_PHASE Phase = E_PHASE_START;
  E_PHASE LastPhase = E_PHASE_START;
  float TimeCount = 0;
  bool fTimeWarningSound = false;
  bool fEndClockTurn = true;
  int TouchCardId = -1;
  engine::Vec2 TouchStartPoint{0, 0};
  E_TOUCH_AREA TouchStartArea = E_TOUCH_AREA_NONE;
  bool fCPU = true;
  int ContinueNum = 0;
  int questIdForInit_ = -1;
  // The end animation's kind, chosen at the game end.
  E_RESULT_TYPE ResultType = E_RESULT_WIN;

 private:
  void addLayers();
  void addMargins();
  void loadArt();
  void addBackground();
  void resetTurnState();
  void buildCards(int side);
  void addAreas();
  void addMenus();
  void syncUnit(int side, int card);
  void placeOnDecks();

  DuelUnitTable units_;
  MtUniformSource shuffle_;
  std::unique_ptr<DuelBoard> board_;
  std::unique_ptr<DuelPresentation> presentation_;
  engine::RcPtr<engine::Layer> layer_;
  engine::RcPtr<engine::Layer> unitLayer_;
  engine::RcPtr<engine::Layer> unitAttackLayer_;
  engine::RcPtr<engine::Layer> directionLayer_;
  engine::RcPtr<engine::Layer> dialogLayer_;
  engine::RcPtr<engine::Layer> apiLayer_;
  std::array<engine::RcPtr<engine::Node>, 4> margins_;
  engine::RcPtr<UnitDialog> unitDialog_;
  engine::RcPtr<DuelMenu> menu_;
  engine::RcPtr<DuelTutorialDialog> tutorial_;
  engine::RcPtr<DuelResultDialog> result_;
  engine::RcPtr<engine::Sprite> background_;
  std::string backgroundFile_;
  std::array<engine::RcPtr<engine::Node>, SIDE_COUNT> deckArea_;
  std::array<engine::RcPtr<engine::Node>, SIDE_COUNT> graveArea_;
  std::array<std::vector<engine::RcPtr<Unit>>, SIDE_COUNT> cards_;
};
