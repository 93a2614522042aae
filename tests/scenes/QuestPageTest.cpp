// The quest page: its panels by the stored battle to resume, the quest and
// stage lists built from the opened battles, the stage window, the resume
// and new-quest questions, the tutorial explanation, and the battle start
// with its slot and stamina checks against the local game server.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LocalServer.h"
#include "NodeTexts.h"
#include "SceneRig.h"
#include "api/ApiCallType.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuButton.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextLabel.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/input/KeyCode.h"
#include "engine/net/Http.h"
#include "engine/net/ScriptedTransport.h"
#include "scenes/SceneQuest.h"
#include "scenes/SceneTop.h"
#include "scenes/TutorialStep.h"
#include "server/ControlInterface.h"
#include "server/Statement.h"
#include "server/content/ContentGenerator.h"
#include "ui/PageAndScrollLayer.h"

namespace {

using QesStatus = QuestData::QesStatus_Data;

// Runs the page's per-frame step as the hub would while it is shown.
class PagePump : public engine::Layer {
 public:
  HubPage* page = nullptr;
  void update(float dt) override {
    if (page) page->update(dt);
  }
};

struct BattleRow {
  int battle;
  int quest;
  int stage;
  int battleNo;
  int stamina;
  int colours;
  bool opened;
};

// Four quests: 1 and 2 opened, 3 opened in its second stage only, 4 closed.
const std::vector<BattleRow> kBattles = {
    {1, 1, 1, 1, 5, 0b0001, true},  {2, 2, 2, 1, 6, 0b0011, true}, {3, 2, 2, 2, 6, 0, true},
    {4, 2, 3, 1, 7, 0b1000, true},  {5, 2, 3, 2, 7, 0, false},     {6, 3, 4, 1, 8, 0, false},
    {7, 3, 5, 1, 9, 0b0101, true},  {8, 4, 6, 1, 9, 0, false}};

void fillBattles(QuestData& quests) {
  quests.rows.clear();
  for (const BattleRow& b : kBattles) {
    const auto n = [](int v) { return std::to_string(v); };
    quests.addData({n(b.battle), n(b.quest), "クエスト" + n(b.quest), n(b.stage), "ステージ" + n(b.stage),
                    n(b.battle), n(b.battle - 1), "", n(b.stamina), "1", n(b.battle), "1", "0", "10", "50", "0",
                    n(b.battleNo), "2", n(b.colours)});
  }
  quests.openFlags.assign(kBattles.size(), 0);
  quests.clearFlags.assign(kBattles.size(), false);
  for (size_t i = 0; i < kBattles.size(); ++i) quests.openFlags[i] = kBattles[i].opened ? 1 : 0;
}

void walk(engine::Node* node, const std::function<void(engine::Node*)>& visit) {
  if (!node) return;
  visit(node);
  for (const auto& child : node->children()) walk(child.get(), visit);
}

bool has(engine::Node* node, const std::string& text) { return ::has(textsIn(node), text); }

template <class T>
std::vector<T*> all(engine::Node* node) {
  std::vector<T*> found;
  walk(node, [&](engine::Node* n) {
    if (auto* t = dynamic_cast<T*>(n)) found.push_back(t);
  });
  return found;
}

// The open dialogs under the node, not yet closing.
std::vector<DialogLayer*> openDialogs(engine::Node* node) {
  std::vector<DialogLayer*> open;
  for (DialogLayer* dialog : all<DialogLayer>(node))
    if (!dialog->closing()) open.push_back(dialog);
  return open;
}

engine::MenuButton* buttonLabelled(engine::Node* node, const std::string& text) {
  for (engine::MenuButton* button : all<engine::MenuButton>(node))
    if (has(button, text)) return button;
  return nullptr;
}

engine::Vec2 middleOf(const engine::Node* node) {
  return node->toWorld({node->contentSize().w / 2, node->contentSize().h / 2});
}

class QuestPage : public ::testing::Test {
 protected:
  QuestPage() {
    GameStatus& game = GameStatus::getInstance();
    fillBattles(game.questData);
    game.playerCards.clear();
    game.playerStatus.unitNumber = 50;
    game.playerStatus.tutorialProgress = 99;
    game.eventBannerNo = 0;
    game.setContinue(0);
    SceneQuest::setDuelFactory([this] {
      ++duelsMade;
      return engine::Scene::create();
    });
  }
  ~QuestPage() override {
    SceneQuest::setDuelFactory(nullptr);
    GameStatus::getInstance().setContinue(0);
    if (pump) pump->page = nullptr;
  }

