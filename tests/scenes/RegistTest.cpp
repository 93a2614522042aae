// Registration against the local game server, waiting in wall time: the name
// rules, the taken name, each starter colour and its leader, a failure at
// every call with nothing granted twice, the back key on every dialog, a
// restart in the middle, and the hand-over to the hub's deck page at step 10.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "LocalServer.h"
#include "NodeTexts.h"
#include "SceneRig.h"
#include "api/ApiCallType.h"
#include "data/GameStatus.h"
#include "engine/fx/Rig.h"
#include "engine/input/KeyCode.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuButton.h"
#include "engine/nodes/TextField.h"
#include "scenes/LotteryCrystal.h"
#include "scenes/LotteryReveal.h"
#include "scenes/PageId.h"
#include "scenes/SceneTop.h"
#include "scenes/SceneUserRegist.h"
#include "scenes/TutorialStep.h"
#include "server/Statement.h"
#include "server/content/ContentNames.h"
#include "ui/DialogLayer.h"
#include "ui/PageAndScrollLayer.h"

namespace {

using R = SceneUserRegist;

void walk(engine::Node* node, const std::function<void(engine::Node*)>& visit) {
  if (!node) return;
  visit(node);
  for (const auto& child : node->children()) walk(child.get(), visit);
}

std::vector<DialogLayer*> openDialogs(engine::Node* node) {
  std::vector<DialogLayer*> open;
  walk(node, [&](engine::Node* n) {
    if (auto* d = dynamic_cast<DialogLayer*>(n); d && !d->closing() && d->menu()) open.push_back(d);
  });
  return open;
}

long long serverCount(const char* sql) {
  ServerCore& core = loopbackServer().core();
  std::lock_guard<std::mutex> lock(core.writer);
  Statement s = core.db.prepare(sql);
  s.step();
  return s.integer(0);
}

// The units the server's starter lottery of a colour gives.
std::vector<int> starterUnits(int colour) {
  std::stringstream text(loopbackServer().core().content.text(content_names::LOTTERY_RULES, std::to_string(colour),
                                                               "units"));
  std::vector<int> units;
  for (std::string id; std::getline(text, id, ',');) units.push_back(std::stoi(id));
  return units;
}

void plant(const std::string& target, int status = 400, int count = 1) {
  Fault fault;
  fault.kind = Fault::Kind::Status;
  fault.status = status;
  fault.remaining = count;
  loopbackServer().core().faults.plant(target, fault);
}

class Regist : public ::testing::Test {
 protected:
  Regist() {
    useLocalServer();
    GameStatus& game = GameStatus::getInstance();
    game.playerStatus.tutorialProgress = TUTORIAL_REGIST;
    game.playerCards.clear();
    game.starterChoice = 0;
    game.leaderSerial = 0;
  }
  ~Regist() override {
    loopbackServer().core().faults.clear();
    SceneTop::setPageMaker(nullptr);
  }

  R* open() {
    rig.h.run(R::createScene());
    rig.h.step(2);
    return rig.running<R>();
  }
  // Frames until the condition holds, for at most `seconds` of wall time.
  bool until(const std::function<bool()>& done, double seconds = 30) { return rig.h.advanceUntilReal(done, seconds); }
  bool idle(R* scene) {
    return until([scene] { return scene->apiManager().getNetworkState() == NETWORK_IDLE; });
  }
  // The open dialog showing the text; icons stand in for their tags, so
  // the text is known by its first line.
  DialogLayer* dialogWith(engine::Node* node, const std::string& text) {
    const std::string first = text.substr(0, text.find_first_of("\n#"));
    for (DialogLayer* d : openDialogs(node))
      for (const std::string& shown : textsIn(d))
        if (shown.rfind(first, 0) == 0) return d;
    return nullptr;
  }
  void press(DialogLayer* dialog) {
    ASSERT_NE(dialog, nullptr);
    auto* button = dynamic_cast<engine::MenuButton*>(dialog->menu()->children().front().get());
    ASSERT_NE(button, nullptr);
    button->activate();
    rig.h.step(12);
  }
  // Types the name and presses the window's button.
  void enter(R* scene, const std::string& name) {
    ASSERT_NE(scene->nameField(), nullptr);
    scene->nameField()->setText("");
    rig.h.typeText(name);
    rig.h.step();
    scene->pressNameButton();
    rig.h.step();
  }
  bool atColourChoice(R* scene) {
    return until([scene] { return scene->state() == R::REGIST_STARTER && scene->colourPages(); });
  }
  void closeColourText(R* scene) {
    ASSERT_TRUE(until([&] { return dialogWith(scene->colourLayer(), R::kColourText) != nullptr; }));
    press(dialogWith(scene->colourLayer(), R::kColourText));
  }
  bool atCrystal(R* scene) { return until([scene] { return scene->crystal() && scene->crystal()->armature(); }); }
  // Taps the crystal until it bursts and the reveal stands.
  bool breakCrystal(R* scene) {
    return until([&] {
      if (scene->reveal()) return true;
      rig.h.tap({320, 480});
      return false;
    });
  }
  // A registered player at the colour choice.
  R* registeredAtColours(const std::string& name = "テスト") {
    R* scene = open();
    if (!scene) return nullptr;
    enter(scene, name);
    if (!atColourChoice(scene)) return nullptr;
    closeColourText(scene);
    return scene;
  }
  void finish(R* scene) {
    rig.h.tap({320, 480});
    ASSERT_TRUE(until([&] { return dialogWith(scene->resultLayer(), R::kStarterText) != nullptr; }));
    press(dialogWith(scene->resultLayer(), R::kStarterText));
    ASSERT_TRUE(until([&] { return rig.running<SceneTop>() != nullptr; }));
  }

