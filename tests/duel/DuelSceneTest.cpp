// The duel scene: the board built from deck 1 and the current battle, the cards where the
// board has them, the phase machine by frame, the turn clock, touches and flicks, the unit
// window, the computer's turn, the game end and the result dialog's way back to the hub.
#include "duel/DuelScene.h"

#include "api/ApiCallTable.h"
#include "api/ApiCallType.h"
#include "api/LocalTables.h"
#include "duel/DeckDialog.h"
#include "duel/DuelHitEffects.h"
#include "duel/DuelPresentation.h"
#include "duel/GraveDialog.h"
#include "duel/core/DuelUtils.h"

#include <algorithm>
#include <numeric>

#include "DuelSceneFixture.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/fx/Rig.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/net/ScriptedTransport.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Rng.h"
#include "engine/platform/Prefs.h"
#include "engine/stage/Stage.h"
#include "scenes/LocalServer.h"
#include "server/ControlInterface.h"
#include "ui/SoundManager.h"

namespace {

using duelfixture::buttonLabelled;
using duelfixture::centreOf;
using unitfixture::galleryPath;
using unitfixture::played;
using P = DuelBaseScene::E_PHASE;
using DuelSceneTest = duelscene::DuelSceneFixture;
using duelscene::kNpcDeckId;

// The ids in DeckIds are card indices within a side, not unit ids. The shuffle reorders only these
// indices, while a card keeps the unit of its place in the start list, so card 2 of the player is
// unit 100 in whatever order the deck lies.
TEST_F(DuelSceneTest, BuildsBothDecksAndLaysOutTheCardsWhereTheBoardHasThem) {
  ASSERT_TRUE(start({17, 40, 100, 17, 17, 40}, {40, 17, 17, 100}));
  const DuelBoard& b = duel->board();
  EXPECT_EQ(b.DeckMax, (std::array<int, 2>{6, 4}));
  for (int side = 0; side < 2; ++side) {
    // Sorting a copy and comparing it with 0, 1, 2 and so on proves the deck is a permutation: no
    // card is missing and none appears twice, without fixing the shuffled order.
    std::vector<int> ids = b.DeckIds[side];
    std::sort(ids.begin(), ids.end());
    std::vector<int> all(b.DeckMax[side]);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(ids, all);
    EXPECT_EQ(duel->getCardCount(side), b.DeckMax[side]);
    for (int card = 0; card < b.DeckMax[side]; ++card) {
      EXPECT_FALSE(duel->getCard(side, card)->isVisible());
      EXPECT_EQ(at(side, card), duel->DeckPosition(side));
    }
  }
  EXPECT_EQ(duel->getCard(0, 2)->getUnitId(), 100);
  EXPECT_EQ(duel->getCard(1, 3)->getUnitId(), 100);
  // The fixture names serial 1 as leader, which is the first unit listed, 17. The computer's row
  // carries no leader, so its side takes the fallback id.
  EXPECT_EQ(b.LeaderId, (std::array<int, 2>{17, DuelBoard::FALLBACK_LEADER_ID}));
  // The fixture gives the battle the image "bg_none", and the scene is expected to show the
  // fallback background for it.
  EXPECT_TRUE(unitfixture::shows(duel->getBGSpr(), DuelBaseScene::kFallbackBackground));
  EXPECT_EQ(duel->getPhase(), P::E_PHASE_START);
  EXPECT_EQ(duel->getWhichTurn(), 0);  // a normal duel: the player begins

  // Positions are expressed from the layer's own size, so the checks do not depend on one screen
  // width. The computer's hand mirrors the player's: slot 2 lies at 192 + 128 * 2 = 448 from the
  // left for the player, and at w - 448 for the computer.
  const float w = duel->get_Layer()->contentSize().w, hgt = duel->get_Layer()->contentSize().h;
  EXPECT_EQ(duel->DeckPosition(0), (engine::Vec2{w - 48, 48}));
  EXPECT_EQ(duel->GravePosition(1), (engine::Vec2{w - 48, hgt}));
  EXPECT_EQ(duel->HandPosition(1, 2), (engine::Vec2{w - 448, hgt}));
  EXPECT_EQ(duel->FieldPosition(0, 0, 2, 1), (engine::Vec2{w / 2, 160}));
  // The second argument selects the row: row 0 of the player stands at y 160 and row 2 at 416,
  // which is 256 higher.
  EXPECT_EQ(duel->FieldPosition(0, 2, 0, 3), (engine::Vec2{w / 2 + 136, 416}));
  EXPECT_EQ(duel->FieldPosition(1, 0, 1, 3), (engine::Vec2{w / 2 + 136, 720}));

  ASSERT_TRUE(runUntil(P::E_PHASE_PLAYER_TURN));
  EXPECT_EQ(duel->getLastPhase(), P::E_PHASE_FIRST_DRAW);
  // The first draw takes two cards, so 6 in the deck become 4, hand slots 0 and 1 are filled, and
  // slot 2 still holds -1, the mark of an empty slot.
  EXPECT_EQ(b.DeckIds[0].size(), 4u);
  for (int slot = 0; slot < 2; ++slot) {
    ASSERT_GE(handCard(slot), 0);
    EXPECT_TRUE(duel->getCard(0, handCard(slot))->isVisible());
    EXPECT_EQ(at(0, handCard(slot)), (engine::Vec2{192.0f + 128 * slot, 48}));
  }
  EXPECT_EQ(handCard(2), -1);
}

// Two independent sources of chance are separated here: the shuffle stream decides the card order,
// and the clock seeds the duel's own generator in a quest battle. Each is changed alone while the
// other is held, so a mix-up of the two shows.
TEST_F(DuelSceneTest, TheDeckOrderFollowsTheShufflesStreamAndTheQuestSeedTheClock) {
  struct Run {
    std::array<std::vector<int>, 2> decks;
    uint32_t draw;  // the duel generator's next value after the set-up
  };
  // Both the stream and the clock must be set before start(), because the set-up consumes them.
  // The value drawn afterwards stands for the generator's state, which the deck order alone would
  // not reveal.
  const auto build = [&](uint64_t shuffles, int64_t now) {
    engine::Rng::shuffles().reseed(shuffles);
    engine::Clock::setFixed(now);
    EXPECT_TRUE(start({17, 40, 100, 17, 17, 40}, {40, 17, 17, 100}, 11));  // a quest battle seeds
    return Run{{duel->board().DeckIds[0], duel->board().DeckIds[1]}, DuelUtils::GetInstance()->GetRandom()};
  };
  const Run first = build(7, 1000);
  const Run again = build(7, 1000);
  EXPECT_EQ(first.decks, again.decks);
  EXPECT_EQ(first.draw, again.draw);
  // Only the shuffle seed differs from the first run here, and in the next line only the clock, by
  // a single unit.
  EXPECT_NE(build(8, 1000).decks, first.decks);
  EXPECT_NE(build(7, 1001).draw, first.draw);
}

// One whole round is played through touches: refused flicks, a summon, a refused second summon, an
// attack, the turn change, the computer's turn and the return to the player. Each step relies on
// the board the previous one left.
TEST_F(DuelSceneTest, FlicksSummonAndAttackAndTheComputerAnswersInItsTurn) {
  ASSERT_TRUE(start({17, 17, 17, 17, 17, 17}, {40, 40, 40, 40, 40, 40}));
  ASSERT_TRUE(runUntil(P::E_PHASE_PLAYER_TURN));
  const int card = handCard(0);
  // 48 units up is no flick yet; a 45-degree flick is none at all.
  flick(at(0, card), {0, 48});
  // Both refused flicks must leave the card in its slot, otherwise the flick of 49 units below
  // would start from an empty place. Together they put the limit for a straight flick between 48
  // and 49 units.
  flick(at(0, card), {40, 40});
  EXPECT_EQ(handCard(0), card);
  flick(at(0, card), {0, 49});
  EXPECT_EQ(handCard(0), -1);
  h.step(40);  // the summon's flight
  const float w = duel->get_Layer()->contentSize().w;
  EXPECT_EQ(at(0, card), (engine::Vec2{w / 2, 160}));  // one column, level 0 in the back row
  EXPECT_TRUE(duel->getCard(0, card)->isVisible());
  // A second grass card of grade 1 has no place.
  const int other = handCard(1);
  // The flick is long enough to count, so the card staying in slot 1 shows that the board refused
  // the summon, not that the gesture was missed.
  flick(at(0, other), {0, 60});
  EXPECT_EQ(handCard(1), other);

  // The same upward flick means a summon on a hand card and an attack on a field unit. The card's
  // position is read afresh, since it has moved to the field.
  flick(at(0, card), {0, 80});
  EXPECT_TRUE(duel->getfAttack());
  EXPECT_FALSE(duel->getfEndTurn());  // the attack follows its cut-in
  // The attack flag is set at once but the end-of-turn flag comes later, so code that asks whether
  // the player may still act has to look at both.
  ASSERT_TRUE(h.advanceUntil([&] { return duel->getfEndTurn(); }, 100));
  EXPECT_GT(duel->getWaitTime(), 0);
  ASSERT_TRUE(runUntil(P::E_PHASE_TURN_CHANGE, 5));
  ASSERT_TRUE(runUntil(P::E_PHASE_ENEMY_TURN_START, 600));
  EXPECT_EQ(duel->getWhichTurn(), 1);
  EXPECT_FALSE(duel->getfAttack());
  EXPECT_EQ(duel->board().GraveIds[1].size(), 1u);  // the attack's one light hit took a hand card
  // The computer plays its turn (its action or its pass) and the turn comes back.
  ASSERT_TRUE(runUntil(P::E_PHASE_PLAYER_TURN, 60 * 25));
  EXPECT_EQ(duel->getWhichTurn(), 0);
  EXPECT_LT(duel->getTimeCount(), 0.05f);  // counted afresh
  EXPECT_TRUE(duel->board().CardsConserved(0));
  EXPECT_TRUE(duel->board().CardsConserved(1));
}

TEST_F(DuelSceneTest, TheClockWarnsAtSixteenSecondsAndPassesAtTwenty) {
  ASSERT_TRUE(start({17, 40, 100, 17, 17, 40}, {40, 17, 17, 100}));
  ASSERT_TRUE(runUntil(P::E_PHASE_PLAYER_TURN));
  // The sound's file number is one more than its enum value and is padded to three digits: a value
  // of 4 would give se_005.
  const std::string warning = engine::strf("se_%03d", SoundManager::SE_TIME_WARNING + 1);
  const auto warned = [&] {
    const auto& calls = h.audio().calls();
    return std::count_if(calls.begin(), calls.end(),
                         [&](const std::string& c) { return c.rfind("playEffect", 0) == 0 && c.find(warning) != c.npos; });
  };
  // The recorder keeps the whole list of calls, so the warnings are counted as a difference from
  // this point.
  const long before = warned();
  // The limit of 60 * 17 frames is 17 seconds at 60 frames a second, one second more than the
  // warning needs. The tolerance of 0.05 below allows about three frames of overshoot.
  ASSERT_TRUE(h.advanceUntil([&] { return duel->getfTimeWarningSound(); }, 60 * 17));
  EXPECT_GE(duel->getTimeCount(), DuelScene::kWarningTime);
  EXPECT_LT(duel->getTimeCount(), DuelScene::kWarningTime + 0.05f);
  EXPECT_FALSE(duel->getfEndTurn());
  ASSERT_TRUE(h.advanceUntil([&] { return duel->getfEndTurn(); }, 60 * 5));
  EXPECT_GE(duel->getTimeCount(), DuelBaseScene::ONE_TURN_TIME);
  EXPECT_LT(duel->getTimeCount(), DuelBaseScene::ONE_TURN_TIME + 0.05f);
  // The clock went on for about four seconds past the warning time, so a difference of exactly one
  // shows that the flag keeps the sound from being started again on each frame.
  EXPECT_EQ(warned() - before, 1);
  // The pass cost the player one hand card.
  EXPECT_EQ(duel->board().GraveIds[0].size(), 1u);
  ASSERT_TRUE(runUntil(P::E_PHASE_ENEMY_TURN_START, 120));
  // The flag has to be cleared with the turn change, or the warning would stay silent in later
  // turns.
  EXPECT_FALSE(duel->getfTimeWarningSound());
}

// The attack flag is set before the time limit, but the turn ends only after the cut-in. In that
// gap the clock must not add its own pass.
TEST_F(DuelSceneTest, AnAttackJustBeforeTheClockRunsOutIsNotPassed) {
  ASSERT_TRUE(start({17, 17, 17, 17}, {40, 40, 40, 40}));
  ASSERT_TRUE(runUntil(P::E_PHASE_PLAYER_TURN));
  const int card = handCard(0);
  flick(at(0, card), {0, 60});
  h.step(40);
  // The flick below takes three frames and one is stepped before it, so the attack starts near
  // 19.9 + 4/60 = 19.97 seconds. The ten frames that follow would carry a running clock to about
  // 20.13, past the limit.
  duel->setTimeCount(19.9f);
  h.step();
  flick(at(0, card), {0, 80});
  EXPECT_TRUE(duel->getfAttack());
  // The size is taken after the flick, so whatever the grave held by then does not count and only
  // a later pass could change it.
  const size_t grave = duel->board().GraveIds[0].size();
  h.step(10);
  EXPECT_EQ(duel->board().GraveIds[0].size(), grave);  // no pass damage on top of the attack
}

TEST_F(DuelSceneTest, NothingOfThePhaseMachineMovesWhileAServerCallRuns) {
  ASSERT_TRUE(start({17, 17, 17}, {40, 40, 40}));
  ASSERT_TRUE(runUntil(P::E_PHASE_PLAYER_TURN));
  // The fallback answers each request that has no scripted answer of its own; its last number is
  // the delay, here far longer than the frames run below.
  h.http().setFallback({-1, "", 1000000});  // the answer never comes within the test
  duel->apiManager.addApiProcess(API_GET_USER);
  const float clock = duel->getTimeCount();
  // At 60 frames a second this is 25 seconds, more than a whole turn of 20, so an unstopped clock
  // would have passed the turn.
  h.step(60 * 25);
  EXPECT_NE(duel->apiManager.getNetworkState(), NETWORK_IDLE);
  // Exact equality of floats is right here: no time may be added at all while the call is open.
  EXPECT_EQ(duel->getTimeCount(), clock);
  EXPECT_EQ(duel->getPhase(), P::E_PHASE_PLAYER_TURN);
  EXPECT_FALSE(duel->getfEndTurn());
}

TEST_F(DuelSceneTest, TappingAHandCardOpensTheUnitWindowWhoseButtonSummons) {
  ASSERT_TRUE(start({17, 40, 17, 17}, {40, 40, 40, 40}));
  ASSERT_TRUE(runUntil(P::E_PHASE_PLAYER_TURN));
  // The deck holds a single unit 40, so at most one of the two drawn cards is not a 17. If slot 0
  // is not of grade 1, slot 1 must be, whatever the shuffle did.
  const int slot = duel->getCard(0, handCard(0))->getGrade() == 1 ? 0 : 1;
  const int card = handCard(slot);
  ASSERT_EQ(duel->getCard(0, card)->getGrade(), 1);
  h.tap(at(0, card));
  h.step(20);
  UnitDialog* window = duel->getUnitDialogLayer();
  ASSERT_TRUE(window->isVisible());
  engine::MenuButton* summon = buttonLabelled(window, "召喚");
  engine::MenuButton* special = buttonLabelled(window, "特殊召喚");
  ASSERT_TRUE(summon && special);
  // The two buttons are both present, and the card's grade decides which can be used: a grade 1
  // card can be summoned normally but not specially.
  EXPECT_TRUE(summon->isEnabled());
  EXPECT_FALSE(special->isEnabled());
  h.tap(centreOf(summon));
  h.step(20);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(handCard(slot), -1);
  // A field unit's window offers the attack; a second tap closes it again.
  h.step(30);
  // The card's node has flown to the field during the wait, so the same expression now taps the
  // field unit and the window changes its offer.
  h.tap(at(0, card));
  h.step(20);
  ASSERT_TRUE(window->isVisible());
  ASSERT_TRUE(buttonLabelled(window, "攻撃"));
  EXPECT_TRUE(buttonLabelled(window, "攻撃")->isEnabled());
  h.tap(at(0, card));
  h.step(20);
  EXPECT_FALSE(window->isVisible());
}

// The window is opened in time but its button is pressed after the pass. The button therefore has
// to check the turn again when pressed, as the state at opening time is no longer valid.
TEST_F(DuelSceneTest, TheAttackButtonAfterTheClockPassedTheTurnOnlyClosesTheWindow) {
  ASSERT_TRUE(start({17, 17, 17, 17}, {40, 40, 40, 40}));
  ASSERT_TRUE(runUntil(P::E_PHASE_PLAYER_TURN));
  const int card = handCard(0);
  flick(at(0, card), {0, 60});
  h.step(40);
  h.tap(at(0, card));
  h.step(20);
  UnitDialog* window = duel->getUnitDialogLayer();
  engine::MenuButton* attack = buttonLabelled(window, "攻撃");
  ASSERT_TRUE(window->isVisible() && attack);
  // Two frames add about 0.033 seconds, more than the 0.01 left, so the clock passes the turn
  // while the window is still open.
  duel->setTimeCount(DuelBaseScene::ONE_TURN_TIME - 0.01f);
  h.step(2);
  ASSERT_TRUE(duel->getfEndTurn());
  ASSERT_TRUE(window->isVisible());
  h.tap(centreOf(attack));
  EXPECT_FALSE(duel->getfAttack());
  EXPECT_EQ(duel->getCard(0, card)->getState(), Unit::STATE_DISABLED);  // the pass's damage only
  h.step(20);
  EXPECT_FALSE(window->isVisible());
}

// The retry reuses the scene, so whatever the old duel left must go: board, cards, graves and
// turn. The computer's deck is swapped beforehand to show that the rebuild reads the current
// battle again and does not reuse the first decks.
TEST_F(DuelSceneTest, RetryRebuildsBothDecksFromTheCurrentBattleInsideAWhiteFlash) {
  ASSERT_TRUE(start({17, 40, 17}, {40, 40, 40, 40}, 12));
  EXPECT_EQ(duel->getTutorialNum(), -1);
  // The comparison relies on the order of the phase values; a phase that lasts only briefly could
  // be missed by a test for equality.
  ASSERT_TRUE(h.advanceUntil([&] { return duel->getPhase() >= P::E_PHASE_PLAYER_TURN_START; }, 300));
  h.step(60);
  NpcDeck::NpcDeck_Data next;
  next.id = kNpcDeckId + 1;
  next.unitId = {100, 100};
  GameStatus::getInstance().npcDeck.rows.push_back(next);
  GameStatus::getInstance().currentBattle.npcDeckId = next.id;
  // As after a game end: nothing of the turn left running.
  duel->stopActions();
  duel->setWaitTime(0);
  duel->setPhase(P::E_PHASE_EXIT);
  duel->run(duel->GetRetryAction(false, false));
  // The time of one fade plus two frames brings the run to the moment just after the rebuild,
  // while the new duel is still in its start phase and has not drawn a card.
  h.step(int(60 * DuelBaseScene::kRetryFadeTime) + 2);
  const DuelBoard& b = duel->board();
  EXPECT_EQ(duel->getPhase(), P::E_PHASE_START);
  EXPECT_EQ(duel->getWhichTurn(), 0);
  // The quest id of the duel is the battle's id, 12, not the id of the quest that the battle
  // belongs to.
  EXPECT_EQ(duel->getQuestId(), 12);
  EXPECT_EQ(b.DeckMax, (std::array<int, 2>{3, 2}));
  EXPECT_EQ(duel->getCardCount(1), 2);
  EXPECT_EQ(duel->getCard(1, 1)->getUnitId(), 100);
  for (int side = 0; side < 2; ++side) {
    EXPECT_TRUE(b.GraveIds[side].empty());
    EXPECT_EQ(b.DeckIds[side].size(), size_t(b.DeckMax[side]));
    for (int card = 0; card < b.DeckMax[side]; ++card) EXPECT_FALSE(duel->getCard(side, card)->isVisible());
  }
  // The sum is 11. Had the old 3 + 4 cards stayed beside the new ones, the layer would hold 18
  // children, so this catches nodes that the rebuild fails to remove.
  EXPECT_EQ(duel->getUnitLayer()->children().size(), size_t(3 + 2 + 4 + 2));  // cards, areas, arrows
  ASSERT_TRUE(runUntil(P::E_PHASE_PLAYER_TURN, 300));
}

// The tutorial number frames the battle on both sides: a page holds back the first turn, and
// another holds back the way to the hub after the win. Battle 2 has number 1, while battle 12
// above has -1 and no page.
TEST_F(DuelSceneTest, ATutorialBattleWaitsForItsPageBeforeTheFirstTurnAndShowsTheNextAfterTheResult) {
  ASSERT_TRUE(start({17, 40, 17}, {40, 40, 40}, 2));
  EXPECT_EQ(duel->getTutorialNum(), 1);
  EXPECT_EQ(duel->getWhichTurn(), 0);
  DuelTutorialDialog* page = duel->getTutorialDialog();
  ASSERT_TRUE(runUntil(P::E_PHASE_TUTORIAL));
  h.step(150);  // the page opens after the turn banner
  EXPECT_EQ(duel->getPhase(), P::E_PHASE_TUTORIAL);
  EXPECT_TRUE(page->isVisible());
  EXPECT_EQ(page->getTextType(), DuelTutorialDialog::TEXT_DEFENCE_DAMAGE);
  tapButton(page, DuelTutorialDialog::kButtonText);
  ASSERT_TRUE(runUntil(P::E_PHASE_PLAYER_TURN, 120));

  // A won battle without its server call: the quest page's "O　K" shows the closing page.
  duel->stopActions();
  duel->questWonCall = nullptr;
  duel->board().Result = 1;
  duel->setPhase(P::E_PHASE_RESULT);
  h.step(20);
  DuelResultDialog* result = duel->getResultLayer();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->getType(), DuelResultDialog::E_DIALOG_QUEST_RESULT);
  // Setting the push number stands in for a tap on the dialog's button; the scene picks it up in
  // the frames that follow, so a step is needed before its effect can be checked.
  result->setPushNum(DuelResultDialog::E_PUSH_QUEST_OK);
  h.step(30);
  EXPECT_EQ(duel->getPhase(), P::E_PHASE_TUTORIAL_END);
  EXPECT_TRUE(page->isVisible());
  EXPECT_EQ(page->getTextType(), DuelTutorialDialog::TEXT_SKILL_UNIT);
  // The hub must not be made yet: the closing page comes first, and only its button lets the scene
  // go on.
  EXPECT_EQ(hubsMade, 0);
  tapButton(page, DuelTutorialDialog::kButtonText);
  ASSERT_TRUE(h.advanceUntil([&] { return hubsMade == 1; }, 60));
  EXPECT_EQ(GameStatus::getInstance().returnPage, DuelScene::kQuestPage);
}

