/*
 * Holds the deck page's rules for moving units between the lower box, the upper box and the target
 * slot. rebuild fills the boxes from the owned units for a mode, setMoveLocks marks what may move,
 * and the flicks obey those marks. Medals carry copies of the owned cards, so a move that changes
 * a deck has three places to update: the medal, the owned unit and the stored deck text. The
 * flicks work on the tab and page shown and report whether the medal moved.
 */
#include "scenes/DeckEditor.h"

#include <algorithm>
#include <functional>

#include "data/UnitData.h"
#include "scenes/DeckText.h"
#include "scenes/TutorialStep.h"

namespace {

constexpr int kDeckCapacity = 24;
constexpr int kGaugePerMaterial = 10;
constexpr int kTutorialMaterials = 2;

// The tabs of each box in a mode; a deck filter of 1 stands for decks 1 to
// the player's deck count.
struct ModeTabs {
  int mode;
  std::vector<int> main;
  std::vector<int> sub;
};
constexpr int kDecks = 1;

const ModeTabs kModeTabs[] = {
    {DeckEditor::MODE_EDIT, {kDecks}, {DeckTab::TAB_UNDECKED}},
    {DeckEditor::MODE_COMPOSE, {kDecks, DeckTab::TAB_UNDECKED}, {DeckTab::TAB_MATERIAL}},
    {DeckEditor::MODE_SELL, {kDecks, DeckTab::TAB_UNDECKED}, {DeckTab::TAB_MATERIAL}},
    {DeckEditor::MODE_LIST, {DeckTab::TAB_ALL_UNITS}, {DeckTab::TAB_EMPTY}},
    {DeckEditor::MODE_TRADE, {DeckTab::TAB_ALL_UNITS}, {DeckTab::TAB_MATERIAL}},
};

// The visitor may change a medal but must not add or remove any, as that would break the loops
// over the lists.
void forEachMedal(DeckBox& box, const std::function<void(DeckMedal&)>& visit) {
  for (DeckTab& tab : box.tabs)
    for (DeckMedal& medal : tab.medals) visit(medal);
}

}  // namespace

DeckTab DeckEditor::buildTab(int filter) const {
  DeckTab tab;
  tab.filter = filter;
  if (filter == DeckTab::TAB_MATERIAL || filter == DeckTab::TAB_EMPTY) {
    tab.capacity = filter == DeckTab::TAB_MATERIAL ? kDeckCapacity : 0;
    return tab;
  }
  // Decks 1 to 5 have bits under the 0xFFF mask and get 24 places; 0 and 0x2000 have none there
  // and get no limit.
  tab.capacity = tab.isDeck() ? kDeckCapacity : DeckTab::kNoLimit;
  for (const GameStatus::PlayerCardData& card : game_->playerCards) {
    if (card.unitId == 0) continue;
    // Units in no deck have deckId 0, which equals TAB_UNDECKED, so one comparison serves both
    // that tab and the decks.
    if (filter != DeckTab::TAB_ALL_UNITS && card.deckId != filter) continue;
    DeckMedal medal;
    medal.card = card;
    tab.medals.push_back(medal);
  }
  return tab;
}

void DeckEditor::rebuild(int newMode) {
  mode = newMode;
  mainBox.tabs.clear();
  subBox.tabs.clear();
  const auto found = std::find_if(std::begin(kModeTabs), std::end(kModeTabs),
                                  [newMode](const ModeTabs& m) { return m.mode == newMode; });
  // An unknown mode leaves both boxes without tabs.
  if (found == std::end(kModeTabs)) return;
  const auto fill = [this](DeckBox& box, const std::vector<int>& filters) {
    for (int filter : filters) {
      if (filter != kDecks) {
        box.tabs.push_back(buildTab(filter));
        continue;
      }
      // Only five decks are ever stored, whatever deck count the server sends.
      const int decks = std::min(game_->playerStatus.deckNumber, DeckText::kDecks);
      // Decks come first and in order, so the deck number is the tab index plus 1. The flicks and
      // saveDeck count on this.
      for (int deck = 1; deck <= decks; ++deck) box.tabs.push_back(buildTab(deck));
    }
    // The tab and page shown survive a rebuild where they still exist: page 3 becomes page 1 if
    // the tab now ends there.
    if (box.tab >= static_cast<int>(box.tabs.size())) box.tab = 0;
    if (const DeckTab* shown = box.currentTab()) box.page = std::min(box.page, shown->lastPage());
  };
  fill(mainBox, found->main);
  fill(subBox, found->sub);
}

