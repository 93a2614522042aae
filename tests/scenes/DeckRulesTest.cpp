// The deck page's rules without the page: tabs per mode, page wrapping, move
// locks and flicks, the stored deck text, the sort, the enabled buttons and
// the protect requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SceneRig.h"
#include "data/UnitData.h"
#include "scenes/DeckButtons.h"
#include "scenes/DeckEditor.h"
#include "scenes/DeckProtect.h"
#include "scenes/DeckSort.h"
#include "scenes/DeckText.h"
#include "scenes/StoreKeys.h"
#include "scenes/TutorialStep.h"

namespace {

using Card = GameStatus::PlayerCardData;

// Unit rows by id: colour, grade, stone colours, skill icon, gauge maximum.
UnitData::UnitStatus2 row(int id, int colour, int grade, std::array<int, 3> stones = {1, 1, 1}, int skillIcon = 0,
                          int maxExp = 30) {
  // The casts narrow to the table's own field types, so a colour, grade, stone or skill icon above
  // 255 would wrap (256 becomes 0) without any error. The rows in these tests stay far below that.
  UnitData::UnitStatus2 r;
  r.id = id;
  r.colorId = static_cast<uint8_t>(colour);
  r.grade = static_cast<uint8_t>(grade);
  for (int i = 0; i < 3; ++i) r.attackColorId[i] = static_cast<uint8_t>(stones[static_cast<size_t>(i)]);
  r.skillIconId = static_cast<uint8_t>(skillIcon);
  r.maxExp = static_cast<uint16_t>(maxExp);
  return r;
}

// With only a serial and a unit id this gives an undecked, unprotected card at current grade 1
// with an empty gauge and a closed skill. Tests name just the fields that their rule looks at.
Card card(uint64_t serial, int unitId, int deck = 0, int protect = 0, int grade = 1, int cost = 0, int skillOpen = 0) {
  Card c;
  c.serial = serial;
  c.unitId = unitId;
  c.deckId = deck;
  c.protect = protect;
  c.currentGrade = grade;
  c.currentCost = cost;
  c.skillOpenFlag = skillOpen;
  return c;
}

// A null tab gives an empty list, so a test that expects medals fails on the comparison instead of
// reading through the null pointer.
std::vector<uint64_t> serials(const DeckTab* tab) {
  std::vector<uint64_t> out;
  if (tab)
    for (const DeckMedal& m : tab->medals) out.push_back(m.card.serial);
  return out;
}

// Every test gets a new fixture, so rows added to the unit table and changes to the owned cards
// end with the test that made them.
class DeckRules : public ::testing::Test {
 protected:
  // The editor is handed the game and the unit table before either is filled. The tests rely on it
  // seeing what is put there later, which is why they can change both freely and then call
  // rebuild.
  DeckRules() : editor(game, units) {
    // Ids 0 to 5 sit at their own index, but 111 is the seventh row, so an id is not an index into
    // this table. Unit 5 has a gauge maximum of 0 and no skill icon, which makes it the unit with
    // nothing left to fill or open.
    units.unitTable = {row(0, 1, 1),
                       row(1, 1, 1),
                       row(2, 2, 2, {2, 2, 1}, 3),
                       row(3, 3, 3, {3, 1, 3}),
                       row(4, 4, 1, {4, 4, 4}, 5),
                       row(5, 1, 2, {1, 1, 1}, 0, 0),
                       row(111, 2, 1, {2, 2, 2}, 2)};
    game.playerStatus.deckNumber = 2;
    // No deck may be stored at the start, because several tests compare the whole stored text or
    // check that a key is absent.
    for (const char* key : kDeckKeys) rig.store().remove(key);
  }

  // Members are built in the order they are declared and destroyed in reverse. The editor is
  // constructed from the game and the units, so it has to stay below them.
  SceneRig rig;
  UnitData units;
  GameStatus game;
  DeckEditor editor;
};

}  // namespace