TEST_F(DuelSceneTest, GraveAndDeckTapsOpenTheirListsAndTheOwnGraveListPasses) {
  ASSERT_TRUE(start({17, 17, 17, 17, 17}, {40, 40, 40}));
  ASSERT_TRUE(runUntil(P::E_PHASE_PLAYER_TURN));
  engine::Layer* lists = duel->getDialogLayer();
  h.tap(duel->DeckPosition(0));
  h.step(20);
  auto* deck = dynamic_cast<DeckDialog*>(lists->childByTag(DuelScene::kDeckListTag));
  ASSERT_TRUE(deck);
  // The deck list is closed and its removal awaited before the next gesture, so that the flick on
  // the grave meets the board and not an open list.
  deck->run(deck->GetCloseAction());
  h.step(30);
  ASSERT_FALSE(lists->childByTag(DuelScene::kDeckListTag));
  // A flick up from the own grave opens its list, whose pass ends the turn.
  flick(duel->GravePosition(0), {0, 80});
  h.step(20);
  auto* grave = dynamic_cast<GraveDialog*>(lists->childByTag(DuelScene::kGraveListTag));
  ASSERT_TRUE(grave && grave->passButton());
  // The pass is called through the list's own function, without a tap. It puts one card into the
  // grave and ends the turn, and the flag it sets is what refuses the second call.
  grave->getPassFunc()();
  EXPECT_TRUE(duel->getfEndTurn());
  EXPECT_EQ(duel->board().GraveIds[0].size(), 1u);
  grave->getPassFunc()();  // a second pass in the same turn is refused
  EXPECT_EQ(duel->board().GraveIds[0].size(), 1u);
}