// --- locks

void DeckEditor::setMoveLocks(int step) {
  // The order matters, since each step overwrites the one before: room in the other box, then
  // protected or finished units, then the tutorial's wishes.
  lockAgainst(mainBox, subBox);
  lockAgainst(subBox, mainBox);
  lockProtected();
  lockForTutorial(step);
}

void DeckEditor::lockAgainst(DeckBox& box, const DeckBox& other) {
  const DeckTab* destination = other.currentTab();
  // An empty material box of capacity 0 counts as full, so nothing can be moved into it.
  const uint8_t lock = !destination || destination->full() ? DeckMedal::LOCK_FULL : DeckMedal::LOCK_FREE;
  forEachMedal(box, [lock](DeckMedal& m) { m.moveLock = lock; });
}

void DeckEditor::lockProtected() {
  if (mode == MODE_EDIT) return;
  // While a target is being chosen the medal is not used up, so protection does not hold it back;
  // instead, units with nothing left to strengthen are denied.
  const bool choosingTarget = mode == MODE_COMPOSE && targetBox.empty();
  forEachMedal(mainBox, [&](DeckMedal& m) {
    if (m.card.protect != 0 && !choosingTarget) m.moveLock = DeckMedal::LOCK_DENIED;
    if (!choosingTarget) return;
    const UnitData::UnitStatus2& unit = units_->getUnitStatus(m.card.unitId);
    const bool stonesDone = m.card.currentGrade == unit.grade;
    // A unit without a skill icon has no skill to open and counts as done.
    const bool skillDone = m.card.skillOpenFlag != 0 || unit.skillIconId == 0;
    if (stonesDone && skillDone) m.moveLock = DeckMedal::LOCK_DENIED;
  });
}

void DeckEditor::lockForTutorial(int step) {
  // Frees the medals of the shown tabs only, overriding the locks set just before.
  if (step == TUTORIAL_BATTLE_2) {
    for (DeckBox* box : {&mainBox, &subBox})
      if (DeckTab* shown = box->currentTab())
        for (DeckMedal& m : shown->medals) m.moveLock = DeckMedal::LOCK_FREE;
    return;
  }
  DeckTab* shown = mainBox.currentTab();
  if (!shown) return;
  for (DeckMedal& m : shown->medals) {
    const int lock = tutorialLock(step, m);
    if (lock >= 0) m.moveLock = static_cast<uint8_t>(lock);
  }
}

// Returns the lock this step imposes, or -1 to keep the one already set. With an empty target box
// the medal is judged as a target, otherwise as a material.
int DeckEditor::tutorialLock(int step, const DeckMedal& medal) const {
  const UnitData::UnitStatus2& unit = units_->getUnitStatus(medal.card.unitId);
  const bool empty = targetBox.empty();
  switch (step) {
    case TUTORIAL_COMPOSE_FIRST:
    case TUTORIAL_COMPOSE_SECOND:
    case TUTORIAL_COMPOSE_SECOND_RUN: {
      if (empty) {
        const bool fillable = unit.grade == 2 && medal.card.currentCost < units_->getLevelMaxCost(medal.card.unitId);
        return fillable ? DeckMedal::LOCK_FREE : DeckMedal::LOCK_DENIED;
      }
      if (unit.grade != 1) return DeckMedal::LOCK_DENIED;
      // Counts the materials still needed: a gauge of 0 wants 2, a gauge of 10 wants 1. Once the
      // upper tab holds that many, further ones are denied.
      const int wanted = kTutorialMaterials - targetBox.front().card.currentCost / kGaugePerMaterial;
      if (subBox.tabSize(subBox.tab) >= wanted || medal.card.protect != 0) return DeckMedal::LOCK_DENIED;
      return DeckMedal::LOCK_FREE;
    }
    case TUTORIAL_EVOLVE:
      if (!empty) return -1;
      return unit.grade == 2 ? DeckMedal::LOCK_FREE : DeckMedal::LOCK_DENIED;
    case TUTORIAL_SKILL_OPEN:
      // This unit is the material of the lesson, so it is the only one free once a target is set
      // and is refused as the target itself.
      if (!empty) return medal.card.unitId == kSkillNeededUnit ? DeckMedal::LOCK_FREE : DeckMedal::LOCK_DENIED;
      if (unit.skillIconId == 0 || medal.card.unitId == kSkillNeededUnit) return DeckMedal::LOCK_DENIED;
      return DeckMedal::LOCK_FREE;
    default: return -1;
  }
}