// Cards 2, 4 and 5 are undecked, but card 4 is of unit 0. That is why the undecked tab is later
// expected to hold 2 medals and the tab of all units 4: cards 1, 2, 3 and 5, whatever deck they
// are in.
TEST_F(DeckRules, EachModeGetsItsTabs) {
  game.playerCards = {card(1, 1, 1), card(2, 2, 0), card(3, 3, 2), card(4, 0, 0), card(5, 4, 0)};
  struct Case {
    int mode;
    std::vector<int> main, sub;
  } cases[] = {
      {DeckEditor::MODE_EDIT, {1, 2}, {DeckTab::TAB_UNDECKED}},
      {DeckEditor::MODE_COMPOSE, {1, 2, DeckTab::TAB_UNDECKED}, {DeckTab::TAB_MATERIAL}},
      {DeckEditor::MODE_SELL, {1, 2, DeckTab::TAB_UNDECKED}, {DeckTab::TAB_MATERIAL}},
      {DeckEditor::MODE_LIST, {DeckTab::TAB_ALL_UNITS}, {DeckTab::TAB_EMPTY}},
      {DeckEditor::MODE_TRADE, {DeckTab::TAB_ALL_UNITS}, {DeckTab::TAB_MATERIAL}},
      {DeckEditor::MODE_MENU, {}, {}},
  };
  const auto filters = [](const DeckBox& box) {
    std::vector<int> out;
    for (const DeckTab& t : box.tabs) out.push_back(t.filter);
    return out;
  };
  for (const Case& c : cases) {
    // The same editor goes through all modes, so each rebuild has to replace the tabs of the one
    // before. The menu mode comes last and must leave both boxes empty after the trade mode filled
    // them.
    editor.rebuild(c.mode);
    EXPECT_EQ(filters(editor.mainBox), c.main) << c.mode;
    EXPECT_EQ(filters(editor.subBox), c.sub) << c.mode;
  }
  // No more deck tabs than stored decks.
  game.playerStatus.deckNumber = 1 << 30;
  // The deck count is a plain number in the player's status, here over a billion. Taken as it
  // stands it would ask for that many tabs; the editor stops at 5.
  editor.rebuild(DeckEditor::MODE_EDIT);
  EXPECT_EQ(editor.mainBox.tabs.size(), 5u);
  // Unit id 0 is never shown; the capacities.
  EXPECT_EQ(editor.buildTab(DeckTab::TAB_UNDECKED).medals.size(), 2u);
  EXPECT_EQ(editor.buildTab(DeckTab::TAB_ALL_UNITS).medals.size(), 4u);
  EXPECT_EQ(editor.buildTab(1).capacity, 24);
  EXPECT_EQ(editor.buildTab(DeckTab::TAB_UNDECKED).capacity, DeckTab::kNoLimit);
  EXPECT_EQ(editor.buildTab(DeckTab::TAB_MATERIAL).capacity, 24);
  // No owned card belongs to the material tab by itself. It starts empty and is filled by upward
  // flicks, as the target slot test shows.
  EXPECT_TRUE(editor.buildTab(DeckTab::TAB_MATERIAL).medals.empty());
  EXPECT_EQ(editor.buildTab(DeckTab::TAB_EMPTY).capacity, 0);
}

// A page holds 24 medals. 48 medals fill exactly two pages, 25 need a second page for one medal,
// and an empty tab still counts as one page that can be visited.
TEST_F(DeckRules, PagesWrapAcrossTabs) {
  DeckBox box;
  box.tabs.resize(3);
  box.tabs[0].medals.resize(48);  // pages 0 and 1
  box.tabs[1].medals.resize(0);   // one page
  box.tabs[2].medals.resize(25);  // pages 0 and 1
  // The wanted page may be one beyond either end of the tab: -1 leads to the last page of the tab
  // before, a page past the end to page 0 of the tab after. From tab 0, page 0, a wanted -1 goes
  // round to tab 2 and its last page, 1.
  struct Case {
    int tab, page, wanted;
    bool turns;
    int newTab, newPage;
  } cases[] = {
      {0, 0, 1, true, 0, 1},  {0, 1, 2, true, 1, 0},  {1, 0, 1, true, 2, 0},  {2, 1, 2, true, 0, 0},
      {0, 0, -1, true, 2, 1}, {1, 0, -1, true, 0, 1}, {2, 0, -1, true, 1, 0},
  };
  for (const Case& c : cases) {
    // Tab and page are set by hand for each case, so a wrong turn in one case does not shift the
    // starting point of the next.
    box.tab = c.tab;
    box.page = c.page;
    EXPECT_EQ(box.turnTo(c.wanted), c.turns) << c.tab << "/" << c.page << " to " << c.wanted;
    EXPECT_EQ(box.tab, c.newTab) << c.tab << "/" << c.page << " to " << c.wanted;
    EXPECT_EQ(box.page, c.newPage) << c.tab << "/" << c.page << " to " << c.wanted;
  }
  // One empty tab: a swipe lands on the same page and does nothing.
  DeckBox single;
  single.tabs.resize(1);
  EXPECT_FALSE(single.turnTo(1));
  EXPECT_FALSE(single.turnTo(-1));
  EXPECT_FALSE(single.arrowsShown());
  // The arrows depend on there being somewhere to go: 25 medals make a second page, 24 fit on one,
  // and two tabs are enough even when neither has a second page.
  single.tabs[0].medals.resize(25);
  EXPECT_TRUE(single.arrowsShown());
  single.tabs[0].medals.resize(24);
  EXPECT_FALSE(single.arrowsShown());
  single.tabs.resize(2);
  EXPECT_TRUE(single.arrowsShown());
}

