#include "duel/core/DuelComputer.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "duel/core/DuelUtils.h"
#include "duel/core/TargetFlags.h"

namespace {

// Hand-slot subsets in search order; bit i is slot i: 000, 100, 010, 001, 110, 101, 011, 111.
constexpr std::array<int, 8> SUBSETS = {0, 1, 2, 4, 3, 5, 6, 7};

struct SideWeights {
  int stones;     // w(stones + k)
  int grade;      // w(grade + g)
  int active;
  int inactive;
  int hand;
  int deck;
  int grave;
};
constexpr SideWeights OWN{3, 6, 10, 11, 12, 13, 14};
constexpr SideWeights OTHER{18, 21, 25, 26, 27, 28, 29};
constexpr int NOISE = 30;
constexpr int SKILL_BONUS = 31;

// A field unit's share of its side's score.
inline int PlaceScore(const int* w, const SideWeights& at, const UnitState& u) {
  if (u.State != UnitState::STATE_ACTIVE) return w[at.inactive];
  int score = w[at.stones + u.OpenStoneCount()] + w[at.active];
  if (u.Grade >= 1 && u.Grade <= 3) {
    const int g = w[at.grade + u.Grade];
    const bool skill = u.SkillType != UnitState::SKILL_TYPE_NONE && !u.fSkillNerf;
    score += skill ? 2 * g : g;
  }
  return score;
}

// The side's score without its field: hand cards, deck and grave sizes.
inline int ListScore(const int* w, const SideWeights& at, int side, const DeckTable& deck, const HandTable& hand,
                     const GraveTable& grave) {
  int score = 0;
  static_assert(HAND_SLOT_COUNT == 3, "the hand's slots are counted one by one");
  const HandTable::value_type& slots = hand[side];
  score += w[at.hand] * ((slots[0] >= 0) + (slots[1] >= 0) + (slots[2] >= 0));
  score += w[at.deck] * static_cast<int>(deck[side].size());
  score += w[at.grave] * static_cast<int>(grave[side].size());
  return score;
}

int FieldScore(const int* w, const SideWeights& at, int side, const CardTable& cards, const FieldTable& field) {
  const UnitState* units = cards[side].data();
  int score = 0;
  for (const FieldColumn& column : field[side]) {
    for (int card : column) score += card >= 0 ? PlaceScore(w, at, units[card]) : 0;
  }
  return score;
}

// The list takes the other's cards. Assignment gives the same list and keeps the storage too,
// but it is a call that chooses between growing, shrinking and reallocating, and copies by
// memmove, in two parts when the list grows; the search copies a few lists per simulation,
// and this copy takes fewer instructions.
void CopyList(std::vector<int>& to, const std::vector<int>& from) {
  to.resize(from.size());
  if (!from.empty()) std::memcpy(to.data(), from.data(), from.size() * sizeof(int));
}

// The places of the side's field that hold the card, its columns taken as one flat row: with
// SSE2, the twelve places are compared four at a time and the matches counted off a mask.
int FieldPlaces(const FieldTable& field, int side, int card) {
  static_assert(sizeof field[side] == COLUMN_COUNT * LEVEL_COUNT * sizeof(int), "a side's columns are contiguous");
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi32(card);
  const auto* places = reinterpret_cast<const __m128i*>(field[side].data());
  const auto matches = [&](int i) {
    return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_loadu_si128(places + i), wanted)));
  };
  return TargetFlags::Bits(static_cast<uint64_t>(matches(0) | matches(1) << 4 | matches(2) << 8));
#else
  std::array<int, COLUMN_COUNT * LEVEL_COUNT> places;
  std::memcpy(places.data(), field[side].data(), sizeof places);
  int n = 0;
  for (int id : places) n += id == card;
  return n;
#endif
}

}  // namespace

std::vector<int> DuelComputer::SetActionCPUValue(const std::vector<int>& weights, const std::vector<int>& fallback) {
  std::vector<int> values(WEIGHT_COUNT, 0);
  const std::vector<int>& from = weights.size() >= WEIGHT_COUNT ? weights : fallback;
  if (from.size() >= WEIGHT_COUNT) values.assign(from.begin(), from.begin() + WEIGHT_COUNT);
  return values;
}

DuelComputer::DuelComputer(DuelBoard& board, int side, const std::vector<int>& weights)
    : board_(board), side_(side), weights_(weights) {}