  SceneQuest* open() {
    if (pump) pump->page = nullptr;
    engine::Scene* scene = engine::Scene::create();
    rig.h.run(scene);
    const engine::Vec2 origin{ScreenSize::getInstance().getRect(ScreenSize::LAYER_MAIN).x, 0};
    page = std::make_unique<SceneQuest>(origin);
    page->setParent(scene, 11);
    page->setDisplay(true);
    pump = engine::make<PagePump>();
    pump->page = page.get();
    scene->add(pump.get());
    engine::Stage::instance().ticker().everyFrame(pump.get());
    rig.h.step();
    return page.get();
  }
  void shoot(const std::string& name) {
    const std::string dir = std::string(QV_BINARY_DIR) + "/scenes-gallery";
    engine::Files::shared().createDir(dir);
    rig.h.stage().setRenderer(std::make_unique<engine::OffscreenRenderer>(engine::Rgb{20, 20, 40}));
    EXPECT_TRUE(rig.h.screenshot(dir + "/" + name)) << name;
  }
  void tap(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    rig.h.tap(middleOf(node));
    rig.seconds(0.3);
  }
  void tapListButton(int index) { tap(page->listContainer()->getButtonSprite(page->listContainer()->currentPage(), index)); }
  void answer(const std::string& label) {
    std::vector<DialogLayer*> dialogs = openDialogs(page->rootLayer());
    ASSERT_FALSE(dialogs.empty()) << label;
    tap(buttonLabelled(dialogs.back(), label));
  }
  void registerPlayer() {
    useLocalServer();
    Api2::start(API_REGISTER_USER, "クエスト", "");
    ASSERT_TRUE(rig.h.advanceUntilReal([] { return Api2::statusOf(API_REGISTER_USER) == API_STATUS_FINISHED; }));
    ASSERT_EQ(Api2::errorOf(API_REGISTER_USER), API_ERROR_NONE);
  }

  SceneRig rig;
  std::unique_ptr<SceneQuest> page;
  engine::RcPtr<PagePump> pump;
  int duelsMade = 0;
};

}  // namespace

