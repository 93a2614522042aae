// Registration against the local game server, waiting in wall time: the name
// rules, the taken name, each starter colour and its leader, a failure at
// every call with nothing granted twice, the back key on every dialog, a
// restart in the middle, and the hand-over to the hub's deck page at step 10.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "LocalServer.h"
#include "NodeTexts.h"
#include "OpenDialogs.h"
#include "SceneRig.h"
#include "api/ApiCallType.h"
#include "data/GameStatus.h"
#include "engine/fx/Rig.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/platform/Files.h"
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

// Status 0 drops the answer after the call has run.
void plant(const std::string& target, int status = 400, int count = 1) {
  Fault fault;
  fault.kind = status == 0 ? Fault::Kind::Drop : Fault::Kind::Status;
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
    scene->nameField()->openInput();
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

// After any message over the name window, closed by its button or by the back key, the
// player types on at once, without tapping the box again.
TEST_F(Regist, AfterEachNameMessageTheBoxTakesTheTypingAgainAtOnce) {
  Api2::start(API_REGISTER_USER, "既存", "");
  ASSERT_TRUE(until([] { return Api2::statusOf(API_REGISTER_USER) == API_STATUS_FINISHED; }));
  struct Case {
    std::string name;
    const char* message;
    bool backKey;
    const char* fault = nullptr;  // the call that fails
  } cases[] = {
      {"", R::kEmptyName, false},
      {"", R::kEmptyName, true},
      {"あいうえおかきくけ", R::kLongName, false},
      {"あいうえおかきくけ", R::kLongName, true},
      {"既存", R::kNameTaken, false},
      {"失敗", R::kFailureText, true, "user/checkName"},
      {"失敗", R::kFailureText, false, "user/register"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.message) + (c.backKey ? " back key" : " button"));
    Api2::reset();
    Api2::init();
    R* scene = open();
    ASSERT_NE(scene, nullptr);
    if (c.fault) plant(c.fault);
    enter(scene, c.name);
    ASSERT_TRUE(until([&] { return dialogWith(scene->nameLayer(), c.message) != nullptr; }));
    EXPECT_FALSE(scene->nameField()->editing());
    if (c.backKey) {
      rig.h.pressKey(engine::kKeyBack);
      rig.h.step(12);
    } else {
      press(dialogWith(scene->nameLayer(), c.message));
    }
    ASSERT_EQ(dialogWith(scene->nameLayer(), c.message), nullptr);
    EXPECT_TRUE(scene->nameField()->editing());
    const std::string before = scene->nameField()->text();
    rig.h.typeText("ア");
    rig.h.step();
    EXPECT_EQ(scene->nameField()->text(), before + "ア");
    loopbackServer().core().faults.clear();
  }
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

// Each call fails, refused or with its answers lost: the failure is shown, the
// button that retries sends that call alone, and at the end the server holds
// one user with one starter set.
TEST_F(Regist, AFailureAtEachCallIsShownAndOnlyThatCallIsSentAgain) {
  struct Case {
    const char* path;
    int status;
    int count;
    int retried;
  } cases[] = {
      {"user/checkName", 400, 1, API_CHECK_NAME},      {"user/register", 400, 1, API_REGISTER_USER},
      {"user/register", 500, 6, API_REGISTER_USER},    {"user/getOne", 400, 1, API_GET_USER},
      {"lottery/doLottery", 400, 1, API_DO_LOTTERY},   {"unit/getUserUnits", 400, 1, API_GET_USER_UNITS},
      {"unit/setProtect", 400, 1, API_SET_PROTECT},
      // Every send's answer lost after the server ran the call.
      {"user/register", 0, 6, API_REGISTER_USER},      {"user/getOne", 0, 6, API_GET_USER},
      {"lottery/doLottery", 0, 6, API_DO_LOTTERY},     {"unit/getUserUnits", 0, 6, API_GET_USER_UNITS},
      {"unit/setProtect", 0, 6, API_SET_PROTECT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.status));
    useLocalServer();
    Api2::reset();
    Api2::init();
    GameStatus::getInstance().playerCards.clear();
    const bool nameStep = std::string(c.path).rfind("user/", 0) == 0;
    R* scene = nullptr;
    if (nameStep) {
      scene = open();
      ASSERT_NE(scene, nullptr);
      plant(c.path, c.status, c.count);
      enter(scene, "失敗");
      ASSERT_TRUE(until([&] { return dialogWith(scene->nameLayer(), R::kFailureText) != nullptr; }));
      // Its button only closes it: the back key may too.
      rig.h.pressKey(engine::kKeyBack);
      rig.h.step(12);
      EXPECT_EQ(dialogWith(scene->nameLayer(), R::kFailureText), nullptr);
      EXPECT_TRUE(scene->nameLayer()->isVisible());
      scene->pressNameButton();
    } else {
      scene = registeredAtColours("失敗");
      ASSERT_NE(scene, nullptr);
      plant(c.path, c.status, c.count);
      scene->checkNetWork(1);
      ASSERT_TRUE(until([&] { return dialogWith(scene->colourLayer(), R::kFailureText) != nullptr; }));
      // Its button carries the flow: the back key leaves it open.
      rig.h.pressKey(engine::kKeyBack);
      rig.h.step(12);
      DialogLayer* failure = dialogWith(scene->colourLayer(), R::kFailureText);
      ASSERT_NE(failure, nullptr);
      auto* button = dynamic_cast<engine::MenuButton*>(failure->menu()->children().front().get());
      button->activate();
    }
    rig.h.step();
    ASSERT_EQ(scene->apiManager().queue().size(), 1u);
    EXPECT_EQ(scene->apiManager().queue().front().type, c.retried);
    if (nameStep) {
      ASSERT_TRUE(atColourChoice(scene));
      closeColourText(scene);
      scene->checkNetWork(1);
    }
    ASSERT_TRUE(atCrystal(scene));
    EXPECT_EQ(scene->results(), starterUnits(1));
    EXPECT_EQ(serverCount("SELECT COUNT(*) FROM users"), 1);
    EXPECT_EQ(serverCount("SELECT COUNT(*) FROM user_units"), 2);
    EXPECT_EQ(serverCount("SELECT protect FROM user_units ORDER BY serial LIMIT 1"), 2);
    // A colour chosen is final: another page's tap draws nothing.
    scene->checkNetWork(2);
    EXPECT_TRUE(idle(scene));
    EXPECT_EQ(serverCount("SELECT COUNT(*) FROM user_units"), 2);
  }
}

