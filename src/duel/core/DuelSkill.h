#pragma once
// The skill engine. It runs a unit's skill entries one after another on its own copies of
// the board's id containers, applies each entry's effect to the targets its order pattern
// chooses, and returns the seconds the skill needs. The player's skill, the computer's
// skill and the computer's simulations (animation off, on copies) all go through Execute.
// Random choices draw from DuelUtils in a fixed order, so a seeded duel replays exactly.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "duel/core/AttackSteps.h"
#include "duel/core/DuelPresenter.h"
#include "duel/core/DuelTypes.h"
#include "duel/core/SkillSearchMemo.h"
#include "duel/core/TargetFlags.h"
#include "duel/core/TouchedCards.h"

class DuelSkill {
 public:
  enum E_EFFECT {
    EFFECT_ATTACK_FIRE = 1,
    EFFECT_ATTACK_GRASS = 2,
    EFFECT_ATTACK_LIGHT = 3,
    EFFECT_ATTACK_WATER = 4,
    EFFECT_DIRECT_ATTACK = 5,
    EFFECT_ATTACK_OWN_STONES = 6,
    EFFECT_DISABLE_FIELD = 7,
    EFFECT_NERF_ANY = 8,
    EFFECT_NERF_FIRE = 9,
    EFFECT_NERF_WATER = 12,
    EFFECT_DISABLE = 13,
    EFFECT_RESTORE = 14,
    EFFECT_HEAL_ALL = 15,
    EFFECT_HEAL_FIRE = 16,
    EFFECT_HEAL_WATER = 19,
    EFFECT_MOVE_TO_FIELD = 23,
    EFFECT_MOVE_TO_GRAVE = 24,
    EFFECT_MOVE_TO_HAND = 25,
    EFFECT_MOVE_TO_DECK_TOP = 26,
    EFFECT_MOVE_TO_DECK_BOTTOM = 27,
    EFFECT_MOVE_TO_DECK_RANDOM = 28,
    EFFECT_HIT = 29,
    EFFECT_DESTROY = 31,
  };
  enum E_PATTERN { PATTERN_RANDOM_WIDE = 8, PATTERN_RANDOM_CON = 9, PATTERN_ALL = 10 };

  // Seconds of every applied effect; a move to the field takes longer.
  static constexpr float PARTICLE_DYLAY_TIME = 0.5f;
  static constexpr float MOVE_TO_FIELD_TIME = 1.0f;
  // A skill attack's hits: the last step (field right) flies longer.
  static constexpr float ATTACK_HIT_TIME = 0.5f;
  static constexpr float ATTACK_HIT_TIME_FIELD_RIGHT = 0.8f;

  void Setting(const std::array<int, SIDE_COUNT>& deckMax, DuelPresenter* presenter) {
    DeckMax = deckMax;
    presenter_ = presenter;
  }
  const std::array<int, SIDE_COUNT>& getDeckMax() const { return DeckMax; }
  void setDeckMax(const std::array<int, SIDE_COUNT>& deckMax) { DeckMax = deckMax; }
  void SetPresenter(DuelPresenter* presenter) { presenter_ = presenter; }
  // Every card an effect or a hit reaches (and every unit a move to the field replaces) is
  // added to touched (none when null).
  void SetTouched(TouchedCards* touched) { touched_ = touched; }
  // The searches of the skills' own entries are answered from the memo once made (none when
  // null); only while the cards' fixed fields cannot change.
  void SetSearchMemo(SkillSearchMemo* memo) { memo_ = memo; }

  // Runs the skill when it is usable, on the given containers themselves. The seconds: the effects' total + 0.5, or 0 when nothing was applied.
  float Execute(int side, int card, bool animate, CardTable& cards, DeckTable& deck, HandTable& hand,
                GraveTable& grave, FieldTable& field);
  // Skill type, open, not sealed, and every cost entry's candidate count passes its test.
  bool IsSkillExe(int side, int card, const CardTable& cards, const DeckTable& deck, const HandTable& hand,
                  const GraveTable& grave, const FieldTable& field);
  // The candidates of the effect entries together (the cut-in shows the name when positive).
  int IsSkillEffectTargetNum(int side, int card, const CardTable& cards, const DeckTable& deck,
                             const HandTable& hand, const GraveTable& grave, const FieldTable& field);
  // Flags every candidate of the entry for the user cards[side][card]; their number. Always
  // searches: the memo answers only the entries of the user's own skill.
  int SetTargetArea(int side, int card, const _SKILL_VALUE& entry, const CardTable& cards, const DeckTable& deck,
                    const HandTable& hand, const GraveTable& grave, const FieldTable& field);
  int GetAvailableUnitNum() const;
  float GetEffectTime() const { return EffectTime; }