int DuelComputer::GetActionCPUValue(bool skill, const CardTable& cards, const DeckTable& deck, const HandTable& hand,
                                    const GraveTable& grave, const FieldTable& field) const {
  const std::vector<int>& w = weights_;
  if (w.size() < WEIGHT_COUNT) return 0;
  int score = 0;
  for (int s = 0; s < SIDE_COUNT; ++s) {
    const SideWeights& at = s == side_ ? OWN : OTHER;
    score += FieldScore(w.data(), at, s, cards, field) + ListScore(w.data(), at, s, deck, hand, grave);
  }
  return WithNoiseAndBonus(score, skill);
}

int DuelComputer::WithNoiseAndBonus(int score, bool skill) const {
  const std::vector<int>& w = weights_;
  if (w[NOISE] > 0) score += static_cast<int>(DuelUtils::GetInstance()->GetRandom() % static_cast<uint32_t>(w[NOISE]));
  if (skill) score += w[SKILL_BONUS];
  return score;
}

// The subset's board differs from the copy only on the computer's side, the defending side being
// the board's on every subset's board (see MakeCopy): in the cards summoned for the last subset
// or for this one, and in the lists.
void DuelComputer::SaveSubset() {
  UnitState* units = subset_.cards[side_].data();
  const UnitState* copied = copy_.cards[side_].data();
  for (int card : subsetSummons_) units[card].Restore(copied[card]);
  for (int card : copySummons_) units[card].Restore(copied[card]);
  subsetSummons_ = copySummons_;
  CopyLists(subset_, copy_, side_);
  touched_.Clear();
  memo_.NewStartBoard();
  if (weights_.size() < WEIGHT_COUNT) return;
  ScoreSubsetSide(side_);
  subsetFieldScore_ = subsetSideFieldScore_[0] + subsetSideFieldScore_[1];
}

// Each card's share of the side's field score on the subset's board, the field's score and the
// side's list score.
void DuelComputer::ScoreSubsetSide(int s) {
  const SideWeights& at = s == side_ ? OWN : OTHER;
  const UnitState* units = subset_.cards[s].data();
  std::vector<int>& shares = subsetShares_[s];
  shares.assign(subset_.cards[s].size(), 0);
  int fieldScore = 0;
  for (const FieldColumn& column : subset_.field[s]) {
    for (int card : column) {
      if (card < 0) continue;
      const int share = PlaceScore(weights_.data(), at, units[card]);
      shares[card] += share;
      fieldScore += share;
    }
  }
  subsetSideFieldScore_[s] = fieldScore;
  subsetListScore_[s] = ListScore(weights_.data(), at, s, subset_.deck, subset_.hand, subset_.grave);
}

// GetActionCPUValue of the copy. Only the touched cards can have changed, entered or left
// the field since the subset's board, so the field's score is the subset's, corrected for them.
int DuelComputer::CopyScore(bool skill) const {
  if (weights_.size() < WEIGHT_COUNT) return 0;
  return WithNoiseAndBonus(CopyScoreWithoutNoise(), skill);
}

int DuelComputer::CopyScoreWithoutNoise() const {
  const std::vector<int>& w = weights_;
  int score = subsetFieldScore_;
  for (const auto& [s, card] : touched_.Cards()) {
    const int now = FieldPlaces(copy_.field, s, card);
    score -= subsetShares_[s][card];
    if (now > 0) score += now * PlaceScore(w.data(), s == side_ ? OWN : OTHER, copy_.cards[s][card]);
  }
  // Every change to a side's deck, hand, grave or field moves one of its cards, and every card
  // a simulation moves is reported with its areas, so the other lists (those whose touched
  // cards were only disabled, sealed or healed) are still the subset's.
  for (int s = 0; s < SIDE_COUNT; ++s) {
    score += touched_.ListsMoved(s) ? ListScore(w.data(), s == side_ ? OWN : OTHER, s, copy_.deck, copy_.hand, copy_.grave)
                     : subsetListScore_[s];
  }
  return score;
}

// An attack reads and changes only the defending side, and that side is the same on every
// subset's board (the summons are the computer's own), so an attack already run from the same
// unit state lands the same hits and leaves the defending side as it did then. Unless it drew
// from the random stream (the hand step does), it is not run again: it scores as the subset's
// board with the defending side's share it left. True when the attack landed, with its score.
bool DuelComputer::SimulateAttack(int unit, int& score) {
  const int defender = 1 - side_;
  uint64_t state = 0;
  std::memcpy(&state, &copy_.cards[side_][unit], UNIT_SIMULATED_BYTES);
  const bool weighted = weights_.size() >= WEIGHT_COUNT;
  const int subsetWithoutDefenderLists = subsetFieldScore_ + subsetListScore_[side_];
  for (int i = newestKnownAttack_[unit]; i != NO_ATTACK; i = knownAttacks_[i].older) {
    if (knownAttacks_[i].state != state) continue;
    score = WithNoiseAndBonus(subsetWithoutDefenderLists + knownAttacks_[i].defenderShare, false);
    return true;
  }
  DuelUtils* random = DuelUtils::GetInstance();
  const uint64_t draws = random->Draws();
  Copy& c = copy_;
  if (board_.Rules.Attack(side_, unit, false, c.cards, c.deck, c.hand, c.grave, c.field) <= 0) return false;
  if (weighted && random->Draws() == draws && touched_.Sides() == 1 << defender) {
    knownAttacks_.push_back({state, CopyScoreWithoutNoise() - subsetWithoutDefenderLists, newestKnownAttack_[unit]});
    newestKnownAttack_[unit] = static_cast<int>(knownAttacks_.size()) - 1;
  }
  score = CopyScore(false);
  ResetToSubset();
  return true;
}