// The player has 3 cards against 8 and loses cards by passing, so the duel ends in a defeat with
// all 3 in the grave. The result window then leads to a continue offer, and only giving that up
// leaves for the hub.
TEST_F(DuelSceneTest, ADuelOfPassesEndsInTheResultAndTheWayBackToTheDuelPage) {
  ASSERT_TRUE(start({17, 17, 17}, {40, 40, 40, 40, 40, 40, 40, 40}));
  // The player passes at every turn through the menu's pass.
  const bool ended = h.advanceUntil(
      [&] {
        // The predicate also acts: it passes as soon as the player may. The check of the
        // end-of-turn flag keeps it from passing again in the frames before the phase changes.
        if (duel->getPhase() == P::E_PHASE_PLAYER_TURN && !duel->getfEndTurn()) duel->PassByPlayer();
        return duel->getPhase() == P::E_PHASE_END_ANIM;
      },
      60 * 120);
  ASSERT_TRUE(ended);
  EXPECT_EQ(duel->getResult(), -1);
  EXPECT_EQ(duel->getResultType(), DuelBaseScene::E_RESULT_LOSE);
  EXPECT_EQ(duel->board().GraveIds[0].size(), 3u);
  ASSERT_TRUE(runUntil(P::E_PHASE_RESULT_WAIT, 200));
  DuelResultDialog* result = duel->getResultLayer();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->getType(), DuelResultDialog::E_DIALOG_NORMAL_DUEL);
  result->setPushNum(DuelResultDialog::E_PUSH_DUEL_OK);
  h.step(2);
  // The confirmed result does not leave the duel: a new dialog takes its place and the scene keeps
  // waiting in the same phase for the second answer.
  ASSERT_NE(duel->getResultLayer(), result);
  EXPECT_EQ(duel->getResultLayer()->getType(), DuelResultDialog::E_DIALOG_DUEL_CONTINUE);
  EXPECT_EQ(duel->getPhase(), P::E_PHASE_RESULT_WAIT);
  duel->getResultLayer()->setPushNum(DuelResultDialog::E_PUSH_DUEL_GIVE_UP);
  ASSERT_TRUE(h.advanceUntil([&] { return hubsMade == 1; }, 120));
  EXPECT_EQ(GameStatus::getInstance().returnPage, DuelScene::kDuelPage);
}