  // The flags of the last search.
  const TargetFlags& GetTargetFlags() const { return Flags; }

 private:
  // One chosen target: field column and level, hand slot, or deck or grave position.
  struct Target {
    DuelArea area = DuelArea::NONE;
    int side = 0;
    int index = 0;
    int level = 0;
  };

  // The running skill's containers: the caller's own, so that a presenter reading the board
  // during an event sees it as the skill has left it so far.
  DeckTable& SkillDeckIds() const { return *deck_; }
  HandTable& SkillHandIds() const { return *hand_; }
  GraveTable& SkillGraveIds() const { return *grave_; }
  FieldTable& SkillFieldIds() const { return *field_; }
  void TakeEntries(const UnitState& unit);
  int ExecuteSkillAction(int side, int card, CardTable& cards);
  int IsGameEnd() const;
  void Attack(int side, const _SKILL_VALUE& entry, const HitList& hitList, CardTable& cards);
  void ReportAttackHit(const _SKILL_VALUE& entry, int repetition, const AttackHit& hit, const CardTable& cards);

  // The tests an entry makes on each card by itself: relation, grade set and colour set.
  struct CardTests {
    static constexpr int NONE = -1;
    CardTests(const _SKILL_VALUE& entry, const UnitState& user);
    // Which tests the entry makes, and which of them compare with the user's own fields.
    static bool TestsRelation(const _SKILL_VALUE& e) { return e.targetRelation >= 1 && e.targetRelation <= 4; }
    static bool TestsGrade(const _SKILL_VALUE& e) {
      return (e.gradeFilter >= 0 && e.gradeFilter <= 4) || e.gradeFilter == 9;
    }
    static bool TestsColor(const _SKILL_VALUE& e) { return e.colorFilter >= 1 && e.colorFilter <= 17; }
    static bool GradeReadsUser(const _SKILL_VALUE& e) { return e.gradeFilter == 4 || e.gradeFilter == 9; }
    static bool ColorReadsUser(const _SKILL_VALUE& e) { return e.colorFilter == 16 || e.colorFilter == 17; }
    bool Passes(const UnitState& u) const {
      return (relation == NONE || PassesRelation(u)) && (grade == NONE || PassesGrade(u.Grade)) &&
             (color == NONE || PassesColor(u.DefColor));
    }
    bool PassesRelation(const UnitState& u) const;
    bool PassesGrade(int g) const;
    bool PassesColor(int c) const;
    int relation, targetId, grade, userGrade, color, userColor;
  };