TEST_F(QuestPage, ListsTheFirstOpenedBattleOfEveryOpenedQuestAndStage) {
  const auto battlesOf = [](int mode, int quest) {
    std::vector<int> ids;
    for (const QesStatus& row : SceneQuest::listedRows(GameStatus::getInstance().questData, mode, quest))
      ids.push_back(row.battleId);
    return ids;
  };
  EXPECT_EQ(battlesOf(SceneQuest::MODE_QUEST_LIST, 0), (std::vector<int>{1, 2, 7}));
  EXPECT_EQ(battlesOf(SceneQuest::MODE_STAGE_LIST, 2), (std::vector<int>{2, 4}));
  EXPECT_EQ(battlesOf(SceneQuest::MODE_STAGE_LIST, 3), (std::vector<int>{7}));
  EXPECT_EQ(battlesOf(SceneQuest::MODE_STAGE_LIST, 4), (std::vector<int>{}));

  SceneQuest* quest = open();
  EXPECT_TRUE(rig.log.contains("SceneQuest:Const"));
  EXPECT_EQ(quest->mode(), SceneQuest::MODE_QUEST_LIST);
  EXPECT_FALSE(quest->resumePanel()->isVisible());
  PageAndScrollLayer* list = quest->listContainer();
  ASSERT_TRUE(list->isVisible());
  ASSERT_EQ(list->pageCount(), 1);
  EXPECT_EQ(list->page(0)->contentSize().h, 384);
  const float ys[] = {16, 144, 272};
  const char* names[] = {"クエスト1", "クエスト2", "クエスト3"};
  for (int i = 0; i < 3; ++i) {
    engine::Sprite* button = list->getButtonSprite(0, i);
    ASSERT_NE(button, nullptr) << i;
    EXPECT_EQ(button->position().x, 48) << i;
    EXPECT_EQ(button->position().y, ys[i]) << i;
    EXPECT_TRUE(has(button, names[i])) << i;
  }
  EXPECT_EQ(list->getButtonSprite(0, 3), nullptr);
  shoot("quest_page_quests.png");

  // A quest's button leads to its stages; a stage's starts its first opened battle.
  tapListButton(1);
  EXPECT_EQ(quest->mode(), SceneQuest::MODE_STAGE_LIST);
  EXPECT_EQ(quest->chosenQuest(), 2);
  engine::Sprite* stage = list->getButtonSprite(0, 1);
  ASSERT_NE(stage, nullptr);
  EXPECT_TRUE(has(stage, "ステージ3"));
  EXPECT_TRUE(has(stage, "消費スタミナ：7"));
  EXPECT_TRUE(has(stage, "バトル数：2"));
  EXPECT_EQ(list->getButtonSprite(0, 2), nullptr);
  shoot("quest_page_stages.png");

  tapListButton(0);
  EXPECT_EQ(quest->currentRow().battleId, 2);
  std::vector<DialogLayer*> dialogs = openDialogs(quest->rootLayer());
  ASSERT_EQ(dialogs.size(), 1u);
  for (const char* text : {"クエスト 2-2-1", "消費スタミナ 6", "ステージ2", "クリア報酬　　　　　ランダム獲得", "進む", "戻る"})
    EXPECT_TRUE(has(dialogs[0], text)) << text;
  EXPECT_FALSE(has(dialogs[0], "な　し"));
  shoot("quest_page_stage_window.png");
  answer("戻る");
  EXPECT_TRUE(openDialogs(quest->rootLayer()).empty());
  EXPECT_EQ(quest->apiManager().queue().size(), 0u);

  // The reset goes back to the quest list: one page per event banner, each with the same quests.
  GameStatus::getInstance().eventBannerNo = 2;
  quest->Reflesh();
  EXPECT_EQ(quest->mode(), SceneQuest::MODE_QUEST_LIST);
  EXPECT_EQ(quest->chosenQuest(), 0);
  ASSERT_EQ(list->pageCount(), 3);
  for (int p = 0; p < 3; ++p) EXPECT_TRUE(has(list->getButtonSprite(p, 2), "クエスト3")) << p;
  list->setPage(2);
  list->setCurrentPageVisivle();
  tapListButton(0);
  EXPECT_EQ(quest->chosenPage(), 2);
  EXPECT_EQ(quest->chosenQuest(), 1);
  EXPECT_EQ(list->pageCount(), 1);
}

TEST_F(QuestPage, ResumesTheStoredBattleOrClearsItForANewQuest) {
  GameStatus& game = GameStatus::getInstance();
  game.setContinue(4);
  SceneQuest* quest = open();
  EXPECT_EQ(quest->mode(), SceneQuest::MODE_CONTINUE);
  EXPECT_TRUE(quest->resumePanel()->isVisible());
  EXPECT_FALSE(quest->listContainer()->isVisible());
  EXPECT_EQ(quest->currentRow().battleId, 4);
  EXPECT_TRUE(has(quest->resumePanel(), "クエスト 2-3-1"));
  EXPECT_TRUE(quest->resumeButton()->isEnabled());
  shoot("quest_page_resume.png");

  // "いいえ" keeps it; "はい" on the new-quest question clears it at once.
  tap(quest->newQuestButton());
  answer("いいえ");
  EXPECT_EQ(game.getContinue(), 4);
  EXPECT_EQ(quest->mode(), SceneQuest::MODE_CONTINUE);
  tap(quest->newQuestButton());
  answer("はい");
  EXPECT_EQ(game.getContinue(), 0);
  EXPECT_EQ(quest->mode(), SceneQuest::MODE_QUEST_LIST);

  // Without a battle to resume the stage window says so and the button is off.
  quest->ModeChange(SceneQuest::MODE_CONTINUE);
  EXPECT_TRUE(has(quest->resumePanel(), "中断データはありません"));
  EXPECT_FALSE(quest->resumeButton()->isEnabled());
  EXPECT_EQ(quest->resumeButton()->colour(), (engine::Rgb{128, 128, 128}));
}

