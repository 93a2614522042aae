// The new player's walk-through: the real scenes from the logo on, against
// the local game server over HTTP, from a first start with an empty store.
// Every move is a tap or a flick on a node the player sees; every wait on
// the server is in wall time. At each step it checks what the screen shows
// and what the server holds, and writes a picture of the screen into the
// build tree ("walkthrough/", with a contact sheet of them all).
#include <gtest/gtest.h>

#include "WalkRig.h"
#include "duel/DuelScene.h"
#include "scenes/DeckComposeResult.h"
#include "scenes/DeckProduction.h"
#include "scenes/SceneDeck.h"
#include "scenes/SceneLogo.h"
#include "scenes/SceneQuest.h"
#include "scenes/SceneShop.h"
#include "scenes/SceneTitle.h"
#include "scenes/SceneTop.h"
#include "scenes/SceneUserRegist.h"
#include "scenes/TutorialStep.h"

namespace {

using R = SceneUserRegist;

class NewPlayerWalk : public WalkRig {
 protected:
  // The logo, then the title up to its tap; false when the title failed.
  SceneTitle* startTheGame() {
    rig.h.run(SceneLogo::createScene());
    rig.h.step(60);
    shoot("logo");
    if (!rig.h.advanceUntil([&] { return rig.running<SceneTitle>() != nullptr; }, 60 * 5)) return nullptr;
    return rig.running<SceneTitle>();
  }
  bool titleReady(SceneTitle* title) {
    return until([&] { return title->state() == SceneTitle::TITLE_WAITING_TAP; });
  }
  // A start up to the title's tap, showing the user id.
  void throughTheTitle(const std::string& userId, const std::string& name) {
    SceneTitle* title = startTheGame();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(titleReady(title));
    rig.h.step(10);  // the data window shrinks away
    EXPECT_TRUE(texts(title).count(userId)) << name;
    shoot(name);
    rig.h.tap(kCentre);
  }

  // The name, the colour and its starters, up to the hub.
  void registerWithColour(int colour, const std::string& name = kName) {
    R* regist = nullptr;
    ASSERT_TRUE(until([&] { return (regist = rig.running<R>()) != nullptr && !rig.h.stage().fading(); }));
    rig.h.step(10);
    shoot("registration_name");
    tapCentre(regist->nameField());
    ASSERT_TRUE(regist->nameField()->editing());
    rig.h.typeText(name);
    rig.h.step();
    ASSERT_TRUE(tapButtonIn(regist->nameLayer(), R::kOkButton));
    ASSERT_TRUE(until([&] { return regist->state() == R::REGIST_STARTER && regist->colourPages(); }));
    EXPECT_EQ(server().user()["name"].GetString(), name);
    EXPECT_EQ(server().units().Size(), 0u);

    ASSERT_TRUE(until([&] { return dialogShowing(regist->colourLayer(), R::kColourText); }));
    shoot("registration_colour_text");
    ASSERT_TRUE(tapButtonIn(regist->colourLayer(), R::kColourButton));
    rig.seconds(0.5);
    PageAndScrollLayer* pages = regist->colourPages();
    pages->setPage(colour - 1);
    pages->setCurrentPageVisivle();
    rig.h.step();
    shoot("registration_colour");
    tapCentre(pages->getButtonSprite(colour - 1, 0));
    ASSERT_TRUE(until([&] { return regist->crystal() && regist->crystal()->armature(); }));
    shoot("registration_crystal");
    ASSERT_TRUE(until([&] {
      if (regist->reveal()) return true;
      rig.h.tap(kCentre);
      return false;
    }));
    rig.h.tap(kCentre);  // the whole reveal at once
    shoot("registration_reveal");
    rig.h.tap(kCentre);
    ASSERT_TRUE(until([&] { return dialogShowing(regist->resultLayer(), R::kStarterText); }));
    shoot("registration_starters");
    const WalkServer drawn = server();
    const WalkServer::Doc& units = drawn.units();
    ASSERT_EQ(units.Size(), 2u);
    EXPECT_EQ(units[0]["protect"].GetInt(), GameStatus::PROTECT_LEADER);
    EXPECT_EQ(server().user()["starter_color"].GetInt(), colour);
    ASSERT_TRUE(tapButtonIn(regist->resultLayer(), R::kEndButton));
    ASSERT_TRUE(until([&] { return rig.running<SceneTop>() != nullptr && !rig.h.stage().fading(); }));
  }