TEST_F(DuelSceneTest, TheEndAnimationCanBeSkippedByATap) {
  ASSERT_TRUE(start({17}, {40, 40, 40}));
  ASSERT_TRUE(h.advanceUntil(
      [&] {
        if (duel->getPhase() == P::E_PHASE_PLAYER_TURN && !duel->getfEndTurn()) duel->PassByPlayer();
        return duel->getPhase() == P::E_PHASE_END_ANIM;
      },
      60 * 60));
  h.tap({320, 480});
  EXPECT_EQ(duel->getPhase(), P::E_PHASE_END_ANIM);  // not before the end animation shows fully
  // The tap counts only once the direction layer is fully opaque. An earlier one is ignored, so
  // that a tap meant for the board does not skip the ending.
  ASSERT_TRUE(h.advanceUntil([&] { return duel->get_DirectionLayer()->opacity() == 255; }, 240));
  h.tap({320, 480});
  // The phase is compared by order because the scene may already have moved beyond the result
  // phase by the time of the check.
  EXPECT_GE(int(duel->getPhase()), int(P::E_PHASE_RESULT));
}

// The end picture and its banner do not stay behind the window that opens over them: the
// result of a normal duel, the continue offer of a lost battle, the result of a won one.
TEST_F(DuelSceneTest, TheEndPictureGoesWhenAResultWindowOpensOverIt) {
  struct Case {
    int battleId;  // 0: a normal duel
    int result;
    DuelResultDialog::E_DIALOG_TYPE opened;
  } cases[] = {{0, 1, DuelResultDialog::E_DIALOG_NORMAL_DUEL},
               {11, -1, DuelResultDialog::E_DIALOG_QUEST_CONTINUE},
               {11, 1, DuelResultDialog::E_DIALOG_QUEST_RESULT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opened);
    ASSERT_TRUE(c.battleId ? startQuest(c.battleId, 1) : start({17}, {40}));
    const int type = c.result < 0 ? DuelBaseScene::E_RESULT_LOSE : DuelBaseScene::E_RESULT_STAGE_FIRST_CLEAR;
    // The end picture is started directly with an empty callback, and endWith then sets the result
    // by hand, so no duel has to be played out. The type only chooses the picture and need not
    // match the kind of duel.
    duel->run(duel->presentation().startEnd().GetEndAnim(17, type, [] {}));
    h.step(30);
    // Without this check the last one would prove nothing, since a layer that had never been
    // filled is empty too.
    ASSERT_FALSE(duel->get_DirectionLayer()->children().empty());
    endWith(c.result);
    ASSERT_TRUE(h.advanceUntil([&] { return duel->getResultLayer() != nullptr; }, 600));
    EXPECT_EQ(duel->getResultLayer()->getType(), c.opened);
    EXPECT_TRUE(duel->get_DirectionLayer()->children().empty());
  }
}