// The faces of the colours a battle may give stand below the line that titles them.
TEST_F(QuestPage, TheRandomRewardFacesLeaveTheirTitleClear) {
  const auto worldBox = [](engine::Node* n) {
    return n->worldTransform().boundingBox({0, 0, n->contentSize().w, n->contentSize().h});
  };
  SceneQuest* quest = open();
  for (int battle : {1, 2, 4, 7}) {
    SCOPED_TRACE(battle);
    GameStatus::getInstance().setContinue(battle);
    quest->ModeChange(SceneQuest::MODE_CONTINUE);
    engine::TextLabel* title = nullptr;
    for (engine::TextLabel* label : all<engine::TextLabel>(quest->resumePanel()))
      if (label->text().rfind("クリア報酬", 0) == 0) title = label;
    ASSERT_NE(title, nullptr);
    const float titleBottom = worldBox(title).y;
    int faces = 0;
    for (engine::Sprite* sprite : all<engine::Sprite>(quest->resumePanel())) {
      if (sprite->children().empty() || !dynamic_cast<engine::Sprite*>(sprite->children().front().get())) continue;
      if (sprite->parent() == quest->resumePanel()) continue;  // the window itself
      ++faces;
      EXPECT_LE(worldBox(sprite).maxY(), titleBottom);
    }
    EXPECT_GT(faces, 0);
  }
}

TEST_F(QuestPage, EveryRefreshLeavesOneStageWindowOnTheResumePanel) {
  GameStatus::getInstance().setContinue(4);
  SceneQuest* quest = open();
  auto windows = [&] {
    int count = 0;
    for (const auto& child : quest->resumePanel()->children())
      count += dynamic_cast<engine::Sprite*>(child.get()) != nullptr;
    return count;
  };
  EXPECT_EQ(windows(), 1);
  for (int i = 0; i < 5; ++i) quest->Reflesh();
  EXPECT_EQ(windows(), 1);
  GameStatus::getInstance().setContinue(0);
  quest->ModeChange(SceneQuest::MODE_CONTINUE);
  EXPECT_EQ(windows(), 1);
  EXPECT_FALSE(has(quest->resumePanel(), "クエスト 2-3-1"));
  EXPECT_TRUE(has(quest->resumePanel(), "中断データはありません"));
}

TEST_F(QuestPage, ExplainsTheQuestsOnceAtTheTutorialsQuestStep) {
  GameStatus& game = GameStatus::getInstance();
  game.playerStatus.tutorialProgress = TUTORIAL_QUEST_START;
  SceneQuest* quest = open();
  EXPECT_EQ(game.playerStatus.tutorialProgress, TUTORIAL_BATTLE_1);
  ASSERT_EQ(openDialogs(quest->rootLayer()).size(), 1u);
  EXPECT_TRUE(has(quest->rootLayer(), SceneQuest::kTutorialText));
  // The explanation keeps its own lines and stays between the window's top and its button.
  engine::TextLabel* explanation = nullptr;
  walk(quest->rootLayer(), [&](engine::Node* n) {
    auto* label = dynamic_cast<engine::TextLabel*>(n);
    if (label && label->text() == SceneQuest::kTutorialText) explanation = label;
  });
  ASSERT_NE(explanation, nullptr);
  DialogLayer* dialog = openDialogs(quest->rootLayer()).front();
  engine::Node* window = dialog->menu()->parent();
  const auto worldBox = [](engine::Node* n) { return n->worldTransform().boundingBox({0, 0, n->contentSize().w, n->contentSize().h}); };
  const engine::Rect2 text = worldBox(explanation), frame = worldBox(window);
  float buttonTop = 0;
  for (const auto& button : dialog->menu()->children()) buttonTop = std::max(buttonTop, worldBox(button.get()).maxY());
  EXPECT_EQ(explanation->lineCount(), 10);
  EXPECT_LE(text.maxY(), frame.maxY());
  EXPECT_GE(text.y, buttonTop);
  EXPECT_GE(text.x, frame.x);
  EXPECT_LE(text.maxX(), frame.maxX());
  shoot("quest_page_tutorial.png");
  answer("O K");
  quest->Reflesh();
  rig.seconds(0.3);
  EXPECT_TRUE(openDialogs(quest->rootLayer()).empty());
}

