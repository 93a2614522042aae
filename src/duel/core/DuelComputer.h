#pragma once
// The computer opponent. At the start of its turn it tries every subset of its hand as the
// turn's summons and, for each, every attack and skill of its active field units, each on a
// copy of the board without presentation; it scores each outcome with the AI row's weights and
// plays the best one unless a pass scores higher. The search draws live from DuelUtils (score
// noise, hand orders, skill targeting), so its order of simulations is part of the game.
#include <array>
#include <vector>

#include "duel/core/DuelBoard.h"
#include "duel/core/SkillSearchMemo.h"
#include "duel/core/TouchedCards.h"

class DuelComputer {
 public:
  static constexpr int WEIGHT_COUNT = 32;
  static constexpr float DELAY = 1.0f;
  static constexpr float DELAY_AFTER_SUMMONS = 1.5f;
  // The skill runs this long after its cut-in starts.
  static constexpr float SKILL_START = 0.6125f;

  // The chosen action, to be run after delay by RunEnemyAction.
  struct EnemyPlan {
    int card = -1;
    bool attack = true;
    float delay = DELAY;
    std::vector<std::pair<int, bool>> summons;  // (card, special) as played
  };

  // The battle row's 32 weights, AI row 1's when it has fewer, else 32 zeros.
  static std::vector<int> SetActionCPUValue(const std::vector<int>& weights, const std::vector<int>& fallback);

  // Plays the given side (the computer is side 1; a second computer may play side 0 in
  // headless duels) with the given weights; both are read at each call.
  DuelComputer(DuelBoard& board, int side, const std::vector<int>& weights);
  explicit DuelComputer(DuelBoard& board) : DuelComputer(board, 1, board.CPUValue) {}

  // The score of a board; draws the noise when w30 > 0.
  int GetActionCPUValue(bool skill, const CardTable& cards, const DeckTable& deck, const HandTable& hand,
                        const GraveTable& grave, const FieldTable& field) const;
  // The search: true with the subset's flags per hand slot, the card and the kind; false to pass.
  bool PreActionCPU(std::vector<bool>& summonSlots, int& card, bool& attack);
  // The turn up to the action: search, summons on the live board, the acting unit. 1 when an
  // action is planned, -1 when the computer passes (the caller passes).
  int PlayEnemy(bool enable, EnemyPlan& plan);
  // The planned attack or skill on the live board; a failed one passes instead (passed).
  float RunEnemyAction(const EnemyPlan& plan, bool* passed = nullptr);

 private:
  struct Copy {
    CardTable cards;
    DeckTable deck;
    HandTable hand{};
    GraveTable grave;
    FieldTable field{};
  };

  std::array<int, 3> SummonList(int subset, const HandTable& hand, const CardTable& cards) const;
  void MakeCopy();
  void ResetCopy();
  void SaveSubset();
  void ScoreSubsetSide(int s);
  static void CopyLists(Copy& to, const Copy& from, int s);
  void ResetToSubset();
  int SummonKind(int card, const CardTable& cards, FieldTable& field) const;
  bool ReplaySummons(const std::array<int, 3>& list);
  int WithNoiseAndBonus(int score, bool skill) const;
  int CopyScore(bool skill) const;
  int CopyScoreWithoutNoise() const;
  bool SimulateAttack(int unit, int& score);

  DuelBoard& board_;
  int side_;
  const std::vector<int>& weights_;
  Copy copy_;
  // The copy after the current subset's summons, the start of each of its simulations.
  Copy subset_;
  // The computer's cards summoned on the copy since it was taken from the board, and on the
  // subset's board.
  std::vector<int> copySummons_;
  std::vector<int> subsetSummons_;
  // Both fields' share of the score on the subset's board, each side's field share and share
  // without its field, and each card's share there (0 off the field).
  int subsetFieldScore_ = 0;
  std::array<int, SIDE_COUNT> subsetSideFieldScore_{};
  std::array<int, SIDE_COUNT> subsetListScore_{};
  std::array<std::vector<int>, SIDE_COUNT> subsetShares_;
  // The cards the current simulation has touched since the subset's board.
  TouchedCards touched_;
  // The skill searches of the current decision.
  SkillSearchMemo memo_{touched_};
  // The attacks of the current decision that can be scored again without being run, listed
  // per attacker (its newest first), so that finding one does not walk the others.
  static constexpr int NO_ATTACK = -1;
  struct KnownAttack {
    uint64_t state;      // the attacker's changing fields
    int defenderShare;   // the defending side's share of the score after the attack
    int older;           // the attacker's attack known before, or NO_ATTACK
  };
  std::vector<KnownAttack> knownAttacks_;
  std::vector<int> newestKnownAttack_;  // per card of the computer's side
};