TEST_F(DuelSceneTest, GalleryOfABoardInTheSecondPlayerTurn) {
  // Tests that take a screenshot install a renderer that really draws into memory; it has to be in
  // place before the scene is built and run.
  h.stage().setRenderer(std::make_unique<engine::OffscreenRenderer>(engine::Rgb{24, 28, 44}));
  ASSERT_TRUE(start({17, 17, 40, 17, 100, 17, 40, 17}, {17, 40, 17, 17, 40, 100, 40, 17}));
  ASSERT_TRUE(runUntil(P::E_PHASE_PLAYER_TURN));
  for (int slot = 0; slot < 3; ++slot) {
    // A slot may be empty, and -1 is no card index, so it has to be skipped.
    if (handCard(slot) >= 0) duel->SummonUnit(0, handCard(slot), false);
  }
  h.step(60);
  duel->PassByPlayer();
  ASSERT_TRUE(h.advanceUntil([&] { return duel->getPhase() == P::E_PHASE_PLAYER_TURN && duel->getWhichTurn() == 0; },
                             60 * 30));
  h.step(90);
  for (int slot = 0; slot < 3; ++slot) {
    if (handCard(slot) >= 0) duel->SummonUnit(0, handCard(slot), false);
  }
  h.step(60);
  EXPECT_TRUE(h.screenshot(galleryPath("duel_board.png")));
}