TEST_F(QuestPage, RefusesTheBattleWithoutSlotsOrStaminaAndSendsNothing) {
  GameStatus& game = GameStatus::getInstance();
  struct Case {
    const char* name;
    int owned;
    int stamina;
    const char* refusal;
  } cases[] = {{"slots", 51, 100, "ユニット数が上限を超えています。\nクエストは実行できません。"},
               {"stamina", 0, 5, "スタミナが足りません"}};
  for (const Case& c : cases) {
    game.playerCards.assign(c.owned, GameStatus::PlayerCardData{});
    game.playerStatus.stamina = c.stamina;
    game.playerStatus.staminaMax = 100;
    SceneQuest* quest = open();
    tapListButton(1);
    tapListButton(0);  // battle 2, cost 6
    answer("進む");
    EXPECT_TRUE(has(quest->rootLayer(), c.refusal)) << c.name;
    EXPECT_EQ(quest->apiManager().queue().size(), 0u) << c.name;
    EXPECT_EQ(quest->apiManager().getNetworkState(), NETWORK_IDLE) << c.name;
    EXPECT_EQ(game.playerStatus.stamina, c.stamina) << c.name;
  }
}

TEST_F(QuestPage, StartsTheBattleOnTheServerSpendsTheStaminaAndMovesIntoTheDuel) {
  registerPlayer();
  GameStatus& game = GameStatus::getInstance();
  game.playerStatus.stamina = 50;
  game.playerStatus.staminaMax = 50;
  SceneQuest* quest = open();

  // A refused start shows the failure and spends nothing.
  ControlInterface control(loopbackServer().core());
  ASSERT_EQ(control.fault("{\"target\":\"quest/startBattle\",\"kind\":\"400\",\"count\":1}"), "{\"ok\":true}");
  tapListButton(0);  // quest 1
  tapListButton(0);  // battle 1, cost 5
  answer("進む");
  ASSERT_TRUE(rig.h.advanceUntilReal([&] { return quest->apiManager().getNetworkState() == NETWORK_IDLE; }));
  rig.seconds(0.3);
  EXPECT_TRUE(has(quest->rootLayer(), SceneQuest::kFailureText));
  EXPECT_EQ(game.playerStatus.stamina, 50);
  EXPECT_EQ(duelsMade, 0);
  answer("Ｏ　Ｋ");

  // "はい" on the resume question starts exactly the stored battle.
  game.setContinue(1);
  quest->Reflesh();
  ASSERT_EQ(quest->mode(), SceneQuest::MODE_CONTINUE);
  tap(quest->resumeButton());
  EXPECT_TRUE(has(quest->resumePanel(), SceneQuest::kResumeQuestion));
  answer("はい");
  ASSERT_TRUE(rig.h.advanceUntilReal([&] { return duelsMade > 0; }));
  EXPECT_EQ(Api2::errorOf(API_START_BATTLE), API_ERROR_NONE);
  EXPECT_EQ(game.playerStatus.stamina, 45);
  EXPECT_EQ(game.currentBattle.battleId, 1);
  EXPECT_EQ(game.currentBattle.stamina, 5);
  EXPECT_EQ(duelsMade, 1);
  engine::Node* cover = nullptr;
  walk(quest->rootLayer(), [&](engine::Node* n) {
    if (n->name() == "cover") cover = n;
  });
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->opacity(), 255);
}