  // Deck editing opens with its lesson; two units go down into deck 1.
  void deckLesson() {
    SceneTop* hub = settledHub();
    ASSERT_NE(hub, nullptr);
    ASSERT_EQ(hub->currentPage(), PAGE_DECK);
    auto* deck = dynamic_cast<SceneDeck*>(hub->page(PAGE_DECK));
    ASSERT_NE(deck, nullptr);
    EXPECT_EQ(deck->mode(), SceneDeck::MODE_EDIT);
    ASSERT_TRUE(until([&] { return dialogShowing(deck->dialogLayer(), SceneDeck::lessonText(TUTORIAL_DECK_START)); }));
    EXPECT_EQ(step(), TUTORIAL_DECK_SET);
    shoot("deck_lesson");
    ASSERT_TRUE(closeNewestDialog(deck->dialogLayer()));
    for (int i = 0; i < 2 && step() == TUTORIAL_DECK_SET; ++i) {
      ASSERT_FALSE(deck->editor().subBox.currentTab()->medals.empty());
      rig.flick(faceOf(deck, DeckEditor::BOX_SUB, 0), {0, -100});
      rig.seconds(0.5);
    }
    EXPECT_EQ(deck->editor().mainBox.tabSize(0), 2);
    EXPECT_EQ(step(), TUTORIAL_QUEST_START);
    ASSERT_TRUE(until([&] { return dialogShowing(deck->dialogLayer(), SceneDeck::lessonText(TUTORIAL_DECK_SET)); }));
    shoot("deck_one_filled");
    ASSERT_TRUE(closeNewestDialog(deck->dialogLayer()));
  }

  // The hub's quest button, and the quest page's lesson.
  void questPage() {
    SceneTop* hub = rig.running<SceneTop>();
    tapCentre(hub->menuItem(SceneTop::MENU_QUEST));
    ASSERT_TRUE(until([&] { return hub->currentPage() == PAGE_QUEST && !hub->switchLocked(); }));
    auto* quest = dynamic_cast<SceneQuest*>(hub->page(PAGE_QUEST));
    ASSERT_NE(quest, nullptr);
    ASSERT_TRUE(until([&] { return dialogShowing(quest->rootLayer(), SceneQuest::kTutorialText); }));
    EXPECT_EQ(step(), TUTORIAL_BATTLE_1);
    shoot("quest_lesson");
    ASSERT_TRUE(closeNewestDialog(quest->rootLayer()));
    rig.seconds(0.3);
    shoot("quest_list");
  }

