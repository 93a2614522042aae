/*
 * Holds the tables of one duel and hands them to Rules and MyDuelSkill, which carry out the moves.
 * A card is an index into its side's Cards; deck, hand, grave and field store only such indexes,
 * with -1 for an empty hand or field place. Init has to run before any move, and ChooseFirstSide
 * after it, since Init sets QuestId and resets WhichTurn. Moves that can change the field end in
 * RecordLooks, which brings the cards' fAwake flags up to date.
 */
#include "duel/core/DuelBoard.h"

#include <algorithm>

#include "duel/core/DuelComputer.h"
#include "duel/core/DuelUtils.h"

DuelBoard::DuelBoard(const DuelUnitTable& units, UniformSource& shuffle, std::function<uint32_t()> clock)
    : units_(units), shuffle_(shuffle), clock_(std::move(clock)) {}

void DuelBoard::Init(const DuelSetup& setup) {
  QuestId = setup.questId;
  DuelUtils* random = DuelUtils::GetInstance();
  // Quest -1 goes on from the generator's present state; the discards below happen in either case.
  if (QuestId != -1) random->SetSeed(clock_(), DuelUtils::SEED_Y, DuelUtils::SEED_Z, DuelUtils::SEED_W);
  for (int i = 0; i < SEED_DISCARDS; ++i) random->GetRandom();
  ResetTurnState();
  CPUValue.clear();
  Result = -1;
  for (int side = 0; side < SIDE_COUNT; ++side) {
    BuildSide(side, setup, false);
    Shuffle(side);
    ClearSide(side);
  }
  SetLeaders(setup);
  MyDuelSkill.setDeckMax(DeckMax);
  CPUValue = DuelComputer::SetActionCPUValue(setup.aiWeights, setup.fallbackAiWeights);
}

// With playerOnly the computer keeps its cards, hand, grave and field, and only its remaining deck
// is shuffled again. The random generator is not seeded anew.
void DuelBoard::Retry(const DuelSetup& setup, bool playerOnly, bool boost) {
  ResetTurnState();
  const int sides = playerOnly ? 1 : SIDE_COUNT;
  for (int side = 0; side < sides; ++side) BuildSide(side, setup, boost);
  for (int side = 0; side < SIDE_COUNT; ++side) Shuffle(side);
  SetLeaders(setup);
  for (int side = 0; side < sides; ++side) ClearSide(side);
  if (!playerOnly) CPUValue = DuelComputer::SetActionCPUValue(setup.aiWeights, setup.fallbackAiWeights);
  MyDuelSkill.setDeckMax(DeckMax);
}

void DuelBoard::ChooseFirstSide() {
  // Quests 1 to 3 become tutorials 0 to 2, which side 0 begins, as it does quest -1. Other quests
  // take the lowest bit of one random draw.
  if (QuestId >= 1 && QuestId <= 3) {
    TutorialNum = QuestId - 1;
    WhichTurn = 0;
  } else {
    TutorialNum = -1;
    WhichTurn = QuestId == -1 ? 0 : static_cast<int>(DuelUtils::GetInstance()->GetRandom() & 1u);
  }
}

void DuelBoard::SetPresenter(DuelPresenter* presenter) {
  Rules.SetPresenter(presenter);
  MyDuelSkill.SetPresenter(presenter);
}

void DuelBoard::ResetTurnState() {
  WhichTurn = 0;
  fEndTurn = false;
  fAttack = false;
}

// Ids of 0 or less are dropped before the deck size is taken, on both sides, so every card
// index of the deck has a card.
void DuelBoard::BuildSide(int side, const DuelSetup& setup, bool boost) {
  std::vector<UnitState>& cards = Cards[side];
  cards.clear();
  if (side == 0) {
    for (const DuelPlayerCard& owned : setup.playerDeck) {
      if (owned.unitId <= 0) continue;
      const int grade = boost ? 3 : owned.currentGrade;
      const bool open = boost || owned.skillOpenFlag == 1;
      cards.push_back(UnitState::Make(units_.Find(owned.unitId), 0, grade, open));
    }
  } else {
    // The choice looks at the unfiltered list, so the fallback is used only when npcDeck has no
    // entries.
    const std::vector<int>& ids = setup.npcDeck.empty() ? setup.fallbackNpcDeck : setup.npcDeck;
    for (int id : ids) {
      if (id > 0) cards.push_back(UnitState::Make(units_.Find(id), 1, 3, true));
    }
  }
  DeckMax[side] = static_cast<int>(cards.size());
  DeckIds[side].resize(cards.size());
  // The deck starts as 0, 1, 2 and so on: ids 5, 0, 7 give two cards and the deck {0, 1}.
  for (size_t i = 0; i < cards.size(); ++i) DeckIds[side][i] = static_cast<int>(i);
}

