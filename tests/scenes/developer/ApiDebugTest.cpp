// The developer test scene (built only with QV_DEVELOPER_SCENE): its column of
// buttons, its test data, each request button against the local server and
// with an empty answer, the erasing that asks first, the two restarts, and
// listeners that leave with the scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scenes/LocalServer.h"
#include "scenes/NodeTexts.h"
#include "scenes/OpenDialogs.h"
#include "scenes/SceneRig.h"
#include "api/Api.h"
#include "api/LocalTables.h"
#include "engine/Resources.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/input/Signals.h"
#include "engine/net/ScriptedTransport.h"
#include "engine/nodes/Menu.h"
#include "scenes/SceneLogo.h"
#include "scenes/SceneTop.h"
#include "scenes/StoreKeys.h"
#include "scenes/developer/ApiDebug.h"
#include "ui/PageAndScrollLayer.h"

namespace {

// Listed from the bottom of the column upwards, the order in which the scene holds its buttons;
// the layout test compares the two lists directly.
const std::vector<std::string> kTitles = {"getMaster",    "getCutin",   "getFullsize", "sendUserData", "getUserData",
                                          "getUserUnits", "Erase Data", "初回起動",    "通常起動"};
// The first six titles, those that send a request. The erase button and the two restarts have
// tests of their own.
const std::vector<std::string> kRequests = {"getMaster",   "getCutin",    "getFullsize",
                                            "sendUserData", "getUserData", "getUserUnits"};

engine::Vec2 centreOf(const engine::Node* node) {
  return node->toWorld({node->contentSize().w / 2, node->contentSize().h / 2});
}

// The transport, the Api state and the signals are shared by the whole process, so the fixture
// resets Api on both sides of a test and measures listeners against a count taken at the start.
class DeveloperScene : public ::testing::Test {
 protected:
  DeveloperScene() {
    Api::reset();
    // Taken after the rig is built and Api is reset, so listeners that exist without the scene are
    // part of the baseline.
    apiErrorListeners = engine::Signals::shared().listenerCount(Api::API_ERROR);
  }
  ~DeveloperScene() override {
    // Replaces whatever transport the test installed, so that neither the local server's nor a
    // scripted failure reaches the next test. This runs before the rig is destroyed.
    engine::Http::shared().setTransport(std::make_shared<engine::ScriptedTransport>());
    Api::reset();
  }

  ApiDebug* open() {
    rig.h.run(ApiDebug::createScene());
    rig.h.step();
    return rig.running<ApiDebug>();
  }
  // Calls the button's callback directly instead of tapping, so a button scrolled out of view can
  // be pressed too. An unknown title is reported as a failure.
  void press(ApiDebug* scene, const std::string& title) {
    for (const auto& item : scene->buttons()) {
      if (item.title == title) {
        item.callback();
        return;
      }
    }
    ADD_FAILURE() << "no button " << title;
  }
  void useServer() {
    useLocalServer();
    // The port is asked of the running server. Api gets two URLs, the API root under api/1.0/ and
    // the bare base.
    const std::string base = "http://127.0.0.1:" + std::to_string(loopbackServer().port()) + "/";
    Api::setServerUrls(base + "api/1.0/", base);
  }
  // Waits for real transfers until none is pending. With nothing sent it is true at once, so it
  // shows that requests have ended, not that they succeeded.
  bool allAnswered() {
    return rig.h.advanceUntilReal([] { return engine::Http::shared().pending() == 0; });
  }
  // Presses a button of the open dialog by its index.
  void pressDialog(engine::Node* on, int index) {
    DialogLayer* dialog = openDialog(on);
    ASSERT_NE(dialog, nullptr);
    // Gives the dialog time to settle before its button's position is taken for the tap; the wait
    // after the tap lets it close.
    rig.seconds(0.2);
    const auto& buttons = dialog->menu()->children();
    ASSERT_LT(static_cast<size_t>(index), buttons.size());
    rig.h.tap(centreOf(buttons[static_cast<size_t>(index)].get()));
    rig.seconds(0.3);
  }

  SceneRig rig;
  std::size_t apiErrorListeners = 0;
};

}  // namespace

TEST_F(DeveloperScene, AColumnOfNineButtonsFromTheBottomOfAPageThatMeetsTheTop) {
  ApiDebug* scene = open();
  ASSERT_NE(scene, nullptr);
  std::vector<std::string> titles;
  for (const auto& item : scene->buttons()) titles.push_back(item.title);
  EXPECT_EQ(titles, kTitles);
  PageAndScrollLayer* list = scene->list();
  ASSERT_NE(list, nullptr);
  engine::Node* page = list->page(0);
  // Nine buttons 128 apart give 9 * 128 = 1152. The first stands at y = 16 and the ninth at 16 + 8
  // * 128 = 1040, as checked below.
  EXPECT_EQ(page->contentSize().h, 1152);
  // A node's position is its lower edge here, so position plus height is the page's top, which
  // must meet the top of the list.
  EXPECT_EQ(page->position().y + page->contentSize().h, list->contentSize().h);
  EXPECT_EQ(list->getButtonSprite(0)->position(), (engine::Vec2{48, 16}));
  EXPECT_EQ(list->getButtonSprite(8)->position(), (engine::Vec2{48, 1040}));
  EXPECT_TRUE(has(textsIn(list->getButtonSprite(8)), "通常起動"));
}