  // The hub's quest button, the first quest and the stage of the battle, and "進む".
  SceneQuest* askForBattle(int battleId) {
    SceneTop* hub = settledHub();
    if (!hub) return nullptr;
    if (hub->currentPage() != PAGE_QUEST) {
      tapCentre(hub->menuItem(SceneTop::MENU_QUEST));
      if (!until([&] { return hub->currentPage() == PAGE_QUEST && !hub->switchLocked(); })) return nullptr;
      rig.seconds(0.3);
    }
    auto* quest = dynamic_cast<SceneQuest*>(hub->page(PAGE_QUEST));
    PageAndScrollLayer* list = quest->listContainer();
    if (quest->mode() != SceneQuest::MODE_STAGE_LIST) {
      tapCentre(list->getButtonSprite(list->currentPage(), 0));
      rig.seconds(0.3);
    }
    const std::vector<QuestData::QesStatus_Data> stages =
        SceneQuest::listedRows(GameStatus::getInstance().questData, SceneQuest::MODE_STAGE_LIST, quest->chosenQuest());
    const auto stage = std::find_if(stages.begin(), stages.end(),
                                    [battleId](const QuestData::QesStatus_Data& r) { return r.battleId == battleId; });
    if (stage == stages.end()) return nullptr;
    tapCentre(list->getButtonSprite(list->currentPage(), static_cast<int>(stage - stages.begin())));
    rig.seconds(0.3);
    shoot("battle_question");
    return tapButtonIn(quest->rootLayer(), "進む") ? quest : nullptr;
  }
  DuelScene* runningDuel() {
    engine::Scene* scene = rig.h.stage().runningScene();
    return scene && !scene->children().empty() ? dynamic_cast<DuelScene*>(scene->children().front().get()) : nullptr;
  }
  DuelScene* enterBattle(int battleId) {
    if (!askForBattle(battleId)) return nullptr;
    until([&] { return runningDuel() != nullptr; });
    return runningDuel();
  }
  static engine::Vec2 cardAt(DuelScene* duel, int card) {
    const Unit* unit = duel->getCard(0, card);
    return unit->parent()->toWorld(unit->position());
  }
  // One move of the player's turn: a summon from the hand, else an attack
  // from the field; false when neither took.
  bool playOneMove(DuelScene* duel) {
    DuelBoard& board = duel->board();
    for (int slot = 0; slot < HAND_SLOT_COUNT; ++slot) {
      const int card = board.HandIds[0][slot];
      if (card < 0) continue;
      rig.flick(cardAt(duel, card), {0, 80});
      if (board.HandIds[0][slot] != card) {
        rig.seconds(0.8);  // the summon's flight
        return true;
      }
    }
    for (const FieldColumn& column : board.FieldIds[0])
      for (int card : column) {
        if (card < 0) continue;
        rig.flick(cardAt(duel, card), {0, 80});
        if (duel->getfAttack() || duel->getfEndTurn()) return true;
      }
    return false;
  }
  // Plays every turn with the duel's touches and answers its pages, until
  // the quest result shows; true once the battle is won.
  bool winBattle(DuelScene* duel) {
    using P = DuelBaseScene::E_PHASE;
    bool shotBoard = false;
    const bool ended = until(
        [&] {
          DuelTutorialDialog* page = duel->getTutorialDialog();
          if (page && page->isVisible() && duel->getPhase() == P::E_PHASE_TUTORIAL) {
            shoot("battle_page");
            tapButtonIn(page, DuelTutorialDialog::kButtonText);
            return false;
          }
          if (duel->getPhase() == P::E_PHASE_PLAYER_TURN && !duel->getfEndTurn() && !duel->getfAttack()) {
            if (!shotBoard) shoot("battle_board");
            shotBoard = true;
            if (!playOneMove(duel)) rig.seconds(1);
          }
          return duel->getResultLayer() != nullptr &&
                 duel->getResultLayer()->getType() == DuelResultDialog::E_DIALOG_QUEST_RESULT;
        },
        40);
    return ended && duel->getResult() == 1;
  }
  // The result's "O　K" and the closing page, back to the hub's quest page.
  void leaveWonBattle(DuelScene* duel) {
    rig.seconds(2);
    shoot("battle_result");
    ASSERT_TRUE(until([&] {
      tapButtonIn(duel->getResultLayer(), "O　K");
      return duel->getPhase() == DuelBaseScene::E_PHASE_TUTORIAL_END;
    }, 10));
    rig.seconds(0.5);
    shoot("battle_closing_page");
    ASSERT_TRUE(until([&] {
      if (rig.running<SceneTop>()) return true;
      tapButtonIn(duel->getTutorialDialog(), DuelTutorialDialog::kButtonText);
      return false;
    }, 10));
    ASSERT_NE(settledHub(), nullptr);
  }