// The expected numbers are the medals' lock values: 0 leaves a medal free to move and 2 holds it
// back. Each list has one entry per card, so the third number belongs to card 3.
TEST_F(DeckRules, MoveLocksByModeAndTutorialStep) {
  // 1 fully grown, 2 a favourite that can still open its skill, 3 a grade-2 unit with every stone and no skill left,
  // 4 a grade-2 unit that can still evolve, 5 the skill lesson's material unit.
  game.playerCards = {card(1, 1), card(2, 4, 0, GameStatus::PROTECT_FAVORITE), card(3, 5, 0, 0, 2),
                      card(4, 2, 0, 0, 1, 10), card(5, 111), card(6, 4)};
  struct Case {
    const char* what;
    int mode, step;
    bool target;
    std::vector<int> locks;  // of the undecked tab, in card order
  } cases[] = {
      {"deck edit locks nothing", DeckEditor::MODE_EDIT, TUTORIAL_END, false, {0, 0, 0, 0, 0, 0}},
      {"choosing a target: what can still grow", DeckEditor::MODE_COMPOSE, TUTORIAL_END, false, {2, 0, 2, 0, 0, 0}},
      {"materials: never protected", DeckEditor::MODE_COMPOSE, TUTORIAL_END, true, {0, 2, 0, 0, 0, 0}},
      {"selling: never protected", DeckEditor::MODE_SELL, TUTORIAL_END, false, {0, 2, 0, 0, 0, 0}},
      {"first synthesis target: grade 2 below full", DeckEditor::MODE_COMPOSE, TUTORIAL_COMPOSE_FIRST, false,
       {2, 2, 2, 0, 2, 2}},
      {"first synthesis materials: grade 1 unprotected", DeckEditor::MODE_COMPOSE, TUTORIAL_COMPOSE_FIRST, true,
       {0, 2, 2, 2, 0, 0}},
      {"evolution target: grade 2", DeckEditor::MODE_COMPOSE, TUTORIAL_EVOLVE, false, {2, 2, 0, 0, 2, 2}},
      {"skill target: has a skill, not the material", DeckEditor::MODE_COMPOSE, TUTORIAL_SKILL_OPEN, false,
       {2, 0, 2, 0, 2, 0}},
      {"skill material: only unit 111", DeckEditor::MODE_COMPOSE, TUTORIAL_SKILL_OPEN, true, {2, 2, 2, 2, 0, 2}},
      {"second battle frees everything", DeckEditor::MODE_SELL, TUTORIAL_BATTLE_2, false, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    editor.rebuild(c.mode);
    // In the compose and sell modes the main box holds decks 1 and 2 and then the undecked tab, so
    // index 2 is the undecked one. In edit mode the main box has decks only, and index 0 is used
    // together with the swap below.
    editor.mainBox.tab = c.mode == DeckEditor::MODE_EDIT ? 0 : 2;
    editor.targetBox.clear();
    // Whether a target is chosen decides between the target rules and the material rules of the
    // compose mode. The target has serial 9, which no owned card has, so it cannot be confused
    // with a medal in the list.
    if (c.target) editor.targetBox.push_back(DeckMedal{card(9, 2, 0, 0, 1, 0)});
    // In edit mode the undecked tab lies in the upper box. Swapping it with deck 1 lets the loop
    // below read the locks from the main box in every mode; deck 1 is empty here, so the full-deck
    // lock does not come into play.
    if (c.mode == DeckEditor::MODE_EDIT) std::swap(editor.mainBox.tabs[0], editor.subBox.tabs[0]);
    editor.setMoveLocks(c.step);
    std::vector<int> locks;
    for (const DeckMedal& m : editor.mainBox.currentTab()->medals) locks.push_back(m.moveLock);
    EXPECT_EQ(locks, c.locks) << c.what;
  }
}

// The deck is filled through the cards' deck ids alone, with nothing stored. All 24 cards are of
// unit 1, so loading does not weed out repeated units, and the waiting card is of unit 2, so the
// refusal comes from the lack of room.
TEST_F(DeckRules, AFullDeckLocksTheUpperBox) {
  for (uint64_t s = 1; s <= 24; ++s) game.playerCards.push_back(card(s, 1, 1));
  game.playerCards.push_back(card(25, 2));
  editor.rebuild(DeckEditor::MODE_EDIT);
  editor.setMoveLocks(TUTORIAL_END);
  EXPECT_EQ(editor.subBox.currentTab()->medals[0].moveLock, DeckMedal::LOCK_FULL);
  EXPECT_EQ(editor.flickDownFromSub(0), DeckEditor::FLICK_REFUSED);
  EXPECT_EQ(editor.mainBox.currentTab()->medals.size(), 24u);
  // The undecked tab has no limit, so deck medals may always leave.
  EXPECT_EQ(editor.mainBox.currentTab()->medals[0].moveLock, DeckMedal::LOCK_FREE);
}

// Each flick names a medal by its index in the current tab. Locks are kept in the medals and
// depend on what the boxes hold, so they are worked out again between one move and the next.
TEST_F(DeckRules, FlicksMoveUnitsBetweenDeckAndBoxAndSaveTheDeck) {
  game.playerCards = {card(5, 1), card(7, 2), card(9, 3, 1)};
  editor.rebuild(DeckEditor::MODE_EDIT);
  editor.setMoveLocks(TUTORIAL_END);
  ASSERT_EQ(editor.flickDownFromSub(1), DeckEditor::FLICK_MOVED);  // serial 7
  editor.setMoveLocks(TUTORIAL_END);
  ASSERT_EQ(editor.flickDownFromSub(0), DeckEditor::FLICK_MOVED);  // serial 5
  EXPECT_EQ(serials(editor.mainBox.currentTab()), (std::vector<uint64_t>{5, 7, 9}));
  // Stored decks are counted from 0 and deck ids from 1, so deck 1 is found under deck_0. Unused
  // slots are written as 0, and every slot, the last one too, ends with a comma.
  EXPECT_EQ(rig.store().getString("deck_0", ""), "5,7,9,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,");
  EXPECT_EQ(game.loadDeck(1), (std::vector<uint64_t>{5, 7, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                      0, 0, 0}));
  // A move has to reach three places: the tabs on screen, the stored text and the deck id of the
  // owned card. If one lagged behind, the next rebuild or load would show a different deck.
  EXPECT_EQ(game.searchPlayerUnit(5)->deckId, 1);
  EXPECT_EQ(game.searchPlayerUnit(7)->deckId, 1);
  // Back up: out of the deck and the store.
  editor.setMoveLocks(TUTORIAL_END);
  // Index 2 is serial 9, by the order 5, 7, 9 checked above.
  ASSERT_EQ(editor.flickUpFromMain(2), DeckEditor::FLICK_MOVED);
  EXPECT_EQ(game.searchPlayerUnit(9)->deckId, 0);
  EXPECT_EQ(serials(editor.subBox.currentTab()), (std::vector<uint64_t>{9}));
  EXPECT_EQ(rig.store().getString("deck_0", ""), "5,7,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,");
  // The moved medal starts where it was, seen from its new box.
  EXPECT_EQ(editor.subBox.currentTab()->medals[0].position.y, DeckMedal::kNewPosition.y - DeckEditor::kBoxGap);
  // The second deck is stored under its own key.
  editor.mainBox.tab = 1;
  editor.setMoveLocks(TUTORIAL_END);
  // A downward flick goes into whichever deck tab is current in the main box, so the same call now
  // fills deck 2.
  ASSERT_EQ(editor.flickDownFromSub(0), DeckEditor::FLICK_MOVED);
  EXPECT_EQ(rig.store().getString("deck_1", ""), "9,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,");
  EXPECT_EQ(game.searchPlayerUnit(9)->deckId, 2);
}

// Both cards are of unit 3, one in deck 1 and one undecked. The newcomer normally takes the older
// card's place, but a protected older card keeps it and the newcomer ends up in the box again.
TEST_F(DeckRules, ADeckHoldsOneCardOfAUnitAndKeepsAProtectedOne) {
  struct Case {
    const char* what;
    int oldProtect;
    std::vector<uint64_t> deck, box;
  } cases[] = {{"the older card leaves", 0, {2}, {1}},
               {"a protected older card stays", GameStatus::PROTECT_LEADER, {1}, {2}}};
  for (const Case& c : cases) {
    // The cards are replaced for each case, so the deck is read afresh from their deck ids and the
    // exchange made in the first case does not carry over.
    game.playerCards = {card(1, 3, 1, c.oldProtect), card(2, 3)};
    editor.rebuild(DeckEditor::MODE_EDIT);
    editor.setMoveLocks(TUTORIAL_END);
    // The result is FLICK_MOVED in both cases, even though the deck is unchanged when the older
    // card is protected. A caller cannot tell from the result alone which card is now in the deck.
    ASSERT_EQ(editor.flickDownFromSub(0), DeckEditor::FLICK_MOVED) << c.what;
    EXPECT_EQ(serials(editor.mainBox.currentTab()), c.deck) << c.what;
    EXPECT_EQ(serials(editor.subBox.currentTab()), c.box) << c.what;
    EXPECT_EQ(game.searchPlayerUnit(c.box[0])->deckId, 0) << c.what;
    EXPECT_EQ(game.searchPlayerUnit(c.deck[0])->deckId, 1) << c.what;
    EXPECT_EQ(game.loadDeck(1)[0], c.deck[0]) << c.what;
  }
}

// The open flag decides where an upward flick lands: in the target while it is set, in the
// material box once it is cleared. Taking a target clears it and giving the target back sets it
// again.
TEST_F(DeckRules, TheTargetSlotTakesTheFirstFlickAndGivesItBack) {
  game.playerCards = {card(1, 2, 1), card(2, 1), card(3, 1)};
  editor.rebuild(DeckEditor::MODE_COMPOSE);
  editor.targetSlotOpen = true;
  editor.setMoveLocks(TUTORIAL_END);
  ASSERT_EQ(editor.flickUpFromMain(0), DeckEditor::FLICK_MOVED);
  ASSERT_EQ(editor.targetBox.size(), 1u);
  EXPECT_EQ(editor.targetBox[0].card.serial, 1u);
  EXPECT_FALSE(editor.targetSlotOpen);
  // Becoming the target takes the card out of its deck at once, not only when a synthesis is
  // carried out.
  EXPECT_EQ(game.searchPlayerUnit(1)->deckId, 0);
  // The next upward flick goes into the material box.
  editor.mainBox.tab = 2;
  // With a target chosen the material rules apply, so the locks have to be worked out again before
  // the undecked card is flicked up.
  editor.setMoveLocks(TUTORIAL_END);
  ASSERT_EQ(editor.flickUpFromMain(0), DeckEditor::FLICK_MOVED);
  EXPECT_EQ(serials(editor.subBox.currentTab()), (std::vector<uint64_t>{2}));
  // Down from the target panel into deck 1 again.
  editor.mainBox.tab = 0;
  ASSERT_EQ(editor.flickDownFromTarget(DeckEditor::BOX_MAIN), DeckEditor::FLICK_MOVED);
  EXPECT_TRUE(editor.targetBox.empty());
  EXPECT_TRUE(editor.targetSlotOpen);
  EXPECT_EQ(serials(editor.mainBox.currentTab()), (std::vector<uint64_t>{1}));
  EXPECT_EQ(game.searchPlayerUnit(1)->deckId, 1);
  EXPECT_EQ(game.loadDeck(1)[0], 1u);
  // A deck that holds the unit already refuses it.
  editor.targetBox = {DeckMedal{card(3, 2)}};
  editor.targetSlotOpen = false;
  // This differs from a downward flick out of the upper box, where a second card of the same unit
  // is exchanged for the first. From the target panel it is turned away and stays in the target.
  EXPECT_EQ(editor.flickDownFromTarget(DeckEditor::BOX_MAIN), DeckEditor::FLICK_REFUSED);
  EXPECT_EQ(editor.targetBox.size(), 1u);
}

// The result tells whether a target is set after the call: true when the medal was taken, false
// when the second pick of the same serial emptied the box.
TEST_F(DeckRules, PickingTheSameCardTwiceEmptiesTheTarget) {
  const DeckMedal medal{card(4, 1)};
  EXPECT_TRUE(editor.pickTarget(medal));
  EXPECT_EQ(editor.targetBox[0].position, DeckEditor::kTargetSlot);
  EXPECT_FALSE(editor.pickTarget(medal));
  EXPECT_TRUE(editor.targetBox.empty());
}

TEST_F(DeckRules, FlicksOfUnitsNoLongerOwnedChangeNoOwnedUnit) {
  game.playerCards = {card(1, 1, 1)};
  editor.rebuild(DeckEditor::MODE_EDIT);
  // The medal carries its own card, so it can still be flicked after the list of owned cards is
  // emptied. Both the flick and the refresh have to cope with a serial that is no longer found,
  // and the medal stays in the box.
  game.playerCards.clear();
  editor.setMoveLocks(TUTORIAL_END);
  EXPECT_EQ(editor.flickUpFromMain(0), DeckEditor::FLICK_MOVED);
  editor.refreshCards();
  EXPECT_EQ(serials(editor.subBox.currentTab()), (std::vector<uint64_t>{1}));
}

TEST_F(DeckRules, TheDeckTextHoldsTwentyFourSlots) {
  DeckTab deck;
  deck.filter = 1;
  EXPECT_EQ(DeckText::text(deck), "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,");
  // Two medals more than there are slots. The text must stop at the 24th serial, 24 * 100000 =
  // 2400000, and drop the last two instead of growing.
  for (uint64_t s = 1; s <= 26; ++s) deck.medals.push_back(DeckMedal{card(s * 100000, 1)});
  const std::string text = DeckText::text(deck);
  EXPECT_EQ(std::count(text.begin(), text.end(), ','), 24);
  EXPECT_EQ(text.substr(0, 14), "100000,200000,");
  EXPECT_EQ(text.substr(text.size() - 8), "2400000,");
  DeckText::save(4, deck);
  // Index 4 of the save is deck 5 of the load, so the player is given five decks before it is read
  // back.
  game.playerStatus.deckNumber = 5;
  const std::vector<uint64_t> back = game.loadDeck(5);
  ASSERT_EQ(back.size(), 24u);
  EXPECT_EQ(back.back(), 2400000u);
  DeckText::save(5, deck);  // no sixth deck
  EXPECT_FALSE(rig.store().has("deck_5"));
}

TEST_F(DeckRules, EachIconCyclesThroughItsRules) {
  // The tens of a rule name its icon and the ones its state. A tap adds one and goes back to 1
  // after the icon's last state, never to 0: 4 leads to 1, 67 to 61. State 0 means that the icon
  // has not been tapped yet.
  struct Case {
    int rule, next;
  } cases[] = {{0, 1},   {1, 2},   {4, 1},   {10, 11}, {13, 11}, {24, 21}, {32, 31},
               {41, 42}, {42, 41}, {52, 51}, {60, 61}, {66, 67}, {67, 61}};
  for (const Case& c : cases) EXPECT_EQ(DeckSort::nextRule(c.rule), c.next) << c.rule;
  DeckSort sort(units);
  for (int k = 0; k < DeckSort::kIcons; ++k) EXPECT_EQ(sort.iconRule(k), 10 * k);
  // The history is newest first and keeps five rules, so the sixth push drops rule 1. Rules of the
  // same icon are not merged: 2 to 6 all stay.
  for (int r : {1, 2, 3, 4, 5, 6}) sort.push(r);
  EXPECT_EQ(sort.history(), (std::array<int, 5>{6, 5, 4, 3, 2}));
}

TEST_F(DeckRules, SerialsBeyondSixteenBitsSortInOrder) {
  DeckSort sort(units);
  std::vector<DeckMedal> medals;
  // The serials lie around the limits of 16 and 32 bits. Cut to 16 bits, 65536 and 4294967296
  // would both become 0 and 70000 would become 4464, so the order below would fail.
  for (uint64_t s : {70000ull, 65535ull, 1ull, 65536ull, 4294967296ull, 2ull})
    medals.push_back(DeckMedal{card(s, 1 + static_cast<int>(s % 4))});
  const auto sorted = [&](int rule) {
    // Clearing first leaves the rule under test as the only one, so no earlier rule can decide
    // between two medals.
    sort.clearHistory();
    sort.push(rule);
    std::vector<DeckMedal> out = medals;
    std::stable_sort(out.begin(), out.end(), [&](const DeckMedal& a, const DeckMedal& b) { return sort.before(a, b); });
    std::vector<uint64_t> order;
    for (const DeckMedal& m : out) order.push_back(m.card.serial);
    return order;
  };
  EXPECT_EQ(sorted(DeckSort::RULE_SERIAL), (std::vector<uint64_t>{1, 2, 65535, 65536, 70000, 4294967296}));
  EXPECT_EQ(sorted(DeckSort::RULE_SERIAL_DESCENDING), (std::vector<uint64_t>{4294967296, 70000, 65536, 65535, 2, 1}));
  // A serial rule below a colour rule cannot spill into the colour.
  sort.clearHistory();
  // The rule pushed last leads, so colour decides before serial. 70000 needs 17 bits; packed into
  // a 16-bit field it would carry 1 into the colour above it, and the colour 1 medal would no
  // longer come before the colour 2 one.
  sort.push(DeckSort::RULE_SERIAL);
  sort.tapIcon(0);
  sort.push(DeckSort::RULE_COLOUR);
  EXPECT_TRUE(sort.before(DeckMedal{card(70000, 1)}, DeckMedal{card(3, 2)}));
}

// The field-by-field order is the packed key's wherever the key fits.
TEST_F(DeckRules, EveryRuleOrdersAsThePackedKeyWithoutOverflow) {
  // Six units, four protect values and three current grades make 72 cards, enough for ties in most
  // fields, so that later rules of a history get to decide.
  game.playerCards.clear();
  uint64_t serial = 1;
  for (int unit : {1, 2, 3, 4, 5, 111})
    for (int protect : {0, 1, 2, 3})
      for (int grade : {1, 2, 3}) {
        // The counter is raised in a statement of its own because the call below uses both values,
        // and the order in which arguments are evaluated is not fixed.
        const uint64_t next = serial++;
        // 997 shares no factor with 65000, so the serials are distinct, out of step with the order
        // of the list, and below 65536 as the packed key needs. The first card gets serial 997,
        // the 72nd 71784 - 65000 = 6784.
        game.playerCards.push_back(card(next * 997 % 65000, unit, 0, protect, grade, (serial * 7) % 31,
                                        static_cast<int>(serial % 2)));
      }
  // Bits per icon in the packed key, found by rule / 10; serials, icon 4, have 16. A history of
  // five different icons takes at most 16 + 4 * 8 = 48 bits, so the key fits into a signed 64-bit
  // number.
  constexpr int kWidths[] = {8, 4, 8, 4, 16, 8, 8};
  const std::vector<std::vector<int>> histories = {
      {1}, {12}, {23}, {31}, {32}, {41}, {42}, {51}, {52}, {64},
      {2, 13, 22, 32, 41}, {61, 52, 31, 11, 4}, {42, 51, 21, 3, 12}};
  for (const std::vector<int>& rules : histories) {
    DeckSort sort(units);
    // Each icon is tapped until it stands at the wanted rule, so the sort is in a state that taps
    // can reach.
    for (int rule : rules) {
      while (sort.iconRule(rule / 10) != rule) sort.tapIcon(rule / 10);
    }
    // The lists are written with the leading rule first, while the history puts the latest push
    // first, so they are pushed from the back.
    for (auto it = rules.rbegin(); it != rules.rend(); ++it) sort.push(*it);
    // Each rule multiplies the key so far by 2 to its width and adds its own field: for 61 then 52
    // that is field(61) * 256 + field(52). Multiplying, unlike shifting, stays well defined if a
    // field is negative. Rule 0 marks an unused place in the history and is skipped.
    const auto key = [&](const Card& c) {
      int64_t k = 0;
      for (int rule : sort.history())
        if (rule != 0) k = k * (int64_t{1} << kWidths[rule / 10]) + sort.field(rule, c);
      return k;
    };
    // All 72 * 72 pairs are compared in both directions, each card with itself as well. There the
    // keys are equal and before must say false, which std::stable_sort needs from its comparison.
    for (const Card& a : game.playerCards)
      for (const Card& b : game.playerCards)
        ASSERT_EQ(sort.before(DeckMedal{a}, DeckMedal{b}), key(a) < key(b)) << rules.front() << ": " << a.serial
                                                                               << " " << b.serial;
  }
}

TEST_F(DeckRules, TheColourIconMovesItsColourFirstAndALaterRuleLeads) {
  game.playerCards = {card(1, 1), card(2, 2), card(3, 3), card(4, 4), card(5, 3, 0, 0, 1), card(6, 2)};
  // Unit 6 has colour 1 like unit 1 but grade 3. It gives grade 3 two colours, so the second sort
  // can show the colour order surviving inside a grade.
  units.unitTable.push_back(row(6, 1, 3));
  game.playerCards.push_back(card(7, 6));
  editor.rebuild(DeckEditor::MODE_LIST);
  DeckSort sort(units);
  // Two taps bring icon 0 to rule 2, which puts colour 2 first and goes round from there: 2, 3, 4,
  // 1. The rule is pushed after each tap, so rule 1 stays in the history below rule 2.
  sort.push(sort.tapIcon(0));
  sort.push(sort.tapIcon(0));
  EXPECT_EQ(sort.iconRule(0), 2);
  sort.sortBoxes({&editor.mainBox});
  std::vector<int> colours;
  for (const DeckMedal& m : editor.mainBox.currentTab()->medals) colours.push_back(units.getDefColor(m.card.unitId));
  EXPECT_EQ(colours, (std::vector<int>{2, 2, 3, 3, 4, 1, 1}));
  // Grade now decides, grade 1 first (r2 = 11); within a grade colour 2, 3,
  // 4, 1 as before.
  sort.push(sort.tapIcon(1));
  sort.sortBoxes({&editor.mainBox});
  // Units 4 and 1 are both grade 1 and come out with colour 4 before colour 1; units 3 and 6 are
  // both grade 3, with colour 3 before colour 1.
  std::vector<int> order;
  for (const DeckMedal& m : editor.mainBox.currentTab()->medals) order.push_back(m.card.unitId);
  EXPECT_EQ(order, (std::vector<int>{4, 1, 2, 2, 3, 3, 6}));
}

TEST_F(DeckRules, StrengtheningButtonsFollowTargetAndMaterials) {
  // 20 a grade-2 unit with a skill to open (materials of group 64), 21 a
  // grade-1 unit, 22 a skill material for grade 2, 23 a trade partner.
  units.unitTable.push_back(row(20, 2, 2, {2, 2, 2}, 3, 30));
  // back() is the row just pushed, so these extra fields must be set before the next push_back.
  units.unitTable.back().openSkillUnitId = 22;
  units.unitTable.back().tradeRarity = 4;
  units.unitTable.push_back(row(21, 1, 1));
  units.unitTable.push_back(row(22, 1, 1));
  units.unitTable.back().targetGroupId = 64;
  units.unitTable.push_back(row(23, 1, 1));
  units.unitTable.back().rarity2 = 4;
  // 24 a grade-2 unit whose skill could be opened but which has no skill icon.
  units.unitTable.push_back(row(24, 2, 2, {2, 2, 2}, 0, 30));
  units.unitTable.back().openSkillUnitId = 22;
  // The gauge maximum of unit 20 is 30, so a current cost of 10 leaves room to fill and 30 is
  // full. The twin is the same unit under another serial, as evolving needs two cards.
  const DeckMedal half{card(1, 20, 0, 0, 1, 10)};
  const DeckMedal full{card(1, 20, 0, 0, 1, 30)};
  const DeckMedal twin{card(2, 20, 0, 0, 1, 30)};
  const DeckMedal low{card(3, 21)};
  const DeckMedal opener{card(4, 22)};
  const DeckMedal partner{card(5, 23)};
  // The five flags are in the order compose, evolve, skill, trade, sell. Selling needs materials
  // but no target; the other four need both.
  struct Case {
    const char* what;
    std::vector<DeckMedal> target, materials;
    int step;
    bool compose, evolve, skill, trade, sell;
  } cases[] = {
      {"no target", {}, {low}, TUTORIAL_END, false, false, false, false, true},
      {"no materials", {half}, {}, TUTORIAL_END, false, false, false, false, false},
      {"gauge to fill", {half}, {low}, TUTORIAL_END, true, false, false, false, true},
      {"full gauge and a full twin", {full}, {twin}, TUTORIAL_END, false, true, false, false, true},
      {"a twin that is not full", {full}, {DeckMedal{card(2, 20, 0, 0, 1, 5)}}, TUTORIAL_END, false, false, false,
       false, true},
      {"skill material", {half}, {opener}, TUTORIAL_END, true, false, true, false, true},
      {"skill already open", {DeckMedal{card(1, 20, 0, 0, 1, 10, 1)}}, {opener}, TUTORIAL_END, true, false, false,
       false, true},
      {"trade partner", {half}, {partner}, TUTORIAL_END, true, false, false, true, true},
      {"a grade-1 target takes no synthesis", {low}, {DeckMedal{card(6, 21)}}, TUTORIAL_END, false, false, false,
       false, true},
      {"every stone released", {DeckMedal{card(1, 20, 0, 0, 2, 30)}}, {DeckMedal{card(2, 20, 0, 0, 2, 30)}},
       TUTORIAL_END, false, false, false, false, true},
      {"a skill to open without its icon", {DeckMedal{card(1, 24, 0, 0, 1, 10)}}, {opener}, TUTORIAL_END, true,
       false, false, false, true},
      {"evolution lesson", {full}, {twin}, TUTORIAL_EVOLVE, false, true, false, false, true},
      {"skill lesson", {half}, {opener}, TUTORIAL_SKILL_OPEN, false, false, true, false, true},
      {"second battle", {half}, {opener}, TUTORIAL_BATTLE_2, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    DeckTab materials;
    materials.medals = c.materials;
    // Everything the decision depends on is passed in, so the cases do not affect each other and
    // the editor takes no part.
    const DeckButtons b = DeckButtons::decide(c.target, &materials, c.step, units);
    EXPECT_EQ(b.compose, c.compose) << c.what;
    EXPECT_EQ(b.evolve, c.evolve) << c.what;
    EXPECT_EQ(b.skill, c.skill) << c.what;
    EXPECT_EQ(b.trade, c.trade) << c.what;
    EXPECT_EQ(b.sell, c.sell) << c.what;
    // In the second battle step sell is false, but sellDecided is false too. A reader of the
    // buttons has to look at sellDecided before taking sell as an answer.
    EXPECT_EQ(b.sellDecided, c.step != TUTORIAL_BATTLE_2) << c.what;
  }
  // A missing material tab counts as one without materials.
  EXPECT_FALSE(DeckButtons::decide({half}, nullptr, TUTORIAL_END, units).sell);
}

TEST_F(DeckRules, TheTradeButtonWantsAMaterialOfTheTargetsTradeRarity) {
  // 30 asks for trade rarity 4; 31 asks for none, as every unit of the
  // server's master does; 40 to 42 are materials of rarity2 4, 0 and 5; 43 is
  // a grade-1 unit asking for 4.
  units.unitTable.push_back(row(30, 1, 2));
  units.unitTable.back().tradeRarity = 4;
  units.unitTable.push_back(row(31, 1, 2));
  const int rarities[] = {4, 0, 5};
  // Unit 40 gets rarity 4, unit 41 gets 0 and unit 42 gets 5, so one material matches the asking
  // target and two do not.
  for (int i = 0; i < 3; ++i) {
    units.unitTable.push_back(row(40 + i, 1, 1));
    units.unitTable.back().rarity2 = static_cast<uint8_t>(rarities[i]);
  }
  units.unitTable.push_back(row(43, 1, 1));
  units.unitTable.back().tradeRarity = 4;
  const DeckMedal asking{card(1, 30)};
  // A target that asks for nothing must not be matched with a material of rarity 0. Comparing the
  // two numbers alone would light the button for nearly any pair of ordinary units.
  const DeckMedal unasked{card(1, 31)};
  const DeckMedal partner{card(2, 40)};
  const DeckMedal plain{card(3, 41)};
  const DeckMedal other{card(4, 42)};
  struct Case {
    const char* what;
    DeckMedal target;
    std::vector<DeckMedal> materials;
    int step;
    bool trade;
  } cases[] = {
      {"no materials", asking, {}, TUTORIAL_END, false},
      {"the rarity asked for", asking, {partner}, TUTORIAL_END, true},
      {"among other materials", asking, {plain, other, partner}, TUTORIAL_END, true},
      {"another rarity", asking, {plain, other}, TUTORIAL_END, false},
      {"a target asking for none, with a material of none", unasked, {plain}, TUTORIAL_END, false},
      {"a target asking for none, with a partner", unasked, {partner}, TUTORIAL_END, false},
      {"a grade-1 target still trades", DeckMedal{card(1, 43)}, {partner}, TUTORIAL_END, true},
      {"during the evolution lesson", asking, {partner}, TUTORIAL_EVOLVE, true},
      {"second battle", asking, {partner}, TUTORIAL_BATTLE_2, false},
  };
  for (const Case& c : cases) {
    DeckTab materials;
    materials.medals = c.materials;
    // One fitting material among several is enough. Unlike synthesis, a trade is open to grade-1
    // targets and stays open during the evolution lesson.
    EXPECT_EQ(DeckButtons::decide({c.target}, &materials, c.step, units).trade, c.trade) << c.what;
  }
  EXPECT_FALSE(DeckButtons::decide({}, nullptr, TUTORIAL_END, units).trade);
}

// The protect value is a sum of flags, favourite 1 and leader 2. The last argument picks the flag:
// true makes the serial the leader and takes the flag from the others, so 10 falls from 2 to 0 and
// 70000 from 3 to 1; false toggles the favourite flag of that serial alone.
TEST_F(DeckRules, ProtectRequestsListEveryOwnedUnit) {
  game.playerCards = {card(10, 1, 0, GameStatus::PROTECT_LEADER), card(11, 2, 0, GameStatus::PROTECT_FAVORITE),
                      card(70000, 3, 0, 3)};
  EXPECT_EQ(DeckProtect::requestText(game.playerCards, 11, true), "10|0,11|3,70000|1");
  // This starts again from the original values, so building the text must leave the cards as they
  // are. Only apply changes them.
  EXPECT_EQ(DeckProtect::requestText(game.playerCards, 11, false), "10|2,11|0,70000|3");
  EXPECT_EQ(DeckProtect::requestText(game.playerCards, 70000, false), "10|2,11|1,70000|2");
  EXPECT_EQ(DeckProtect::requestText({}, 1, true), "");
  DeckProtect::apply(game, 11, true);
  EXPECT_EQ(game.leaderSerial, 11u);
  EXPECT_EQ(game.playerCards[0].protect, 0);
  EXPECT_EQ(game.playerCards[1].protect, 3);
  EXPECT_EQ(game.playerCards[2].protect, 1);
  // Card 10 lost the lead above and stands at 0, so the toggle leaves it with the favourite flag
  // alone. The leader serial must not follow a favourite change.
  DeckProtect::apply(game, 10, false);
  EXPECT_EQ(game.playerCards[0].protect, GameStatus::PROTECT_FAVORITE);
  EXPECT_EQ(game.leaderSerial, 11u);
}

TEST_F(DeckRules, OnlyAnOpenBookPageMayLead) {
  // The book is indexed by unit id and has three pages here. Having seen a unit is not enough, its
  // detail page has to be open, and ids below 0 or past the end are refused without being looked
  // up.
  game.unitRecode = {GameStatus::RECODE_UNSEEN, GameStatus::RECODE_SEEN, GameStatus::RECODE_DETAIL};
  EXPECT_FALSE(DeckProtect::mayLead(game, 0));
  EXPECT_FALSE(DeckProtect::mayLead(game, 1));
  EXPECT_TRUE(DeckProtect::mayLead(game, 2));
  EXPECT_FALSE(DeckProtect::mayLead(game, 3)) << "beyond the picture book";
  EXPECT_FALSE(DeckProtect::mayLead(game, -1));
  EXPECT_FALSE(DeckProtect::mayLead(game, 1 << 30));
}