TEST_F(DeveloperScene, BuildingItFillsTheTestData) {
  GameStatus& game = GameStatus::getInstance();
  // Cleared because GameStatus outlives the tests; what is found afterwards was put there by
  // building the scene.
  game.tradeUnitIds.clear();
  game.unitRecode.clear();
  open();
  EXPECT_EQ(game.leaderSerial, 2u);
  EXPECT_EQ(game.userIdStr, "ServerMode--");
  EXPECT_EQ(game.tradeUnitIds, (std::vector<uint32_t>{1, 22, 47, 71, 96}));
  // One unit for each of the three record states; 6, right next to the seen 5, shows that the
  // neighbours stay unseen.
  EXPECT_EQ(game.getUnitRecode(5), GameStatus::RECODE_SEEN);
  EXPECT_EQ(game.getUnitRecode(56), GameStatus::RECODE_DETAIL);
  EXPECT_EQ(game.getUnitRecode(6), GameStatus::RECODE_UNSEEN);
  EXPECT_EQ(game.duelRecordText.rfind("・総対戦回数\n", 0), 0u);
  const std::string last = "\n・１０連勝";
  // Compares the end of the text, as the line on the duel record compares the beginning, so the
  // long wording between need not be repeated here.
  EXPECT_EQ(game.winStreakRewardText.substr(game.winStreakRewardText.size() - last.size()), last);
  EXPECT_FALSE(game.playerCards.empty());
}

TEST_F(DeveloperScene, EveryRequestButtonIsAnsweredByTheLocalServer) {
  useServer();
  ApiDebug* scene = open();
  ASSERT_NE(scene, nullptr);
  // A new installation: nothing registered, every table answered empty or refused.
  for (const auto& title : kRequests) {
    // This button registers the user, so it is left out of the first round, in which the other
    // five have to cope with a server that knows no player.
    if (title == "sendUserData") continue;
    press(scene, title);
    ASSERT_TRUE(allAnswered()) << title;
  }
  press(scene, "sendUserData");
  ASSERT_TRUE(allAnswered());
  EXPECT_FALSE(Api::getToken().empty());
  // Pressed a second time on purpose: only after the registration can the answer carry the
  // player's name.
  press(scene, "getUserData");
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(Api::readUser()["0"]["name"], ApiDebug::kClientName);
  press(scene, "getMaster");
  ASSERT_TRUE(allAnswered());
  // Once the master data is in, the version the client records as its own equals the one the
  // server announced.
  EXPECT_EQ(Api::readCurrentMasterVersion(), Api::readMasterVersion());
  EXPECT_EQ(rig.running<ApiDebug>(), scene);
}

TEST_F(DeveloperScene, EveryRequestButtonTakesAnEmptyAnswer) {
  auto scripted = std::make_shared<engine::ScriptedTransport>();
  // A successful status with an empty body: the handlers run as for a good answer but find nothing
  // to read.
  scripted->setFallback({200, "", 1});
  engine::Http::shared().setTransport(scripted);
  ApiDebug* scene = open();
  ASSERT_NE(scene, nullptr);
  for (const auto& title : kRequests) {
    press(scene, title);
    // Scripted answers need no wall time, so a few frames are enough where the server test has to
    // wait for real transfers.
    rig.h.step(4);
    EXPECT_EQ(engine::Http::shared().pending(), 0u) << title;
    EXPECT_EQ(rig.running<ApiDebug>(), scene) << title;
  }
  EXPECT_TRUE(Api::readUser().empty());
}