  // Step 40: the shop's lottery menu, its explanation and the tutorial's
  // lottery, whose first answer is lost on the way back.
  // Up to the tutorial lottery's price question.
  void askForTutorialLottery(SceneShop*& shop) {
    SceneTop* hub = settledHub();
    ASSERT_NE(hub, nullptr);
    tapCentre(hub->menuItem(SceneTop::MENU_SHOP));
    ASSERT_TRUE(until([&] { return hub->currentPage() == PAGE_SHOP && !hub->switchLocked(); }));
    shop = dynamic_cast<SceneShop*>(hub->page(PAGE_SHOP));
    ASSERT_NE(shop, nullptr);
    rig.seconds(0.3);
    shoot("shop_menu");
    tapCentre(shop->menuList()->getButtonSprite(0, 0));
    ASSERT_TRUE(until([&] { return dialogShowing(shop->rootLayer(), SceneShop::kLotteryText); }));
    EXPECT_EQ(step(), TUTORIAL_GACHA_DRAW);
    rig.seconds(0.5);
    shoot("shop_lottery_text");
    ASSERT_TRUE(tapButtonIn(shop->rootLayer(), SceneShop::kExplanationButton));
    rig.seconds(0.5);
    PageAndScrollLayer* pages = nullptr;
    walkNodes(shop->tutorialPanel(), [&](engine::Node* n) {
      if (auto* p = dynamic_cast<PageAndScrollLayer*>(n)) pages = p;
    });
    ASSERT_NE(pages, nullptr);
    tapCentre(pages->getButtonSprite(0, 0));
    ASSERT_TRUE(until([&] { return dialogShowing(shop->rootLayer(), SceneShop::priceQuestion(100, 0)); }));
    shoot("shop_lottery_price");
  }
  void tutorialLottery() {
    SceneShop* shop = nullptr;
    ASSERT_NO_FATAL_FAILURE(askForTutorialLottery(shop));
    const WalkServer before = server();
    const int gold = before.user()["gold"].GetInt();
    const unsigned units = before.units().Size();
    plantFault("lottery/doLottery", "drop");
    ASSERT_TRUE(closeNewestDialog(shop->rootLayer()));
    ASSERT_TRUE(until([&] { return shop->apiManager().getNetworkState() == NETWORK_IDLE && shop->crystal(); }));
    EXPECT_EQ(step(), TUTORIAL_GACHA_RESULT);
    // The lost answer was asked for again: one draw, charged once.
    const WalkServer after = server();
    EXPECT_EQ(after.units().Size(), units + 5);
    EXPECT_EQ(after.user()["gold"].GetInt(), gold - 100);
    EXPECT_EQ(GameStatus::getInstance().playerStatus.gold, gold - 100);
    EXPECT_EQ(GameStatus::getInstance().playerCards.size(), units + 5);
    shoot("shop_lottery_crystal");
    ASSERT_TRUE(until([&] {
      if (shop->reveal()) return true;
      rig.h.tap(kCentre);
      rig.h.step(20);
      return false;
    }));
    ASSERT_TRUE(until([&] {
      if (dialogShowing(shop->rootLayer(), SceneShop::kUnitsAcquiredText)) return true;
      rig.h.tap(kCentre);
      rig.h.step(10);
      return false;
    }, 10));
    EXPECT_EQ(step(), TUTORIAL_COMPOSE_START);
    rig.seconds(0.5);
    shoot("shop_units_acquired");
    ASSERT_TRUE(closeNewestDialog(shop->rootLayer()));
    rig.h.tap(kCentre);
    rig.seconds(0.5);
    shoot("shop_after_lottery");
  }