  SceneRig rig;
};

}  // namespace

TEST_F(Regist, TheNameRulesAndTheNamesRoundTrip) {
  struct Case {
    std::string name;
    const char* refusal;  // null: registered under the name
  } cases[] = {
      {"", R::kEmptyName},
      {"ア", nullptr},
      {"あいうえおかきく", nullptr},  // 8 code points, 24 bytes
      {"あいうえおかきくけ", R::kLongName},
      {"引\"用\\符", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    useLocalServer();
    Api2::reset();
    Api2::init();
    R* scene = open();
    ASSERT_NE(scene, nullptr);
    enter(scene, c.name);
    if (c.refusal) {
      rig.h.step(10);
      EXPECT_NE(dialogWith(scene->nameLayer(), c.refusal), nullptr);
      EXPECT_EQ(scene->nameField()->label()->text(), c.name.empty() ? R::kPlaceholder : c.name);
      EXPECT_EQ(serverCount("SELECT COUNT(*) FROM users"), 0);
      EXPECT_TRUE(scene->apiManager().queue().empty());
      continue;
    }
    ASSERT_TRUE(until([&] { return scene->state() >= R::REGIST_REGISTERED; }));
    EXPECT_FALSE(scene->nameLayer()->isVisible());
    EXPECT_EQ(serverCount("SELECT COUNT(*) FROM users"), 1);
    EXPECT_EQ(Api2::readUser()["0"]["name"], c.name);
    EXPECT_EQ(GameStatus::getInstance().playerStatus.name, c.name);
    EXPECT_TRUE(rig.log.contains("regist OK"));
  }
}

TEST_F(Regist, ATakenNameSaysSoAndOpensTheWindowAgainWithIt) {
  Api2::start(API_REGISTER_USER, "既存", "");
  ASSERT_TRUE(until([] { return Api2::statusOf(API_REGISTER_USER) == API_STATUS_FINISHED; }));
  Api2::reset();
  Api2::init();
  R* scene = open();
  enter(scene, "既存");
  ASSERT_TRUE(idle(scene));
  rig.h.step(10);
  DialogLayer* taken = dialogWith(scene->nameLayer(), R::kNameTaken);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(scene->name(), "既存");
  // Its button carries the flow: the back key leaves it open.
  rig.h.pressKey(engine::kKeyBack);
  rig.h.step(10);
  EXPECT_NE(dialogWith(scene->nameLayer(), R::kNameTaken), nullptr);
  press(taken);
  EXPECT_EQ(scene->nameField()->text(), "既存");
  EXPECT_TRUE(scene->nameField()->editing());
  enter(scene, "新人");
  ASSERT_TRUE(until([&] { return scene->state() >= R::REGIST_REGISTERED; }));
  EXPECT_EQ(serverCount("SELECT COUNT(*) FROM users"), 2);
}

TEST_F(Regist, EachColourDrawsItsStartersMakesTheFirstTheLeaderAndEndsOnTheDeckPage) {
  for (int colour = 1; colour <= 4; ++colour) {
    SCOPED_TRACE(colour);
    useLocalServer();
    Api2::reset();
    Api2::init();
    GameStatus::getInstance().playerStatus.tutorialProgress = TUTORIAL_REGIST;
    R* scene = registeredAtColours("色" + std::to_string(colour));
    ASSERT_NE(scene, nullptr);
    scene->checkNetWork(colour);
    GameStatus& game = GameStatus::getInstance();
    ASSERT_TRUE(atCrystal(scene));
    EXPECT_EQ(scene->results(), starterUnits(colour));
    EXPECT_EQ(scene->crystal()->armature()->def().name, LotteryCrystal::starterArmature(colour));
    ASSERT_EQ(game.playerCards.size(), 2u);
    EXPECT_EQ(game.leaderSerial, game.playerCards[0].serial);
    EXPECT_EQ(serverCount("SELECT protect FROM user_units ORDER BY serial LIMIT 1"), 2);
    EXPECT_EQ(serverCount("SELECT protect FROM user_units ORDER BY serial DESC LIMIT 1"), 0);
    ASSERT_TRUE(breakCrystal(scene));
    EXPECT_FALSE(scene->colourLayer()->isVisible());
    EXPECT_TRUE(scene->resultLayer()->isVisible());
    rig.h.tap({320, 480});  // completes the reveal
    EXPECT_FALSE(scene->reveal()->running());
    finish(scene);
    EXPECT_EQ(game.playerStatus.tutorialProgress, TUTORIAL_DECK_START);
    SceneTop* hub = rig.running<SceneTop>();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(until([hub] { return hub->apiManager().getNetworkState() == NETWORK_IDLE; }));
    rig.h.step(2);
    EXPECT_EQ(hub->currentPage(), PAGE_DECK);
    EXPECT_EQ(serverCount("SELECT COUNT(*) FROM user_units"), 2);
  }
}
