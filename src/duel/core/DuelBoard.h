#pragma once
// The duel's board and turn state: both sides' cards, the id containers every rule works on,
// the skill engine and the live forms of the rules. The duel scene holds one and delegates its
// rule members to it; the headless driver plays whole duels on one.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "duel/core/DuelRules.h"
#include "duel/core/DuelSetup.h"
#include "duel/core/DuelSkill.h"
#include "duel/core/DuelTypes.h"
#include "duel/core/DuelUnitTable.h"
#include "duel/core/UniformSource.h"

class DuelBoard {
 public:
  static constexpr float ONE_TURN_TIME = 20.0f;
  static constexpr int FALLBACK_LEADER_ID = 96;
  static constexpr int SEED_DISCARDS = 27;
  static constexpr float DRAW_INTERVAL = 0.5f;

  // clock: the current time in whole seconds, the seed of a quest battle.
  DuelBoard(const DuelUnitTable& units, UniformSource& shuffle, std::function<uint32_t()> clock);

  // Seeds (quest battles only) and discards 27 draws, then builds both decks.
  void Init(const DuelSetup& setup);
  // A new attempt from the setup's battle row; no reseeding.
  void Retry(const DuelSetup& setup, bool playerOnly, bool boost);

  // Battles 1-3 are the tutorial battles and the player begins, as in a normal duel; any
  // other battle draws the side that begins.
  void ChooseFirstSide();

  void SetPresenter(DuelPresenter* presenter);
  DuelPresenter* GetPresenter() const { return Rules.GetPresenter(); }

  // The rules on the live board, with the animated timings.
  int DrawCards(int side, int n, float interval);
  bool SummonUnit(int side, int card, bool special);
  float Attack(int side, int card);
  float ExecuteSkill(int side, int card);
  bool IsSkillExe(int side, int card);
  // Damage to the acting side; sets WaitTime and fEndTurn.
  float Pass();
  // A pass the player asked for: only while no attack or skill has started and the turn has
  // not ended, so that an action already running never also takes the pass's damage.
  bool RequestPass();
  void AlignmentFieldCards(int side);
  int IsGameEnd() const { return DuelRules::IsGameEnd(GraveIds, DeckMax); }

  // Every card of the side exactly once across deck, hand, field and grave.
  bool CardsConserved(int side) const;

  CardTable Cards;
  DeckTable DeckIds;
  HandTable HandIds{};
  GraveTable GraveIds;
  FieldTable FieldIds{};
  std::array<int, SIDE_COUNT> DeckMax{};
  std::array<int, SIDE_COUNT> LeaderId{};
  std::array<int, SIDE_COUNT> LastActionUnitId{};
  std::array<int, SIDE_COUNT> LeaderColorNum{};
  int WhichTurn = 0;
  bool fEndTurn = false;
  bool fAttack = false;
  float WaitTime = 0;
  std::vector<int> CPUValue;
  int QuestId = -1;
  int Result = -1;
  int TutorialNum = -1;

  DuelRules Rules;
  DuelSkill MyDuelSkill;

 private:
  void ResetTurnState();
  void BuildSide(int side, const DuelSetup& setup, bool boost);
  void Shuffle(int side);
  void SetLeaders(const DuelSetup& setup);
  void ClearSide(int side);
  void RecordLooks();

  const DuelUnitTable& units_;
  UniformSource& shuffle_;
  std::function<uint32_t()> clock_;
};