  // The hub's deck button and the deck menu's button of the mode.
  SceneDeck* enterDeckMode(int mode) {
    SceneTop* hub = settledHub();
    if (!hub) return nullptr;
    auto* deck = dynamic_cast<SceneDeck*>(hub->page(PAGE_DECK));
    if (hub->currentPage() != PAGE_DECK || deck->mode() != SceneDeck::MODE_MENU) {
      tapCentre(hub->menuItem(SceneTop::MENU_DECK));
      if (!until([&] {
            return hub->currentPage() == PAGE_DECK && !hub->switchLocked() && deck->mode() == SceneDeck::MODE_MENU;
          }, 5))
        return nullptr;
    }
    auto* pages = dynamic_cast<PageAndScrollLayer*>(deck->menuLayer(0)->children().back().get());
    pages->setPage(mode - 1);
    pages->setCurrentPageVisivle();
    rig.h.step();
    tapCentre(pages->getButtonSprite(mode - 1, 0));
    rig.seconds(1);
    return deck->mode() == mode ? deck : nullptr;
  }
  // Flicks the lower box's medal of the serial up: into the target slot
  // while it is empty, else into the materials.
  // The lower box swiped on, a tab at a time, until one shows the serial.
  void raise(SceneDeck* deck, uint64_t serial) {
    DeckBox& box = deck->editor().mainBox;
    const auto holds = [serial](const DeckMedal& m) { return m.card.serial == serial; };
    for (size_t turns = 0; turns <= box.tabs.size(); ++turns) {
      const DeckTab* shown = box.currentTab();
      if (shown && std::any_of(shown->medals.begin(), shown->medals.end(), holds)) break;
      const engine::Sprite* window = deck->medalBox(DeckEditor::BOX_MAIN).window;
      rig.flick(window->toWorld({window->contentSize().w / 2, 100}), {-120, 0});
      rig.seconds(1);
    }
    const DeckTab* shown = box.currentTab();
    ASSERT_NE(shown, nullptr);
    const auto at = std::find_if(shown->medals.begin(), shown->medals.end(), holds);
    ASSERT_NE(at, shown->medals.end()) << serial;
    rig.flick(faceOf(deck, DeckEditor::BOX_MAIN, static_cast<int>(at - shown->medals.begin())), {0, 100});
    rig.seconds(0.5);
  }
  // The action's button, "yes" on its question, its production, and its result.
  void strengthen(SceneDeck* deck, int action, const std::string& name) {
    ASSERT_TRUE(deck->actionButton(action)->isEnabled()) << name;
    tapCentre(deck->actionButton(action));
    rig.seconds(0.3);
    ASSERT_TRUE(closeNewestDialog(deck->rootLayer())) << name;
    ASSERT_TRUE(until([&] { return deck->apiManager().getNetworkState() == NETWORK_IDLE; }));
    ASSERT_TRUE(until([&] { return deck->production() == nullptr && deck->composeResult() != nullptr; }, 15)) << name;
    rig.seconds(DeckComposeResult::kBarTime + 0.5);
    shoot(name);
  }
  // A tap on the result; its lesson, when one shows, is closed with the result.
  void closeResult(SceneDeck* deck, int lessonStep) {
    rig.h.tap(kCentre);
    rig.seconds(0.3);
    if (lessonStep >= 0) {
      ASSERT_TRUE(until([&] { return dialogShowing(deck->rootLayer(), SceneDeck::lessonText(lessonStep)); }, 5))
          << lessonStep;
      shoot("deck_lesson_" + std::to_string(lessonStep));
      ASSERT_TRUE(closeNewestDialog(deck->rootLayer()));
      rig.h.tap(kCentre);
      rig.seconds(0.3);
    }
    EXPECT_EQ(deck->composeResult(), nullptr);
  }
  static std::vector<uint64_t> serialsOf(int unitId) {
    std::vector<uint64_t> out;
    for (const GameStatus::PlayerCardData& card : GameStatus::getInstance().playerCards)
      if (card.unitId == unitId) out.push_back(card.serial);
    return out;
  }
  // The mode entered, and the lesson it shows at the step closed; null when it shows none.
  SceneDeck* enterWithLesson(int mode, int lessonStep, int nextStep, const std::string& name) {
    SceneDeck* deck = enterDeckMode(mode);
    if (!deck || !until([&] { return dialogShowing(deck->rootLayer(), SceneDeck::lessonText(lessonStep)); }))
      return nullptr;
    EXPECT_EQ(step(), nextStep) << name;
    shoot(name);
    return closeNewestDialog(deck->rootLayer()) ? deck : nullptr;
  }
  // Steps 50 to 60: two syntheses (the first in two goes) and an evolution.
  void synthesisAndEvolution() {
    SceneDeck* deck =
        enterWithLesson(SceneDeck::MODE_COMPOSE, TUTORIAL_COMPOSE_START, TUTORIAL_COMPOSE_FIRST, "deck_synthesis_lesson");
    ASSERT_NE(deck, nullptr);
    const std::vector<uint64_t> swords = serialsOf(2), shards = serialsOf(13);
    ASSERT_EQ(swords.size(), 2u);
    ASSERT_EQ(shards.size(), 4u);
    const int gold = server().user()["gold"].GetInt();
    raise(deck, swords[0]);
    raise(deck, shards[0]);
    ASSERT_NO_FATAL_FAILURE(strengthen(deck, SceneDeck::ACTION_COMPOSE, "synthesis_1"));
    ASSERT_NO_FATAL_FAILURE(closeResult(deck, -1));
    EXPECT_EQ(step(), TUTORIAL_COMPOSE_FIRST);
    raise(deck, shards[1]);
    ASSERT_NO_FATAL_FAILURE(strengthen(deck, SceneDeck::ACTION_COMPOSE, "synthesis_2"));
    ASSERT_NO_FATAL_FAILURE(closeResult(deck, TUTORIAL_COMPOSE_FIRST));
    EXPECT_EQ(step(), TUTORIAL_COMPOSE_SECOND);
    // The full sword goes back down; the second takes the two last shards at once.
    rig.flick(centreOf(deck->targetPanel()) + engine::Vec2{0, 40}, {0, -100});
    rig.seconds(0.5);
    ASSERT_TRUE(deck->editor().targetBox.empty());
    raise(deck, swords[1]);
    raise(deck, shards[2]);
    raise(deck, shards[3]);
    ASSERT_NO_FATAL_FAILURE(strengthen(deck, SceneDeck::ACTION_COMPOSE, "synthesis_3"));
    EXPECT_EQ(step(), TUTORIAL_COMPOSE_SECOND_RUN);
    ASSERT_NO_FATAL_FAILURE(closeResult(deck, TUTORIAL_COMPOSE_SECOND_RUN));
    EXPECT_EQ(step(), TUTORIAL_EVOLVE);
    raise(deck, swords[0]);
    ASSERT_NO_FATAL_FAILURE(strengthen(deck, SceneDeck::ACTION_EVOLVE, "evolution"));
    EXPECT_EQ(step(), TUTORIAL_EVOLVE_DONE);
    ASSERT_NO_FATAL_FAILURE(closeResult(deck, TUTORIAL_EVOLVE_DONE));
    EXPECT_EQ(step(), TUTORIAL_BATTLE_2);
    // As its lesson asks, the list box swiped right to deck 1 and the evolved
    // sword flicked down into it.
    DeckBox& lower = deck->editor().mainBox;
    for (size_t turns = 0; turns < lower.tabs.size() && lower.tab != 0; ++turns) {
      const engine::Sprite* window = deck->medalBox(DeckEditor::BOX_MAIN).window;
      rig.flick(window->toWorld({window->contentSize().w / 2, 100}), {120, 0});
      rig.seconds(1);
    }
    ASSERT_EQ(lower.tab, 0);
    rig.flick(centreOf(deck->targetPanel()) + engine::Vec2{0, 40}, {0, -100});
    rig.seconds(0.5);
    EXPECT_EQ(lower.tabSize(0), 2);
    EXPECT_EQ(GameStatus::getInstance().searchPlayerUnit(swords[1])->deckId, 1);
    shoot("deck_evolved_into_deck_one");
    // The server: the evolved sword at grade 2, the materials gone, the coins paid once each.
    const WalkServer after = server();
    ASSERT_EQ(after.units().Size(), 2u);
    EXPECT_EQ(after.units()[1]["serial"].GetUint64(), swords[1]);
    EXPECT_EQ(after.units()[1]["current_grade"].GetInt(), 2);
    EXPECT_EQ(after.user()["gold"].GetInt(), GameStatus::getInstance().playerStatus.gold);
    EXPECT_LT(after.user()["gold"].GetInt(), gold);
  }