// The subset's cards, -1 last and cards by ascending grade (a stable bubble sort).
std::array<int, 3> DuelComputer::SummonList(int subset, const HandTable& hand, const CardTable& cards) const {
  std::array<int, 3> list{};
  for (int i = 0; i < HAND_SLOT_COUNT; ++i) list[i] = (subset >> i) & 1 ? hand[side_][i] : -1;
  for (int pass = 0; pass < 3; ++pass) {
    for (int i = 0; i < 2; ++i) {
      const int a = list[i], b = list[i + 1];
      if (b >= 0 && (a < 0 || cards[side_][a].Grade > cards[side_][b].Grade)) std::swap(list[i], list[i + 1]);
    }
  }
  return list;
}

// Both copies take the board whole once per decision. The summons change only the computer's
// own side, so the defending side stays the board's on both, and its score is the same on
// every subset's board.
void DuelComputer::MakeCopy() {
  for (Copy* c : {&copy_, &subset_}) {
    c->cards = board_.Cards;
    c->deck = board_.DeckIds;
    c->hand = board_.HandIds;
    c->grave = board_.GraveIds;
    c->field = board_.FieldIds;
  }
  copySummons_.clear();
  subsetSummons_.clear();
  memo_.LeaveStartBoard();
  if (weights_.size() >= WEIGHT_COUNT) ScoreSubsetSide(1 - side_);
}

// Every simulation takes its changes back, so the copy differs from the board only on the
// computer's side: in the cards its summons changed (only their state) and in the lists.
void DuelComputer::ResetCopy() {
  memo_.LeaveStartBoard();
  UnitState* units = copy_.cards[side_].data();
  const UnitState* live = board_.Cards[side_].data();
  for (int card : copySummons_) units[card].Restore(live[card]);
  copySummons_.clear();
  CopyList(copy_.deck[side_], board_.DeckIds[side_]);
  copy_.hand[side_] = board_.HandIds[side_];
  CopyList(copy_.grave[side_], board_.GraveIds[side_]);
  copy_.field[side_] = board_.FieldIds[side_];
}

// Only the touched cards, and the containers a card moved into or out of, can differ from the
// subset's board (see CopyScore).
void DuelComputer::ResetToSubset() {
  for (const auto& [s, card] : touched_.Cards()) copy_.cards[s][card].Restore(subset_.cards[s][card]);
  for (int s = 0; s < SIDE_COUNT; ++s) {
    if (touched_.Moved(s, DuelArea::DECK)) CopyList(copy_.deck[s], subset_.deck[s]);
    if (touched_.Moved(s, DuelArea::HAND)) copy_.hand[s] = subset_.hand[s];
    if (touched_.Moved(s, DuelArea::GRAVE)) CopyList(copy_.grave[s], subset_.grave[s]);
    if (touched_.Moved(s, DuelArea::FIELD)) copy_.field[s] = subset_.field[s];
  }
  touched_.Clear();
}

void DuelComputer::CopyLists(Copy& to, const Copy& from, int s) {
  CopyList(to.deck[s], from.deck[s]);
  to.hand[s] = from.hand[s];
  CopyList(to.grave[s], from.grave[s]);
  to.field[s] = from.field[s];
}

// -1 when the card fits nowhere, else whether it needs a special summon.
int DuelComputer::SummonKind(int card, const CardTable& cards, FieldTable& field) const {
  if (DuelRules::IsSummonNormal(side_, card, cards, field) >= 0) return 0;
  return DuelRules::IsSummonAddress(side_, card, cards, field) >= 0 ? 1 : -1;
}

bool DuelComputer::ReplaySummons(const std::array<int, 3>& list) {
  for (int card : list) {
    if (card < 0) continue;
    const int kind = SummonKind(card, copy_.cards, copy_.field);
    if (kind < 0) return false;
    board_.Rules.PreSummonCPU(side_, card, kind == 1, copy_.cards, copy_.hand, copy_.grave, copy_.field);
    copySummons_.push_back(card);
  }
  return true;
}