TEST_F(DuelSceneTest, AWonQuestBattleIsClearedOnTheServerAndItsRewardsListedOnce) {
  // The id names the kind of reward and the amount is its value: for the ids 1, 10, 14 and 17 the
  // amount is the unit's id, for 3 and 12 it is coins (100 + 50 = 150), for 4 and 13 tickets (1 +
  // 2 = 3). The row of id 2 adds to none of the totals checked below. Row key "10" sorts before
  // "2", which puts unit 5 ahead of unit 60.
  const TableRows rewards = {{"0", {{"id", "1"}, {"amount", "40"}}},   {"1", {{"id", "10"}, {"amount", "17"}}},
                             {"10", {{"id", "14"}, {"amount", "5"}}},  {"2", {{"id", "17"}, {"amount", "60"}}},
                             {"3", {{"id", "3"}, {"amount", "100"}}},  {"4", {{"id", "12"}, {"amount", "50"}}},
                             {"5", {{"id", "4"}, {"amount", "1"}}},    {"6", {{"id", "13"}, {"amount", "2"}}},
                             {"7", {{"id", "2"}, {"amount", "7"}}}};
  ASSERT_TRUE(startQuest(11, 1, rewards));
  GameStatus& game = GameStatus::getInstance();
  // Unit 40 is both a reward and the last acting unit, and it has been seen already. In quest 1
  // its record must stay as it is, neither lowered nor raised to the detailed state.
  game.setUnitRecode(40, GameStatus::RECODE_SEEN);
  duel->board().LastActionUnitId[0] = 40;
  const size_t before = h.http().sent().size();
  endWith(1);
  ASSERT_TRUE(h.advanceUntil([&] { return duel->getResultLayer() != nullptr; }, 600));
  // The window stays open for another 300 frames before the requests are counted, so a clear call
  // repeated while the result waits would be caught.
  h.step(300);
  ASSERT_EQ(h.http().sent().size(), before + 1);
  EXPECT_NE(h.http().sent().back()->url().find("quest/clearBattle"), std::string::npos);

  const DuelResultDialog::_REWARD_LIST list = duel->getResultLayer()->getRewardList();
  EXPECT_EQ(duel->getResultLayer()->getType(), DuelResultDialog::E_DIALOG_QUEST_RESULT);
  // Unit 60 lies beyond the 50 records the fixture sets up, yet it has to be listed like the
  // others.
  EXPECT_EQ(list.unitIds, (std::vector<int>{40, 17, 5, 60}));  // row keys in text order
  EXPECT_EQ(list.coinNum, 150);
  EXPECT_EQ(list.ticketNum, 3);
  // Experience and gold come from the current battle's row, which startQuest set to 30 and 120,
  // not from the server's rewards.
  EXPECT_EQ(list.expNum, 30);
  EXPECT_EQ(list.goldNum, 120);
  EXPECT_EQ(list.releaseBookUnitId, 0);  // quest 1 releases no page
  EXPECT_EQ(game.getUnitRecode(17), GameStatus::RECODE_SEEN);
  EXPECT_EQ(game.getUnitRecode(5), GameStatus::RECODE_SEEN);
  EXPECT_EQ(game.getUnitRecode(40), GameStatus::RECODE_SEEN);
  EXPECT_TRUE(game.questData.isStageClear(11));
  // The resume point moves to battle 12, the next battle of the same stage.
  EXPECT_EQ(game.getContinue(), 12);
  EXPECT_EQ(duel->getPhase(), P::E_PHASE_RESULT_WAIT);
}

TEST_F(DuelSceneTest, FromQuestThreeTheWinReleasesTheLastActingUnitsPageAndTheStagesLastBattleStoresNoResume) {
  ASSERT_TRUE(startQuest(12, 3));
  GameStatus& game = GameStatus::getInstance();
  // A stored value of 7 makes the reset visible. Battle 12 is the last of stage 1, as battle 13
  // belongs to stage 2, so there is nothing to resume and the win must write 0.
  game.setContinue(7);
  game.setUnitRecode(40, GameStatus::RECODE_SEEN);
  duel->board().LastActionUnitId[0] = 40;
  const size_t before = h.http().sent().size();
  endWith(1);
  ASSERT_TRUE(h.advanceUntil([&] { return duel->getResultLayer() != nullptr; }, 600));
  // Two calls go out, and their order matters: the page of the last acting unit is opened first
  // and the battle is cleared second. The result window appears after both.
  ASSERT_EQ(h.http().sent().size(), before + 2);
  EXPECT_NE(h.http().sent()[before]->url().find("book/openPicture"), std::string::npos);
  EXPECT_NE(h.http().sent()[before + 1]->url().find("quest/clearBattle"), std::string::npos);
  EXPECT_EQ(duel->getResultLayer()->getRewardList().releaseBookUnitId, 40);
  EXPECT_EQ(game.getUnitRecode(40), GameStatus::RECODE_DETAIL);
  EXPECT_EQ(game.getContinue(), 0);
}

// The local state follows the server: neither the clear flag nor the result window may appear
// until a clear call has succeeded, however many attempts fail before it.
TEST_F(DuelSceneTest, AFailedClearChangesNothingAndRetrySendsItAgainUntilItSucceeds) {
  ASSERT_TRUE(startQuest(11, 1, {{"0", {{"id", "3"}, {"amount", "100"}}}}));
  GameStatus& game = GameStatus::getInstance();
  h.http().setFallback({400, "", 1});
  const size_t before = h.http().sent().size();
  endWith(1);
  // The send is awaited first because the network is also idle before the call begins; settled()
  // alone could return at once.
  ASSERT_TRUE(h.advanceUntil([&] { return h.http().sent().size() > before; }, 300));
  ASSERT_TRUE(settled());
  for (int attempt = 1; attempt <= 2; ++attempt) {
    h.step(30);
    EXPECT_EQ(duel->getResultLayer(), nullptr);
    EXPECT_FALSE(game.questData.isStageClear(11));
    ASSERT_TRUE(duelfixture::buttonLabelled(duel->getAPILayer(), "リトライ"));
    // The first retry still meets the failing answer, and only the second is given a good one, so
    // the dialog has to work twice in a row. With the first send, the count reaches before + 2 and
    // then before + 3.
    if (attempt == 2) answerWith({{"0", {{"id", "3"}, {"amount", "100"}}}});
    tapButton(duel->getAPILayer(), "リトライ");
    ASSERT_TRUE(h.advanceUntil([&] { return h.http().sent().size() == before + size_t(attempt + 1); }, 60));
    ASSERT_TRUE(settled());
  }
  ASSERT_TRUE(h.advanceUntil([&] { return duel->getResultLayer() != nullptr; }, 60));
  // The coins are 100 and not a multiple of it: failed attempts leave nothing behind in the list.
  EXPECT_EQ(duel->getResultLayer()->getRewardList().coinNum, 100);
  EXPECT_TRUE(game.questData.isStageClear(11));
  h.step(30);
  EXPECT_FALSE(duelfixture::buttonLabelled(duel->getAPILayer(), "リトライ"));
}