  // Step 60: the start of battle 2 times out at every attempt; the quest page
  // says so and spends nothing, and the player's next tap starts it once.
  void secondBattle() {
    const int stamina = server().user()["stamina"].GetInt();
    engine::Http::shared().setTimeoutScale(0.1);  // a second instead of ten
    plantFault("quest/startBattle", "delay", 2, Api2::retryCount + 1);
    SceneQuest* quest = askForBattle(2);
    ASSERT_NE(quest, nullptr);
    ASSERT_TRUE(until([&] { return dialogShowing(quest->rootLayer(), SceneQuest::kFailureText); }));
    engine::Http::shared().setTimeoutScale(1);
    shoot("battle_start_timed_out");
    EXPECT_EQ(runningDuel(), nullptr);
    EXPECT_EQ(GameStatus::getInstance().playerStatus.stamina, stamina);
    ASSERT_TRUE(tapButtonIn(quest->rootLayer(), SceneQuest::kFailureButton));
    rig.seconds(3);  // the held calls reach the server meanwhile
    ASSERT_TRUE(askForBattle(2));
    ASSERT_TRUE(until([&] { return runningDuel() != nullptr; }));
    DuelScene* duel = runningDuel();
    EXPECT_EQ(duel->getTutorialNum(), 1);
    EXPECT_EQ(GameStatus::getInstance().currentBattle.battleId, 2);
    const int cost = GameStatus::getInstance().currentBattle.stamina;
    EXPECT_EQ(server().user()["stamina"].GetInt(), stamina - cost) << "the timed-out starts spent nothing";
    EXPECT_EQ(GameStatus::getInstance().playerStatus.stamina, stamina - cost);
    ASSERT_TRUE(winBattle(duel));
    EXPECT_EQ(step(), TUTORIAL_SKILL_START);
    EXPECT_EQ(server().clears()["2"].GetInt(), 1);
    ASSERT_NO_FATAL_FAILURE(leaveWonBattle(duel));
    EXPECT_EQ(serialsOf(17).size(), 1u);
    EXPECT_EQ(serialsOf(111).size(), 1u);
    EXPECT_EQ(server().units().Size(), 4u);
  }