  // Targeting steps.
  // What a side, area or state filter selects, and what a filter on places reads and keeps
  // besides the flags it clears. The filters act by these, and the memo's rules on what it may
  // keep are worked out from them, so that a filter is described once.
  static bool TargetsSide(const _SKILL_VALUE& e, int side) { return e.targetSide == 0 || e.targetSide == side + 1; }
  static int Areas(const _SKILL_VALUE& e) { return e.areaMask == 0 ? 0xF : e.areaMask; }
  static bool TestsState(const _SKILL_VALUE& e) { return e.stateFilter >= 1 && e.stateFilter <= 26; }
  struct PlaceFilter {
    bool fieldOnly = false;        // keeps field candidates only
    bool readsBothFields = false;  // what it keeps on one side depends on the other side's field
    bool readsUserPlace = false;   // where the user stands
    bool draws = false;            // from the random stream
  };
  // Lowest or highest grade on the whole field, the front or back unit of each column, every
  // field unit but the user.
  static constexpr PlaceFilter GradePlaceFilter(int gradeFilter) {
    switch (gradeFilter) {
      case 5: case 6: return {true, true, false, false};
      case 7: case 8: return {true, false, false, false};
      case 10: return {true, false, true, false};
      default: return {};
    }
  }
  // The first occupied column from either end (side 1 first), one random end column dropped,
  // or nothing at all.
  static constexpr PlaceFilter ColorPlaceFilter(int colorFilter) {
    if (colorFilter == 18 || colorFilter == 19) return {true, true, false, false};
    if (colorFilter == 20) return {true, true, false, true};
    return colorFilter > 20 ? PlaceFilter{true, false, false, false} : PlaceFilter{};
  }
  static bool Draws(const _SKILL_VALUE& e) {
    return GradePlaceFilter(e.gradeFilter).draws || ColorPlaceFilter(e.colorFilter).draws;
  }
  // The search of one of SkillValueList's entries (the user's own skill's), answered by the
  // memo when it keeps it. The memo is looked up once: a search it does not keep yet is stored
  // in the place the look-up left for it.
  int SearchEntry(int side, int card, const _SKILL_VALUE& entry, const CardTable& cards, const DeckTable& deck,
                  const HandTable& hand, const GraveTable& grave, const FieldTable& field) {
    if (!memo_ || Draws(entry)) return SetTargetArea(side, card, entry, cards, deck, hand, grave, field);
    int id = memo_->EntryId(side, card, EntryIndex(entry));
    if (id == SkillSearchMemo::NO_ID) id = NumberEntry(side, card, entry, cards[side][card]);
    if (memo_->OnStartBoard()) {
      if (const SkillSearchMemo::StartOutcome* known = memo_->FindOnStartBoard(id)) return Recall(*known);
      const int n = SetTargetArea(side, card, entry, cards, deck, hand, grave, field);
      memo_->StoreOnStartBoard(id, Flags, n);
      return n;
    }
    if (!memo_->RestsOnFieldAlone(id)) return SetTargetArea(side, card, entry, cards, deck, hand, grave, field);
    SkillSearchMemo::FieldOutcome& outcome = memo_->OnField(id, field);
    if (outcome.count != SkillSearchMemo::UNKNOWN) return Recall(outcome);
    outcome.count = SetTargetArea(side, card, entry, cards, deck, hand, grave, field);
    outcome.field = Flags.field;
    return outcome.count;
  }
  int Recall(const SkillSearchMemo::StartOutcome& known) {
    if (known.fieldAndHandOnly) {
      DropOffField();
      Flags.field = known.flags.field;
      Flags.hand = known.flags.hand;
    } else {
      Flags.Assign(known.flags);
    }
    return known.count;
  }
  int Recall(const SkillSearchMemo::FieldOutcome& known) {
    DropOffField();
    Flags.field = known.field;
    return known.count;
  }
  int EntryIndex(const _SKILL_VALUE& entry) const { return static_cast<int>(&entry - SkillValueList.data()); }
  int NumberEntry(int side, int card, const _SKILL_VALUE& entry, const UnitState& user);
  static bool RestsOnFieldAlone(const _SKILL_VALUE& entry);
  static SkillSearchMemo::Reach ReachOf(const _SKILL_VALUE& entry);
  static SkillSearchMemo::Key MemoKey(int side, int card, const UnitState& user, const _SKILL_VALUE& entry);
  static constexpr uint16_t ALL_PLACES = (1u << (COLUMN_COUNT * LEVEL_COUNT)) - 1;
  static uint16_t GradePlaces(int gradeFilter, const CardTable& cards, const FieldTable& field);
  template <class Better>
  static int FieldGrade(const CardTable& cards, const FieldTable& field, Better better);
  // Flags the candidates; on the field only among the given places.
  void FlagCards(const CardTests& tests, const _SKILL_VALUE& entry, uint16_t places, const CardTable& cards,
                 const DeckTable& deck, const HandTable& hand, const GraveTable& grave, const FieldTable& field);
  uint16_t Occupied(int side, const FieldTable& field) const;
  void DropOffField() {
    for (int s = 0; s < SIDE_COUNT; ++s) {
      Flags.deck[s].clear();
      Flags.grave[s].clear();
      Flags.hand[s] = 0;
    }
  }
  void FilterGrade(int side, int card, int gradeFilter, const FieldTable& field);
  void FilterColor(int colorFilter, const FieldTable& field);
  void KeepFirstColumn(bool fromLeft, const FieldTable& field);
  void KeepBackOrFront(bool back, const FieldTable& field);