TEST_F(DuelSceneTest, WinningTutorialBattlesRaisesTheStepOnlyUpwards) {
  struct Case {
    int battle;
    uint8_t before, after;
    bool stored;
  };
  // The wins of battles 1, 2 and 3 raise the step to 40, 70 and 99. A replay with a higher step
  // keeps it, as with battle 1 at 70, and battle 11 does not touch it. Only reaching 99 is written
  // to the preferences.
  for (const Case& c : {Case{1, 0, 40, false}, Case{1, 70, 70, false}, Case{2, 40, 70, false},
                        Case{2, 99, 99, false}, Case{3, 70, 99, true}, Case{11, 5, 5, false}}) {
    // The stored value outlives a case, so it is cleared here; otherwise the "99" of battle 3
    // would still be found in the case after it.
    engine::Prefs::shared().setString("TutorialProgress", "");
    ASSERT_TRUE(startQuest(11, 1));
    GameStatus& game = GameStatus::getInstance();
    game.playerStatus.tutorialProgress = c.before;
    // Each case starts as battle 11, which has no tutorial page to wait for. Only the board's id
    // is then changed, and that id decides the step.
    duel->board().QuestId = c.battle;
    endWith(1);
    ASSERT_TRUE(h.advanceUntil([&] { return duel->getResultLayer() != nullptr; }, 600)) << c.battle;
    // The step is an eight-bit type, which a stream would print as a character, hence the
    // conversion in the message.
    EXPECT_EQ(game.playerStatus.tutorialProgress, c.after) << c.battle << " from " << int(c.before);
    EXPECT_EQ(engine::Prefs::shared().getString("TutorialProgress"), c.stored ? "99" : "") << c.battle;
  }
}

TEST_F(DuelSceneTest, AContinueCostsOneCrystalHoweverOftenItWasRetriedAndNeedsOneToBeSent) {
  ASSERT_TRUE(startQuest(11, 1));
  GameStatus& game = GameStatus::getInstance();
  game.playerStatus.crystal = 0;
  endWith(-1);
  ASSERT_TRUE(h.advanceUntil([&] { return duel->getResultLayer() != nullptr; }, 600));
  ASSERT_EQ(duel->getResultLayer()->getType(), DuelResultDialog::E_DIALOG_QUEST_CONTINUE);
  EXPECT_EQ(game.getContinue(), 0);
  const size_t before = h.http().sent().size();
  // With no crystal the push is refused, but the dialog stays usable: the same window accepts the
  // push again once crystals are there.
  duel->getResultLayer()->setPushNum(DuelResultDialog::E_PUSH_CONTINUE_YES);
  h.step(30);
  EXPECT_EQ(h.http().sent().size(), before);  // nothing sent without a crystal
  EXPECT_EQ(duel->getPhase(), P::E_PHASE_RESULT_WAIT);

  game.playerStatus.crystal = 2;
  h.http().setFallback({400, "", 1});
  duel->getResultLayer()->setPushNum(DuelResultDialog::E_PUSH_CONTINUE_YES);
  ASSERT_TRUE(h.advanceUntil([&] { return h.http().sent().size() > before; }, 60));
  ASSERT_TRUE(settled());
  h.step(30);
  // The crystal is taken only on success. A charge made at sending would already show 1 here, and
  // after the retry the player would have paid twice.
  EXPECT_EQ(game.playerStatus.crystal, 2);
  answerWith({});
  tapButton(duel->getAPILayer(), "リトライ");
  ASSERT_TRUE(h.advanceUntil([&] { return duel->getPhase() == P::E_PHASE_EXIT; }, 120));
  // The count covers the failed send and its retry; the refused push before them sent nothing.
  EXPECT_EQ(h.http().sent().size(), before + 2);
  EXPECT_NE(h.http().sent().back()->url().find("quest/continue"), std::string::npos);
  EXPECT_EQ(game.playerStatus.crystal, 1);
  EXPECT_EQ(game.getContinue(), 11);
  ASSERT_TRUE(runUntil(P::E_PHASE_PLAYER_TURN, 600));
  EXPECT_FALSE(duel->getResultLayer() && duel->getResultLayer()->parent());  // the dialog is gone
  // The rebuild of the duel runs after the charge and must not charge a second time.
  EXPECT_EQ(game.playerStatus.crystal, 1);
}

TEST_F(DuelSceneTest, NextStartsTheFollowingBattleInPlaceAndSpendsItsStamina) {
  ASSERT_TRUE(startQuest(11, 1));
  GameStatus& game = GameStatus::getInstance();
  game.playerStatus.stamina = 10;
  game.playerStatus.staminaMax = 10;
  endWith(1);
  ASSERT_TRUE(h.advanceUntil([&] { return duel->getResultLayer() != nullptr; }, 600));
  const size_t before = h.http().sent().size();
  duel->getResultLayer()->setPushNum(DuelResultDialog::E_PUSH_NEXT);
  ASSERT_TRUE(h.advanceUntil([&] { return duel->getPhase() == P::E_PHASE_EXIT; }, 120));
  ASSERT_EQ(h.http().sent().size(), before + 1);
  EXPECT_NE(h.http().sent().back()->url().find("quest/startBattle"), std::string::npos);
  EXPECT_EQ(game.currentBattle.battleId, 12);
  // Each row of the stage costs 4 stamina, so 10 becomes 6 once battle 12 has been started.
  EXPECT_EQ(game.playerStatus.stamina, 6);
  ASSERT_TRUE(runUntil(P::E_PHASE_PLAYER_TURN, 600));
  EXPECT_EQ(duel->getWhichTurn(), 0);
  // The battle now played ends its stage, although the scene began with battle 11.
  EXPECT_EQ(DuelScene::wonQuestResult(game.questData, game.currentBattle), DuelBaseScene::E_RESULT_STAGE_FIRST_CLEAR);
  game.questData.setStageClear(12);
  EXPECT_EQ(DuelScene::wonQuestResult(game.questData, game.currentBattle), DuelBaseScene::E_RESULT_STAGE_CLEAR);
  EXPECT_EQ(DuelScene::wonQuestResult(game.questData, game.questData.getButtleStatus(11)), DuelBaseScene::E_RESULT_WIN);
}