// The dialogs whose button only closes them close on the back key too; the
// ones whose button carries the registration on stay.
TEST_F(Regist, TheBackKeyClosesOnlyTheDialogsThatCarryNothing) {
  R* scene = open();
  ASSERT_NE(scene, nullptr);
  struct Refusal {
    std::string name;
    const char* text;
  } refusals[] = {{"", R::kEmptyName}, {"あいうえおかきくけ", R::kLongName}};
  for (const Refusal& r : refusals) {
    enter(scene, r.name);
    rig.h.step(10);
    ASSERT_NE(dialogWith(scene->nameLayer(), r.text), nullptr) << r.text;
    rig.h.pressKey(engine::kKeyBack);
    rig.h.step(12);
    EXPECT_EQ(dialogWith(scene->nameLayer(), r.text), nullptr) << r.text;
  }
  enter(scene, "戻る");
  ASSERT_TRUE(atColourChoice(scene));
  ASSERT_TRUE(until([&] { return dialogWith(scene->colourLayer(), R::kColourText) != nullptr; }));
  rig.h.pressKey(engine::kKeyBack);
  rig.h.step(12);
  EXPECT_NE(dialogWith(scene->colourLayer(), R::kColourText), nullptr);
  closeColourText(scene);
  scene->checkNetWork(3);
  ASSERT_TRUE(atCrystal(scene));
  EXPECT_EQ(GameStatus::getInstance().starterChoice, 0) << "set by the page's tap, not by the call";
  ASSERT_TRUE(breakCrystal(scene));
  rig.h.tap({320, 480});
  rig.h.tap({320, 480});
  ASSERT_TRUE(until([&] { return dialogWith(scene->resultLayer(), R::kStarterText) != nullptr; }));
  rig.h.pressKey(engine::kKeyBack);
  rig.h.step(12);
  EXPECT_NE(dialogWith(scene->resultLayer(), R::kStarterText), nullptr);
  EXPECT_EQ(rig.running<R>(), scene);
  EXPECT_EQ(GameStatus::getInstance().playerStatus.tutorialProgress, TUTORIAL_REGIST);
}