bool DuelComputer::PreActionCPU(std::vector<bool>& summonSlots, int& card, bool& attack) {
  struct Candidate {
    int subset = 0;
    int card = -1;
    bool attack = true;
    int score = 0;
  };
  bool found = false;
  Candidate best;
  const auto consider = [&](int subset, int unit, bool isAttack, int score) {
    if (!found || score > best.score) best = {subset, unit, isAttack, score};
    found = true;
  };
  Copy& c = copy_;
  DuelSkill& skill = board_.MyDuelSkill;
  // The simulations report the cards they touch for the whole search, and only to it; the
  // skill engine keeps its searches only while the copy's cards, whose fixed fields cannot
  // change during the search, are searched.
  struct Attach {
    DuelBoard& board;
    Attach(DuelBoard& b, int side, TouchedCards* touched, SkillSearchMemo* memo) : board(b) {
      board.Rules.SetTouched(touched);
      board.MyDuelSkill.SetTouched(touched);
      memo->Clear(side);
      board.MyDuelSkill.SetSearchMemo(memo);
    }
    ~Attach() {
      board.Rules.SetTouched(nullptr);
      board.MyDuelSkill.SetTouched(nullptr);
      board.MyDuelSkill.SetSearchMemo(nullptr);
    }
  } attach(board_, side_, &touched_, &memo_);
  knownAttacks_.clear();
  newestKnownAttack_.assign(board_.Cards[side_].size(), NO_ATTACK);
  MakeCopy();
  for (int subset : SUBSETS) {
    ResetCopy();
    const std::array<int, 3> list = SummonList(subset, c.hand, c.cards);
    if (!ReplaySummons(list)) continue;
    SaveSubset();
    for (int col = 0; col < COLUMN_COUNT; ++col) {
      for (int level = 0; level < LEVEL_COUNT; ++level) {
        const int unit = c.field[side_][col][level];
        if (unit < 0 || c.cards[side_][unit].State != UnitState::STATE_ACTIVE) continue;
        int score = 0;
        if (SimulateAttack(unit, score)) consider(subset, unit, true, score);
        // A refused attack or a skill that applied nothing leaves the copy as it was, so only a
        // skill that ran needs the copy reset again.
        if (board_.Cards[side_][unit].SkillType != UnitState::SKILL_TYPE_NONE &&
            skill.Execute(side_, unit, false, c.cards, c.deck, c.hand, c.grave, c.field) > 0) {
          consider(subset, unit, false, CopyScore(true));
          ResetToSubset();
        }
      }
    }
  }
  ResetCopy();
  board_.Rules.DirectDamage(side_, {0, -1, -1}, 1, false, c.cards, c.deck, c.hand, c.grave, c.field);
  const int passScore = GetActionCPUValue(false, c.cards, c.deck, c.hand, c.grave, c.field);
  if (!found || best.score < passScore) return false;
  summonSlots.assign(HAND_SLOT_COUNT, false);
  for (int i = 0; i < HAND_SLOT_COUNT; ++i) summonSlots[i] = (best.subset >> i) & 1;
  card = best.card;
  attack = best.attack;
  return true;
}

int DuelComputer::PlayEnemy(bool enable, EnemyPlan& plan) {
  plan = EnemyPlan();
  std::vector<bool> slots;
  if (!enable || !PreActionCPU(slots, plan.card, plan.attack)) return -1;
  board_.fAttack = true;
  int subset = 0;
  for (int i = 0; i < HAND_SLOT_COUNT; ++i) subset |= slots[i] ? 1 << i : 0;
  bool anyCard = false;
  for (int card : SummonList(subset, board_.HandIds, board_.Cards)) {
    if (card < 0) continue;
    anyCard = true;
    const int kind = SummonKind(card, board_.Cards, board_.FieldIds);
    if (kind < 0) continue;
    board_.SummonUnit(side_, card, kind == 1);
    plan.summons.push_back({card, kind == 1});
  }
  board_.LastActionUnitId[side_] = board_.Cards[side_][plan.card].UnitId;
  plan.delay = anyCard ? DELAY_AFTER_SUMMONS : DELAY;
  return 1;
}

float DuelComputer::RunEnemyAction(const EnemyPlan& plan, bool* passed) {
  const float seconds = plan.attack ? board_.Attack(side_, plan.card) : board_.ExecuteSkill(side_, plan.card);
  if (passed) *passed = seconds <= 0;
  if (seconds > 0) {
    board_.WaitTime = seconds;
    board_.fEndTurn = true;
    return seconds;
  }
  return board_.Pass();
}