TEST_F(DuelSceneTest, GalleryOfTheCommunicationErrorOverTheBoard) {
  h.stage().setRenderer(std::make_unique<engine::OffscreenRenderer>(engine::Rgb{24, 28, 44}));
  ASSERT_TRUE(startQuest(11, 1));
  h.http().setFallback({400, "", 1});
  endWith(1);
  // The failed call is awaited in two steps, its sending and then its end, before the picture is
  // taken with the error dialog over the board.
  ASSERT_TRUE(h.advanceUntil([&] { return !h.http().sent().empty(); }, 300));
  ASSERT_TRUE(settled());
  h.step(30);
  EXPECT_TRUE(h.screenshot(galleryPath("duel_network_error.png")));
}

TEST_F(DuelSceneTest, OnTheLocalServerAWonFirstBattleIsClearedOnceEvenAfterARetry) {
  useLocalServer();
  Api2::start(API_REGISTER_USER, "デュエル", "");
  ASSERT_TRUE(h.advanceUntilReal([] { return Api2::statusOf(API_REGISTER_USER) == API_STATUS_FINISHED; }));
  // Registration and the battle's start are each checked for errors, so a failure further down can
  // be put down to the clear call itself.
  ASSERT_EQ(Api2::errorOf(API_REGISTER_USER), API_ERROR_NONE);
  Api2::start(API_START_BATTLE, "1", "");
  ASSERT_TRUE(h.advanceUntilReal([] { return Api2::statusOf(API_START_BATTLE) == API_STATUS_FINISHED; }));
  ASSERT_EQ(Api2::errorOf(API_START_BATTLE), API_ERROR_NONE);

  ASSERT_TRUE(start({17, 17, 17}, {40, 40, 40}, 1));
  GameStatus& game = GameStatus::getInstance();
  game.currentBattle.questId = 1;
  game.playerStatus.tutorialProgress = 0;
  // Battle 1 has a tutorial page, so the duel waits in this phase and does not reach the player's
  // turn by itself. The result is set from here.
  ASSERT_TRUE(runUntil(P::E_PHASE_TUTORIAL));
  ControlInterface control(loopbackServer().core());
  // The fault is used up after one call: the first clear gets a 400 and the retry is answered
  // normally.
  ASSERT_EQ(control.fault("{\"target\":\"quest/clearBattle\",\"kind\":\"400\",\"count\":1}"), "{\"ok\":true}");
  endWith(1);
  ASSERT_TRUE(h.advanceUntilReal([&] { return duelfixture::buttonLabelled(duel->getAPILayer(), "リトライ") != nullptr; }));
  EXPECT_EQ(game.playerStatus.tutorialProgress, 0);
  h.step(30);
  tapButton(duel->getAPILayer(), "リトライ");
  ASSERT_TRUE(h.advanceUntilReal([&] { return duel->getResultLayer() != nullptr; }));
  EXPECT_EQ(Api2::errorOf(API_CLEAR_BATTLE), API_ERROR_NONE);
  EXPECT_EQ(game.playerStatus.tutorialProgress, 40);
  EXPECT_EQ(duel->getResultLayer()->getType(), DuelResultDialog::E_DIALOG_QUEST_RESULT);
  // Each unit reward has its own entry, while coins and tickets are summed into one number apiece.
  // The sizes agree as long as the server sends at most one coin row and one ticket row for this
  // battle.
  EXPECT_EQ(Api2::readBattleRewards().size(), duel->getResultLayer()->getRewardList().unitIds.size() +
                                                   (duel->getResultLayer()->getRewardList().coinNum > 0 ? 1u : 0u) +
                                                   (duel->getResultLayer()->getRewardList().ticketNum > 0 ? 1u : 0u));
}

}  // namespace

TEST_F(DuelSceneTest, TheStageStripsArrowIsLoadedWithTheDuelAndLeavesWithIt) {
  ASSERT_TRUE(startQuest(11, 1));
  endWith(1);
  ASSERT_TRUE(h.advanceUntil([&] { return duel->getResultLayer() != nullptr; }, 600));
  // The predicate accepts whatever rig it is given, so this finds the first one inside the result
  // window. The stage needs at least two battles for an arrow to stand between them.
  const auto arrow = duelfixture::findNode<engine::Rig>(duel->getResultLayer(), [](engine::Rig*) { return true; });
  EXPECT_TRUE(arrow);  // between the stage's two battles
  // An empty scene replaces the duel and two frames let the old one go. From here on duel must not
  // be used.
  engine::Stage::instance().replace(engine::Scene::create());
  h.step(2);
  EXPECT_EQ(engine::RigLibrary::shared().find(DuelResultDialog::kNextArmature), nullptr);
}

// Particles are lent out by the pools while an effect runs. Leaving the scene in the middle of a
// flight must bring them back, detached from the nodes they flew on.
TEST_F(DuelSceneTest, AnAttacksParticlePoolKeepsItsSizeWhenTheDuelIsLeftMidEffect) {
  ASSERT_TRUE(start({17, 17, 17}, {40, 40, 40}));
  DuelHitEffects& hits = duel->presentation().hits();
  // These pointers hold references of their own, so both pools outlive the scene and can still be
  // examined after it has been replaced. The reference to hits belongs to the scene and must not
  // be used after that.
  engine::RcPtr<MoveParticlePool> flights(hits.AttackParticlePool(0, 0));
  engine::RcPtr<MoveParticlePool> bursts(hits.HitParticlePool(0, 0));
  ASSERT_TRUE(flights && bursts);
  const size_t flightCount = flights->size(), burstCount = bursts->size();
  duel->getUnitAttackLayer()->run(hits.Particles(0, {100, 100}, {400, 600}, 1.0f, {}, 1.0f));
  h.step(20);  // mid-flight
  // Some particles have to be out of the pool at this moment, or the check of the restored size
  // would pass without testing anything.
  ASSERT_LT(flights->size(), flightCount);
  engine::Stage::instance().replace(engine::Scene::create());
  h.step(2);
  EXPECT_EQ(flights->size(), flightCount);
  EXPECT_EQ(bursts->size(), burstCount);
  MoveParticle* again = flights->pop();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->parent(), nullptr);
  EXPECT_EQ(again->refCount(), 1);  // the pool's alone: none leaked
  // The particle taken for the check goes back, so the pool is complete again when its last
  // reference is dropped.
  flights->push(again);
}