// --- flicks

DeckEditor::Outcome DeckEditor::flickUpFromMain(int slot) {
  DeckMedal* picked = mainBox.medalAt(slot);
  if (!picked) return FLICK_NONE;
  if (picked->moveLock != DeckMedal::LOCK_FREE) return FLICK_REFUSED;
  // Copied before the erase, which leaves the picked pointer invalid.
  DeckMedal moved = *picked;
  DeckTab& from = *mainBox.currentTab();
  from.medals.erase(from.medals.begin() + mainBox.indexOf(slot));
  if (from.isDeck()) {
    moved.card.deckId = 0;
    leaveDeck(moved.card.serial);
    // Saved after the erase, so the stored deck no longer lists the medal.
    saveDeck(mainBox.tab);
  }
  // An open target slot takes the medal first; after that, flicks go to the upper box until the
  // slot opens again.
  if (targetSlotOpen) {
    moved.position.y -= kMainToTarget;
    targetBox.insert(targetBox.begin(), moved);
    targetSlotOpen = false;
  } else {
    moved.position.y -= kBoxGap;
    subBox.insertAtPage(moved);
  }
  return FLICK_MOVED;
}

DeckEditor::Outcome DeckEditor::flickUpFromSub(int slot) {
  DeckMedal* picked = subBox.medalAt(slot);
  // Unlike in the other box, a locked medal gives FLICK_NONE here, not FLICK_REFUSED.
  if (!picked || picked->moveLock != DeckMedal::LOCK_FREE || !targetSlotOpen) return FLICK_NONE;
  DeckMedal moved = *picked;
  DeckTab& from = *subBox.currentTab();
  from.medals.erase(from.medals.begin() + subBox.indexOf(slot));
  moved.position.y -= kSubToTarget;
  targetBox.insert(targetBox.begin(), moved);
  targetSlotOpen = false;
  return FLICK_MOVED;
}

DeckEditor::Outcome DeckEditor::flickDownFromSub(int slot) {
  DeckMedal* picked = subBox.medalAt(slot);
  if (!picked) return FLICK_NONE;
  if (picked->moveLock != DeckMedal::LOCK_FREE || !mainBox.currentTab()) return FLICK_REFUSED;
  DeckMedal moved = *picked;
  DeckTab& from = *subBox.currentTab();
  from.medals.erase(from.medals.begin() + subBox.indexOf(slot));
  moved.position.y += kBoxGap;
  DeckTab& to = *mainBox.currentTab();
  if (to.isDeck()) moved.card.deckId = mainBox.tab + 1;
  mainBox.insertAtPage(moved);
  if (!to.isDeck()) return FLICK_MOVED;
  // The new medal must already be in the tab, as dropRepeats looks it up by its serial.
  dropRepeats(moved.card.serial, moved.card.unitId);
  // On page 0 the first medal is the one just inserted, unless dropRepeats sent it back; then a
  // medal already in the deck just gets its own number again.
  if (DeckMedal* first = mainBox.medalAt(0)) enterDeck(first->card.serial, mainBox.tab + 1);
  saveDeck(mainBox.tab);
  return FLICK_MOVED;
}