  // Steps 70 to 80: the skill of the swordsman won in battle 2, opened with the witch.
  void skillOpening() {
    SceneDeck* deck =
        enterWithLesson(SceneDeck::MODE_COMPOSE, TUTORIAL_SKILL_START, TUTORIAL_SKILL_OPEN, "deck_skill_lesson");
    ASSERT_NE(deck, nullptr);
    const uint64_t swordsman = serialsOf(17).at(0), witch = serialsOf(111).at(0);
    raise(deck, witch);
    EXPECT_TRUE(deck->editor().targetBox.empty()) << "the witch is the material, not the target";
    raise(deck, swordsman);
    raise(deck, witch);
    ASSERT_NO_FATAL_FAILURE(strengthen(deck, SceneDeck::ACTION_SKILL, "skill_opening"));
    EXPECT_EQ(step(), TUTORIAL_SKILL_DONE);
    ASSERT_NO_FATAL_FAILURE(closeResult(deck, TUTORIAL_SKILL_DONE));
    EXPECT_EQ(step(), TUTORIAL_DECK_EDIT_START);
    const WalkServer after = server();
    ASSERT_EQ(after.units().Size(), 3u);
    EXPECT_EQ(after.units()[2]["serial"].GetUint64(), swordsman);
    EXPECT_EQ(after.units()[2]["skill_open_flag"].GetInt(), 1);
  }

  // Steps 80 to 82: as the skill's lesson asks, the swordsman flicked from the
  // target back into the list and the deck menu's deck editing; its lesson,
  // and the swordsman down into deck 1.
  void deckEdit() {
    SceneDeck* deck = dynamic_cast<SceneDeck*>(rig.running<SceneTop>()->page(PAGE_DECK));
    rig.flick(centreOf(deck->targetPanel()) + engine::Vec2{0, 40}, {0, -100});
    rig.seconds(0.5);
    ASSERT_TRUE(deck->editor().targetBox.empty());
    deck = enterWithLesson(SceneDeck::MODE_EDIT, TUTORIAL_DECK_EDIT, TUTORIAL_BATTLE_3, "deck_edit_lesson");
    ASSERT_NE(deck, nullptr);
    const DeckTab* list = deck->editor().subBox.currentTab();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->medals.size(), 1u);
    rig.flick(faceOf(deck, DeckEditor::BOX_SUB, 0), {0, -100});
    rig.seconds(0.5);
    EXPECT_EQ(deck->editor().mainBox.tabSize(0), 3);
    shoot("deck_edited");
  }

  // Battle 3, the end of the tutorial.
  void thirdBattle() {
    DuelScene* duel = enterBattle(3);
    ASSERT_NE(duel, nullptr);
    EXPECT_EQ(duel->getTutorialNum(), 2);
    ASSERT_TRUE(winBattle(duel));
    EXPECT_EQ(step(), TUTORIAL_END);
    ASSERT_NO_FATAL_FAILURE(leaveWonBattle(duel));
    shoot("hub_tutorial_done");
  }

  // The next start: the title keeps the player, its tap leads into the hub,
  // and the server holds what the tutorial gave, once.
  void restartAfterTheTutorial() {
    const std::string idStr = GameStatus::getInstance().userIdStr;
    const int gold = GameStatus::getInstance().playerStatus.gold;
    restartTheClient();
    EXPECT_EQ(engine::Prefs::shared().getString("TutorialProgress"), "99");
    const std::string shownId = engine::Prefs::shared().getString("Title_UserID");
    EXPECT_NE(shownId, "未登録");
    ASSERT_NO_FATAL_FAILURE(throughTheTitle(shownId, "title_again"));
    EXPECT_EQ(step(), TUTORIAL_END);
    SceneTop* hub = settledHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->currentPage(), PAGE_TOP);
    shoot("hub_after_restart");
    EXPECT_EQ(GameStatus::getInstance().userIdStr, idStr);
    EXPECT_EQ(GameStatus::getInstance().playerStatus.gold, gold);
    EXPECT_EQ(GameStatus::getInstance().playerCards.size(), 3u);
    const WalkServer end = server();
    EXPECT_EQ(end.userCount(), 1);
    EXPECT_EQ(end.user()["gold"].GetInt(), gold);
    ASSERT_EQ(end.units().Size(), 3u);
    for (const char* battle : {"1", "2", "3"}) EXPECT_EQ(end.clears()[battle].GetInt(), 1) << battle;
    std::vector<std::string> book;
    for (const auto& unit : end.book().GetObject()) book.push_back(unit.name.GetString());
    EXPECT_EQ(book, (std::vector<std::string>{"1", "2", "13", "17", "111"}));
  }

  // The first tutorial battle, won on the board.
  void firstBattle() {
    DuelScene* duel = enterBattle(1);
    ASSERT_NE(duel, nullptr);
    EXPECT_EQ(duel->getTutorialNum(), 0);  // counted from 0
    ASSERT_TRUE(winBattle(duel));
    EXPECT_EQ(step(), TUTORIAL_GACHA_START);
    EXPECT_EQ(server().clears()["1"].GetInt(), 1);
    ASSERT_NO_FATAL_FAILURE(leaveWonBattle(duel));
    shoot("hub_after_battle_1");
  }
  // A first start up to the hub after battle 1.
  void newPlayerAfterTheFirstBattle() {
    ASSERT_NO_FATAL_FAILURE(throughTheTitle("未登録", "title"));
    ASSERT_NO_FATAL_FAILURE(registerWithColour(1));
    ASSERT_NO_FATAL_FAILURE(deckLesson());
    ASSERT_NO_FATAL_FAILURE(questPage());
    ASSERT_NO_FATAL_FAILURE(firstBattle());
  }
};

}  // namespace