// The question is answered twice, first with the second button, which must change nothing, then
// with the first, which erases. Every request gets status 500, so the erasing cannot depend on a
// good answer.
TEST_F(DeveloperScene, ErasingAsksFirstAndThenEmptiesTheUserEvenWhenItsRequestFails) {
  auto scripted = std::make_shared<engine::ScriptedTransport>();
  scripted->setFallback({500, "", 1});
  engine::Http::shared().setTransport(scripted);
  auto& prefs = engine::Prefs::shared();
  // Fills each of the places the erasing must empty: the local tables, the token, the user ID and
  // the tutorial step.
  const auto fill = [&] {
    LocalTables::setMaster("user", "stored");
    Api::setToken("secret");
    prefs.setString(kUserIdKey, "12345");
    prefs.setString(kTutorialKey, "99");
  };
  fill();
  ApiDebug* scene = open();
  press(scene, ApiDebug::kEraseButton);
  DialogLayer* question = openDialog(scene);
  ASSERT_NE(question, nullptr);
  EXPECT_TRUE(has(textsIn(question), ApiDebug::kEraseQuestion));
  pressDialog(scene, 1);
  EXPECT_EQ(prefs.getString(kUserIdKey), "12345");
  EXPECT_EQ(Api::getToken(), "secret");
  // Declining must not send anything either; the single request counted at the end therefore
  // belongs to the confirmed erasing.
  EXPECT_TRUE(scripted->sent().empty());

  press(scene, ApiDebug::kEraseButton);
  pressDialog(scene, 0);
  // Checked before the frames stepped below, which bring up the closing message.
  EXPECT_EQ(prefs.getString(LocalTables::DATA_KEY), "");
  EXPECT_EQ(Api::getToken(), "");
  EXPECT_EQ(prefs.getString(kUserIdKey), "");
  EXPECT_EQ(prefs.getString(kTutorialKey), "");
  rig.h.step(3);
  DialogLayer* done = openDialog(scene);
  ASSERT_NE(done, nullptr);
  EXPECT_TRUE(has(textsIn(done), ApiDebug::kErasedText));
  EXPECT_TRUE(has(textsIn(done), ApiDebug::kOk));
  ASSERT_EQ(scripted->sent().size(), 1u);
  EXPECT_NE(scripted->sent()[0]->url().find("user/getRank"), std::string::npos);
}

TEST_F(DeveloperScene, TheRestartsSetTheTutorialStepAndStartAtTheLogo) {
  for (int step : {0, 99}) {
    ApiDebug* scene = open();
    // 50 is neither 0 nor 99, so the value found after the press was set by the button.
    GameStatus::getInstance().playerStatus.tutorialProgress = 50;
    press(scene, step == 0 ? "初回起動" : "通常起動");
    EXPECT_EQ(GameStatus::getInstance().playerStatus.tutorialProgress, step);
    // The change of scene takes effect with the next frame, while the tutorial step is already set
    // when the callback returns.
    rig.h.step();
    EXPECT_NE(rig.running<SceneLogo>(), nullptr) << step;
  }
}

TEST_F(DeveloperScene, ItsListenersLeaveWithItAndTheClientsAreAddedOnce) {
  engine::Signals& signals = engine::Signals::shared();
  // The second entry is what would reveal a leak or a double registration: GET_MASTER must still
  // have one listener, not two, although the scene has been built twice.
  for (int entry = 0; entry < 2; ++entry) {
    open();
    EXPECT_EQ(signals.listenerCount(Api::API_ERROR), apiErrorListeners + 1);
    EXPECT_EQ(signals.listenerCount("get_image"), 1u);
    EXPECT_EQ(signals.listenerCount(Api::GET_MASTER), 1u);
    // An empty scene takes its place, so the developer scene is destroyed and its listeners have
    // to go with it.
    rig.h.run(engine::Scene::create());
    rig.h.step(2);
    EXPECT_EQ(signals.listenerCount(Api::API_ERROR), apiErrorListeners);
    EXPECT_EQ(signals.listenerCount("get_image"), 0u);
    EXPECT_EQ(signals.listenerCount("get_image_error"), 0u);
  }
  // The shared pointer to the layer must be cleared as well, or it would point to a destroyed
  // scene.
  EXPECT_EQ(Api::apiLayer, nullptr);
}

TEST_F(DeveloperScene, Gallery) {
  // Set before the scene opens, so that there is a drawn picture to save.
  rig.h.stage().setRenderer(std::make_unique<engine::OffscreenRenderer>(engine::Rgb{24, 28, 44}));
  ApiDebug* scene = open();
  EXPECT_TRUE(rig.h.screenshot(testres::galleryPath("developer_scene.png")));
  press(scene, ApiDebug::kEraseButton);
  rig.seconds(0.3);
  EXPECT_TRUE(rig.h.screenshot(testres::galleryPath("developer_scene_erase.png")));
}

TEST_F(DeveloperScene, TheHubsDebugHookOpensIt) {
  rig.h.run(engine::Scene::create());
  SceneTop* hub = SceneTop::create();
  ASSERT_NE(hub, nullptr);
  // The hub is hung into an empty scene by hand, so the hook is tried without the hub having been
  // opened as a scene of its own.
  rig.h.stage().runningScene()->add(hub);
  hub->DebugMode();
  rig.h.step(2);
  EXPECT_NE(rig.running<ApiDebug>(), nullptr);
}