// Keeps a unit id from appearing twice in the deck. Other medals of the same unit go to the upper
// box, but if one of them is protected it stays and the newcomer goes back instead.
void DeckEditor::dropRepeats(uint64_t serial, int unitId) {
  DeckTab& deck = *mainBox.currentTab();
  for (auto it = deck.medals.begin(); it != deck.medals.end();) {
    if (it->card.serial == serial || it->card.unitId != unitId) {
      ++it;
      continue;
    }
    if (it->card.protect != 0) {
      const auto inserted = std::find_if(deck.medals.begin(), deck.medals.end(),
                                         [serial](const DeckMedal& m) { return m.card.serial == serial; });
      const DeckMedal back = *inserted;
      deck.medals.erase(inserted);
      sendUp(back);
      // The erase has made the loop's iterator invalid, so the loop cannot go on.
      return;
    }
    const DeckMedal out = *it;
    it = deck.medals.erase(it);
    sendUp(out);
  }
}

// Clears the deck number on the medal and on the owned unit, but leaves saving the deck to the
// caller.
void DeckEditor::sendUp(DeckMedal medal) {
  medal.card.deckId = 0;
  medal.position.y -= kBoxGap;
  leaveDeck(medal.card.serial);
  subBox.insertAtPage(medal);
}

DeckEditor::Outcome DeckEditor::flickDownFromTarget(int frontBox) {
  if (mode != MODE_COMPOSE || targetSlotOpen || targetBox.empty()) return FLICK_NONE;
  DeckMedal moved = targetBox.front();
  const DeckTab* lower = mainBox.currentTab();
  if (lower && lower->isDeck() && (lower->holdsUnit(moved.card.unitId) || lower->medals.size() >= kDeckSize))
    return FLICK_REFUSED;
  DeckBox& into = box(frontBox);
  const DeckTab* shown = into.currentTab();
  if (!shown) return FLICK_REFUSED;
  // Only the lower box has deck tabs whose index gives a deck number.
  const bool deck = frontBox == BOX_MAIN && shown->isDeck();
  moved.position = frontBox == BOX_MAIN ? kMainDrop : kSubDrop;
  if (deck) {
    moved.card.deckId = into.tab + 1;
    enterDeck(moved.card.serial, into.tab + 1);
  }
  into.insertAtPage(moved);
  // Saved after the insertion, so that the stored deck includes the medal.
  if (deck) saveDeck(into.tab);
  targetBox.clear();
  targetSlotOpen = true;
  return FLICK_MOVED;
}

// Picking the current target again clears it and returns false. Otherwise a copy becomes the only
// target, and the medal stays in its box.
bool DeckEditor::pickTarget(const DeckMedal& medal) {
  if (!targetBox.empty() && targetBox.front().card.serial == medal.card.serial) {
    targetBox.clear();
    return false;
  }
  DeckMedal chosen = medal;
  chosen.position = kTargetSlot;
  targetBox.assign(1, chosen);
  return true;
}

// --- owned units and the store

void DeckEditor::leaveDeck(uint64_t serial) {
  // The medal's own copy is not enough: without this change the next rebuild would put the unit
  // back in its old deck.
  if (GameStatus::PlayerCardData* card = game_->searchPlayerUnit(serial)) card->deckId = 0;
}

void DeckEditor::enterDeck(uint64_t serial, int deck) {
  if (GameStatus::PlayerCardData* card = game_->searchPlayerUnit(serial)) card->deckId = deck;
}

void DeckEditor::saveDeck(int tab) const {
  if (tab < 0 || tab >= static_cast<int>(mainBox.tabs.size())) return;
  // The store is given the tab index counted from 0, not the deck number.
  DeckText::save(tab, mainBox.tabs[tab]);
}

void DeckEditor::refreshCards() {
  const auto refresh = [this](DeckMedal& m) {
    // A unit that is no longer found keeps its last copy; the lists, locks and positions are left
    // as they are.
    if (const GameStatus::PlayerCardData* card = game_->searchPlayerUnit(m.card.serial)) m.card = *card;
  };
  forEachMedal(mainBox, refresh);
  forEachMedal(subBox, refresh);
  for (DeckMedal& m : targetBox) refresh(m);
}