  // Order patterns.
  void RunPattern(int side, int card, const _SKILL_VALUE& entry, CardTable& cards);
  int Search(int side, int card, const _SKILL_VALUE& entry, const CardTable& cards);
  bool FirstInScan(int pattern, Target& target) const;
  template <class Visit>
  void ForEachCandidate(bool fieldBackFirst, Visit&& visit) const;
  // The candidate numbered n (from 0) of the random patterns.
  Target NthCandidate(uint32_t n) const;
  bool NthOnField(uint32_t n, Target& target) const;
  void SkillAll(int side, int card, const _SKILL_VALUE& entry, CardTable& cards);
  int CardAt(const Target& target) const {
    switch (target.area) {
      case DuelArea::FIELD: return SkillFieldIds()[target.side][target.index][target.level];
      case DuelArea::HAND: return SkillHandIds()[target.side][target.index];
      case DuelArea::DECK: return SkillDeckIds()[target.side][target.index];
      case DuelArea::GRAVE: return SkillGraveIds()[target.side][target.index];
      default: return -1;
    }
  }
  bool Locate(int side, int cardIndex, Target& target) const;

  // Effects.
  void SetEffectType(const Target& target, const _SKILL_VALUE& entry, CardTable& cards);
  void SetSkillNerf(const Target& target, bool disable, int colors, const _SKILL_VALUE& entry, CardTable& cards);
  void SetSkillHeal(const Target& target, bool restore, int colors, bool unsealSkill, const _SKILL_VALUE& entry,
                    CardTable& cards);
  int TakeOut(const Target& target);
  void SetSkillMove(const Target& target, const _SKILL_VALUE& entry, CardTable& cards);
  // Where a moved card went, and the unit a move to the field sent to the grave.
  struct Destination {
    DuelArea to = DuelArea::NONE;
    int index = 0;
    int level = 0;
    int replacedCard = -1;
  };
  bool SetSkillMoveToField(const Target& target, int card, Destination& to, CardTable& cards);
  void SetSkillHit(const Target& target, bool destroy, const _SKILL_VALUE& entry, CardTable& cards);
  bool Presents() const { return fAnimation && presenter_; }
  // Adds the effect's seconds and touches its cards (to: where the card went, NONE when it
  // stayed in its place; the replaced card goes from the field to the grave); the event
  // is built (fill sets what the effect did) only when presented, as the computer's simulations
  // apply hundreds of effects a decision and present none. Inline: the calls would cost about
  // as much as the report.
  template <class Fill>
  void Report(const Target& target, const _SKILL_VALUE& entry, int card, DuelArea to, float seconds, Fill&& fill,
              int replacedCard = -1) {
    const float delay = EffectTime;
    EffectTime += seconds;
    if (touched_) {
      touched_->Add(target.side, card, target.area, to);
      touched_->Add(target.side, replacedCard, DuelArea::FIELD, DuelArea::GRAVE);
    }
    if (!Presents()) return;
    SkillEffectEvent e;
    e.userSide = SkillSide;
    e.userCard = SkillCardId;
    e.effectKind = entry.effectKind;
    e.cost = entry.fCost != 0;
    e.side = target.side;
    e.card = card;
    e.from = target.area;
    e.index = target.index;
    e.level = target.level;
    e.delay = delay;
    e.seconds = seconds;
    e.replacedCard = replacedCard;
    fill(e);
    presenter_->OnSkillEffect(e);
  }

  std::array<int, SIDE_COUNT> DeckMax{};
  bool fAnimation = false;
  int SkillCardId = -1;
  int SkillSide = 0;
  float EffectTime = 0;
  TargetFlags Flags;
  DeckTable* deck_ = nullptr;
  HandTable* hand_ = nullptr;
  GraveTable* grave_ = nullptr;
  FieldTable* field_ = nullptr;
  std::vector<_SKILL_VALUE> SkillValueList;
  // The packed entries SkillValueList holds unpacked (none at first, as the list).
  SkillEntries takenFrom_;
  std::vector<std::pair<int, int>> picks_;  // (side, card index)
  DuelPresenter* presenter_ = nullptr;
  TouchedCards* touched_ = nullptr;
  SkillSearchMemo* memo_ = nullptr;
};