TEST_F(NewPlayerWalk, FromAFirstStartThroughTheTutorialToARestart) {
  // A master that answers 500 to every attempt: the title asks for a restart,
  // takes no tap, and the server holds no player.
  plantFault("unit/getUnits", "500", 0, Api2::retryCount + 1);
  SceneTitle* title = startTheGame();
  ASSERT_NE(title, nullptr);
  ASSERT_TRUE(until([&] { return dialogShowing(title->designLayer(), SceneTitle::kFailureText); }));
  shoot("title_failure");
  ASSERT_TRUE(tapButtonIn(title->designLayer(), SceneTitle::kFailureButton));
  rig.seconds(0.5);
  rig.h.tap(kCentre);
  rig.seconds(0.5);
  EXPECT_EQ(rig.running<SceneTitle>(), title);
  EXPECT_EQ(title->state(), SceneTitle::TITLE_DOWNLOADING);
  EXPECT_EQ(server().userCount(), 0);

  // The player starts the game again; a single 500 is sent again unseen.
  restartTheClient();
  plantFault("unit/getUnits", "500");
  ASSERT_NO_FATAL_FAILURE(throughTheTitle("未登録", "title"));
  ASSERT_NO_FATAL_FAILURE(registerWithColour(1));
  EXPECT_EQ(step(), TUTORIAL_DECK_START);
  ASSERT_NO_FATAL_FAILURE(deckLesson());
  ASSERT_NO_FATAL_FAILURE(questPage());
  EXPECT_EQ(server().userCount(), 1);
  EXPECT_EQ(server().units().Size(), 2u);

  ASSERT_NO_FATAL_FAILURE(firstBattle());
  ASSERT_NO_FATAL_FAILURE(tutorialLottery());
  ASSERT_NO_FATAL_FAILURE(synthesisAndEvolution());
  ASSERT_NO_FATAL_FAILURE(secondBattle());
  ASSERT_NO_FATAL_FAILURE(skillOpening());
  ASSERT_NO_FATAL_FAILURE(deckEdit());
  ASSERT_NO_FATAL_FAILURE(thirdBattle());
  ASSERT_NO_FATAL_FAILURE(restartAfterTheTutorial());
}

// Killed while the drawn units are being reloaded: the server drew and charged
// once; the next start, with the tutorial unfinished, begins at registration.
TEST_F(NewPlayerWalk, AClientKilledBetweenTheLotteryAndItsReloadStartsOverWithTheDrawChargedOnce) {
  ASSERT_NO_FATAL_FAILURE(newPlayerAfterTheFirstBattle());
  SceneShop* shop = nullptr;
  ASSERT_NO_FATAL_FAILURE(askForTutorialLottery(shop));
  const WalkServer before = server();
  const int gold = before.user()["gold"].GetInt();
  const unsigned units = before.units().Size();
  plantFault("unit/getUserUnits", "delay", 2);
  ASSERT_TRUE(closeNewestDialog(shop->rootLayer()));
  ASSERT_TRUE(until([&] { return server().units().Size() == units + 5; }));
  EXPECT_EQ(GameStatus::getInstance().playerCards.size(), units) << "the reload is still on its way";
  shoot("killed_during_reload");
  const std::string killed = GameStatus::getInstance().userIdStr;
  restartTheClient();

  ASSERT_NO_FATAL_FAILURE(throughTheTitle("未登録", "title_after_kill"));
  ASSERT_NO_FATAL_FAILURE(registerWithColour(1, "再開"));
  ASSERT_NO_FATAL_FAILURE(deckLesson());
  // The player who was killed keeps one draw, paid once; the new one starts afresh.
  const WalkServer old(killed);
  EXPECT_EQ(old.units().Size(), units + 5);
  EXPECT_EQ(old.user()["gold"].GetInt(), gold - 100);
  EXPECT_EQ(server().userCount(), 2);
  EXPECT_EQ(server().units().Size(), 2u);
}