TEST_F(QuestPage, AStartWhoseAnswersAllTimedOutIsAskedForAgainAndChargedOnce) {
  registerPlayer();
  GameStatus& game = GameStatus::getInstance();
  game.playerStatus.stamina = 50;
  game.playerStatus.staminaMax = 50;
  ControlInterface control(loopbackServer().core());
  const auto serverStamina = [] {
    ServerCore& core = loopbackServer().core();
    std::lock_guard<std::mutex> lock(core.writer);
    Statement s = core.db.prepare("SELECT stamina FROM users");
    s.step();
    return s.integer(0);
  };
  const int before = serverStamina();
  SceneQuest* quest = open();
  // Every attempt is held past its time-out; each still runs on the server.
  engine::Http::shared().setTimeoutScale(0.1);
  ASSERT_EQ(control.fault("{\"target\":\"quest/startBattle\",\"kind\":\"delay\",\"seconds\":2,\"count\":" +
                          std::to_string(Api2::retryCount + 1) + "}"),
            "{\"ok\":true}");
  tapListButton(0);  // quest 1
  tapListButton(0);  // battle 1
  answer("進む");
  ASSERT_TRUE(rig.h.advanceUntilReal([&] { return has(quest->rootLayer(), SceneQuest::kFailureText); }));
  engine::Http::shared().setTimeoutScale(1);
  EXPECT_EQ(duelsMade, 0);
  EXPECT_EQ(game.playerStatus.stamina, 50);
  answer("Ｏ　Ｋ");
  ASSERT_TRUE(rig.h.advanceUntilReal([&] { return serverStamina() < before; }));
  const int spent = before - serverStamina();
  tapListButton(0);
  answer("進む");
  ASSERT_TRUE(rig.h.advanceUntilReal([&] { return duelsMade > 0; }));
  EXPECT_EQ(serverStamina(), before - spent) << "the start the server ran is not charged again";
}

TEST_F(QuestPage, InTheHubItsListTakesTapsAndTheBackKeyResetsIt) {
  rig.h.http().setFallback({400, "", 1});  // the hub's downloads fail; the battle table stays
  rig.h.run(SceneTop::createScene());
  SceneTop* hub = rig.running<SceneTop>();
  ASSERT_NE(hub, nullptr);
  rig.seconds(0.5);
  for (DialogLayer* dialog : openDialogs(hub)) dialog->CloseDialog();
  rig.seconds(0.5);
  fillBattles(GameStatus::getInstance().questData);
  auto* quest = dynamic_cast<SceneQuest*>(hub->page(PAGE_QUEST));
  ASSERT_NE(quest, nullptr);

  tap(hub->menuItem(SceneTop::MENU_QUEST));
  ASSERT_EQ(hub->currentPage(), PAGE_QUEST);
  ASSERT_TRUE(quest->rootLayer()->isVisible());
  ASSERT_EQ(quest->mode(), SceneQuest::MODE_QUEST_LIST);
  PageAndScrollLayer* list = quest->listContainer();
  tap(list->getButtonSprite(list->currentPage(), 2));
  EXPECT_EQ(quest->mode(), SceneQuest::MODE_STAGE_LIST);
  EXPECT_EQ(quest->chosenQuest(), 3);
  shoot("quest_page_in_hub.png");

  rig.h.pressKey(engine::kKeyBack);
  rig.seconds(0.3);
  EXPECT_EQ(quest->mode(), SceneQuest::MODE_QUEST_LIST);
}

TEST_F(QuestPage, EveryGeneratedStageNameStaysClearOfItsButtonsCounts) {
  const ContentTables content = ContentGenerator::generate();
  const ContentTable& stages = content.at("master_stages");
  QuestData& quests = GameStatus::getInstance().questData;
  const auto worldBox = [](engine::Node* n) {
    const engine::Vec2 low = n->toWorld({0, 0}), high = n->toWorld({n->contentSize().w, n->contentSize().h});
    return engine::Rect2(low.x, low.y, high.x - low.x, high.y - low.y);
  };
  SceneQuest* quest = open();
  for (const auto& [id, stage] : stages) {
    for (QesStatus& row : quests.rows) {
      if (row.questId != 2) continue;
      row.stageName = stage.at("name");
      row.stamina = 99;  // the widest counts the button may show
      row.battleNumber = 99;
    }
    quest->selectQuestNum(0, 2);
    engine::Sprite* button = quest->listContainer()->getButtonSprite(0, 0);
    ASSERT_NE(button, nullptr);
    float nameRight = 0, countsLeft = 1e9f;
    for (engine::TextLabel* label : all<engine::TextLabel>(button)) {
      const engine::Rect2 box = worldBox(label);
      if (label->text() == stage.at("name")) nameRight = box.x + box.w;
      else countsLeft = std::min(countsLeft, box.x);
    }
    EXPECT_GT(nameRight, 0) << stage.at("name");
    EXPECT_LT(nameRight, countsLeft) << stage.at("name");
  }
  shoot("quest_page_generated_stage.png");
}