// A restart before the end starts over with a new user; the first one keeps
// its name and drew nothing.
TEST_F(Regist, ARestartInTheMiddleRegistersAnewAndDrawsForTheNewUser) {
  R* first = registeredAtColours("途中");
  ASSERT_NE(first, nullptr);
  Api2::reset();
  Api2::init();
  GameStatus::getInstance().playerCards.clear();
  R* scene = open();
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene, first);
  EXPECT_EQ(scene->nameField()->text(), "");
  enter(scene, "途中");
  ASSERT_TRUE(until([&] { return dialogWith(scene->nameLayer(), R::kNameTaken) != nullptr; }));
  press(dialogWith(scene->nameLayer(), R::kNameTaken));
  enter(scene, "再開");
  ASSERT_TRUE(atColourChoice(scene));
  closeColourText(scene);
  scene->checkNetWork(2);
  ASSERT_TRUE(atCrystal(scene));
  EXPECT_EQ(serverCount("SELECT COUNT(*) FROM users"), 2);
  EXPECT_EQ(serverCount("SELECT COUNT(*) FROM user_units u JOIN users s ON s.id = u.user_id WHERE s.name = '再開'"),
            2);
  EXPECT_EQ(serverCount("SELECT COUNT(*) FROM user_units u JOIN users s ON s.id = u.user_id WHERE s.name = '途中'"),
            0);
}

// Pictures of the way in, for looking at: ${build}/regist-gallery.
TEST_F(Regist, GalleryOfTheWayIn) {
  rig.h.stage().setRenderer(std::make_unique<engine::OffscreenRenderer>(engine::Rgb{0, 0, 0}));
  const std::string dir = std::string(QV_BINARY_DIR) + "/regist-gallery";
  engine::Files::shared().createDir(dir);
  auto shoot = [&](const char* name) { EXPECT_TRUE(rig.h.screenshot(dir + "/" + name)) << name; };
  // The illustrations the title downloads.
  Api2::start(API_GET_FULL_SIZE_UNIT_IMAGES, "", "");
  ASSERT_TRUE(until([] { return Api2::statusOf(API_GET_FULL_SIZE_UNIT_IMAGES) == API_STATUS_FINISHED; }));
  R* scene = open();
  ASSERT_NE(scene, nullptr);
  rig.h.typeText("クイルマー");
  rig.seconds(0.5);
  shoot("regist_name.png");
  scene->pressNameButton();
  ASSERT_TRUE(atColourChoice(scene));
  rig.seconds(0.5);
  shoot("regist_colour_text.png");
  closeColourText(scene);
  rig.seconds(0.5);
  shoot("regist_colour.png");
  scene->checkNetWork(4);
  ASSERT_TRUE(atCrystal(scene));
  rig.seconds(0.5);
  shoot("regist_crystal.png");
  for (int crack = 1; crack <= 3; ++crack) {
    rig.h.tap({320, 480});
    ASSERT_TRUE(until([&] { return scene->crystal()->armature()->isPaused(); }, 5));
    rig.h.step(2);
    shoot(("regist_crystal_crack_" + std::to_string(crack) + ".png").c_str());
  }
  rig.h.tap({320, 480});
  ASSERT_TRUE(until([&] { return scene->crystal()->flashing(); }, 5));
  rig.seconds(0.5);
  shoot("regist_crystal_flash.png");
  ASSERT_TRUE(until([&] { return scene->reveal() != nullptr; }, 5));
  rig.seconds(0.8);
  shoot("regist_reveal_first.png");
  rig.seconds(LotteryReveal::revealTime(scene->results().size()));
  shoot("regist_reveal_done.png");
  rig.h.tap({320, 480});
  rig.seconds(0.5);
  shoot("regist_starter_text.png");
  press(dialogWith(scene->resultLayer(), R::kStarterText));
  rig.seconds(0.1);
  shoot("regist_fade.png");
  ASSERT_TRUE(until([&] { return rig.running<SceneTop>() != nullptr; }));
  SceneTop* hub = rig.running<SceneTop>();
  ASSERT_TRUE(until([hub] { return hub->apiManager().getNetworkState() == NETWORK_IDLE; }));
  rig.seconds(1.0);
  shoot("regist_hub_step10.png");
}