void DuelBoard::Shuffle(int side) {
  std::vector<int>& deck = DeckIds[side];
  const int n = static_cast<int>(deck.size());
  // Goes through the deck 50 times, swapping each position with a drawn one; 40 cards make 2000
  // swaps. An empty deck never enters the loop, so i % n cannot divide by zero.
  for (int i = 0; i < 50 * n; ++i) std::swap(deck[i % n], deck[shuffle_.Below(n)]);
}

void DuelBoard::SetLeaders(const DuelSetup& setup) {
  LeaderId[0] = setup.playerLeaderId;
  LeaderId[1] = setup.battleLeaderId < 1 ? FALLBACK_LEADER_ID : setup.battleLeaderId;
  for (int side = 0; side < SIDE_COUNT; ++side) {
    // This is a unit id from the master, not a card index.
    LastActionUnitId[side] = LeaderId[side];
    LeaderColorNum[side] = units_.Find(LeaderId[side]).colorId;
  }
}

// Belongs with BuildSide, which puts every card back into the deck: without this a card could be
// in the deck and still in the hand, grave or field.
void DuelBoard::ClearSide(int side) {
  HandIds[side].fill(-1);
  for (FieldColumn& column : FieldIds[side]) column.fill(-1);
  GraveIds[side].clear();
}

int DuelBoard::DrawCards(int side, int n, float interval) {
  return Rules.DrawCards(side, n, interval, DeckIds, HandIds, true);
}

bool DuelBoard::SummonUnit(int side, int card, bool special) {
  if (!Rules.Summon(side, card, special, true, Cards, HandIds, GraveIds, FieldIds)) return false;
  AlignmentFieldCards(side);
  return true;
}

float DuelBoard::Attack(int side, int card) {
  const float seconds = Rules.Attack(side, card, true, Cards, DeckIds, HandIds, GraveIds, FieldIds);
  RecordLooks();
  return seconds;
}

float DuelBoard::ExecuteSkill(int side, int card) {
  const float seconds = MyDuelSkill.Execute(side, card, true, Cards, DeckIds, HandIds, GraveIds, FieldIds);
  RecordLooks();
  return seconds;
}

bool DuelBoard::IsSkillExe(int side, int card) {
  return MyDuelSkill.IsSkillExe(side, card, Cards, DeckIds, HandIds, GraveIds, FieldIds);
}

float DuelBoard::Pass() {
  // The list holds one hit, of colour 0, and two used-up entries, so it agrees with the count of
  // 1.
  WaitTime = Rules.DirectDamage(WhichTurn, {0, -1, -1}, 1, true, Cards, DeckIds, HandIds, GraveIds, FieldIds);
  RecordLooks();
  fEndTurn = true;
  return WaitTime;
}

bool DuelBoard::RequestPass() {
  // Pass itself checks nothing, so this test is what keeps a request from passing after an attack
  // or twice in a turn.
  if (fAttack || fEndTurn) return false;
  Pass();
  return true;
}

void DuelBoard::AlignmentFieldCards(int side) {
  Rules.AlignmentFieldCards(side, Cards, FieldIds, true);
  // Comes after the alignment, so that Rules still finds fAwake false on a card that has just
  // arrived.
  RecordLooks();
}

// A card shows the field look from its first alignment on the field until it leaves the field,
// so that only a first arrival is reported as one.
void DuelBoard::RecordLooks() {
  for (int side = 0; side < SIDE_COUNT; ++side) {
    // Clearing every card first also resets those that have left the field, with no need to know
    // which move took them.
    for (UnitState& card : Cards[side]) card.fAwake = false;
    for (const FieldColumn& column : FieldIds[side]) {
      for (int card : column) {
        if (card >= 0) Cards[side][card].fAwake = true;
      }
    }
  }
}

// True when each card lies in exactly one place. For three cards, deck {0, 2} and hand {1} pass; a
// lost card counts 0 and a doubled one 2, and both fail.
bool DuelBoard::CardsConserved(int side) const {
  std::vector<int> seen(Cards[side].size(), 0);
  const auto count = [&](int card) {
    if (card < 0) return;
    if (card >= static_cast<int>(seen.size())) {
      seen.push_back(2);  // an index past the deck can never balance
      return;
    }
    ++seen[card];
  };
  for (int card : DeckIds[side]) count(card);
  for (int card : HandIds[side]) count(card);
  for (int card : GraveIds[side]) count(card);
  for (const FieldColumn& column : FieldIds[side]) {
    for (int card : column) count(card);
  }
  return std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; });
}
