// The title scene: its five downloads against the local game server, the
// worker that fills the data tables, the tutorial-step reset, the failure
// message and the tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "LocalServer.h"
#include "SceneRig.h"
#include "api/Api.h"
#include "api/ApiCallType.h"
#include "engine/base/LogCapture.h"
#include "data/UnitData.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/net/ScriptedTransport.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextLabel.h"
#include "scenes/SceneTitle.h"
#include "scenes/SceneTop.h"
#include "scenes/SceneUserRegist.h"
#include "ui/FlexibleWindow.h"
#include "ui/SoundManager.h"

namespace {

// Every label text below a node, depth first.
void collectTexts(engine::Node* node, std::vector<std::string>& out) {
  // The cast gives null for a node that is not a label; such a node adds nothing itself but its
  // children are still searched. Visibility is not looked at, so the text of a hidden label is
  // collected too.
  if (auto* label = dynamic_cast<engine::TextLabel*>(node)) out.push_back(label->text());
  for (const auto& child : node->children()) collectTexts(child.get(), out);
}

// A null node gives an empty list, so a text check on it fails as an ordinary expectation instead
// of dereferencing null.
std::vector<std::string> textsIn(engine::Node* node) {
  std::vector<std::string> out;
  if (node) collectTexts(node, out);
  return out;
}

// Compares whole label texts: "QV-7" is not found in a label that reads "ID QV-7".
bool has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Each test gets its own rig. A test chooses what answers the requests, the local server or a
// scripted fallback, and fills the store before it calls open(), because the scene reads the store
// and queues its downloads while it is being opened.
class Title : public ::testing::Test {
 protected:
  SceneTitle* open() {
    rig.h.run(SceneTitle::createScene());
    return rig.running<SceneTitle>();
  }
  // Against the local game server over loopback.
  void useServer() { useLocalServer(); }
  // Frames until the title waits for its tap; real transfers run meanwhile.
  bool untilReady(SceneTitle* title) {
    return rig.h.advanceUntilReal([&] { return title->state() == SceneTitle::TITLE_WAITING_TAP; });
  }
  // The prompt is recognised by its behaviour: it is the first sprite directly on the design layer
  // with a running action. It is found while still hidden, which the checks made during data
  // setting need. Another animated sprite placed before it would be returned instead.
  engine::Sprite* tapText(SceneTitle* title) {
    for (const auto& child : title->designLayer()->children())
      if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get()); sprite && sprite->runningActionCount() > 0)
        return sprite;
    return nullptr;
  }

  SceneRig rig;
};

}  // namespace

TEST_F(Title, DownloadsFromTheServerFillsTheTablesAndThenTakesOneTap) {
  useServer();
  // Step 99 is the finished tutorial. With any other value the scene would reset the local user,
  // and the ID and deck stored below would be gone before they could be checked.
  rig.store().setString("TutorialProgress", "99");
  rig.store().setString("Title_UserID", "QV-000042");
  rig.store().setString("deck_0", "5,6,");
  GameStatus& game = GameStatus::getInstance();
  // GameStatus is one shared instance and may still hold rows from an earlier test. Emptying the
  // tables first lets the checks after the worker show that this run filled them.
  game.helpTable.clear();
  game.rankTable.clear();
  game.lotteryTable.clear();
  game.questData.rows.clear();

  SceneTitle* title = open();
  ASSERT_NE(title, nullptr);
  // The whole queue must stand by the time open() returns; its length is asserted before the loop
  // below indexes it.
  ASSERT_EQ(title->apiManager().queue().size(), 5u);
  const int expected[] = {API_GET_MASTER_VERSION, API_GET_HELP_MASTER, API_GET_NPC_UNITS, API_GET_CUTIN_IMAGES,
                          API_GET_FULL_SIZE_UNIT_IMAGES};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(title->apiManager().queue()[i].type, expected[i]) << i;
  EXPECT_EQ(rig.h.audio().music(), SoundManager::BGMFile(SoundManager::BGM_TITLE));
  EXPECT_TRUE(rig.h.audio().musicLoops());
  EXPECT_EQ(rig.h.audio().loadedEffects().count(SoundManager::SEFile(SoundManager::SE_DECIDE)), 1u);
  EXPECT_EQ(game.playerStatus.tutorialProgress, 99);
  EXPECT_TRUE(has(textsIn(title), "QV-000042"));
  EXPECT_FALSE(title->touchListener()->enabled());

  // The "データ設定中..." window stands while the worker runs.
  ASSERT_TRUE(rig.h.advanceUntilReal([&] { return title->state() == SceneTitle::TITLE_SETTING_DATA; }));
  EXPECT_TRUE(has(textsIn(title->designLayer()), SceneTitle::kSettingText));
  ASSERT_NE(tapText(title), nullptr);
  EXPECT_FALSE(tapText(title)->isVisible());
  // A tap during data setting has to be lost: the listener is still disabled, so the scene logs
  // nothing and the later tap is the first one it takes.
  rig.h.tap({320, 480});
  EXPECT_FALSE(rig.log.contains("SceneTitle: tap"));

  ASSERT_TRUE(untilReady(title));
  EXPECT_TRUE(title->touchListener()->enabled());
  EXPECT_TRUE(tapText(title)->isVisible());
  // The window leaves the node tree some frames after the state changes, so its text is looked for
  // only after ten more.
  rig.h.step(10);
  EXPECT_FALSE(has(textsIn(title->designLayer()), SceneTitle::kSettingText));
  EXPECT_EQ(Api2::readTable("getCurrentMasterVersion").size(), 1u);
  EXPECT_FALSE(game.helpTable.empty());
  EXPECT_FALSE(game.rankTable.empty());
  EXPECT_FALSE(game.lotteryTable.empty());
  EXPECT_FALSE(game.questData.rows.empty());
  EXPECT_EQ(UnitData::getInstance().unitTable.size(), Api2::readUnitMaster().size());
  // The stored deck and ID are read again after the worker has finished, since filling the tables
  // must leave a finished player's data alone.
  EXPECT_EQ(rig.store().getString("deck_0"), "5,6,");
  EXPECT_EQ(rig.store().getString("Title_UserID"), "QV-000042");

  // Drops the calls made while the title started, so that those counted below come from the taps.
  rig.h.audio().clearCalls();
  rig.h.tap({320, 480});
  // The second tap follows while the title still exists but is already leaving; it must add
  // neither a sound nor a second change of scene.
  rig.h.tap({320, 480});
  const auto& calls = rig.h.audio().calls();
  // The closing space ends the match at the full file name, whatever arguments the recorded call
  // has after it. In the count below, rfind with position 0 serves as a test for a prefix.
  const std::string decide = "playEffect " + SoundManager::SEFile(SoundManager::SE_DECIDE) + " ";
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(decide, 0) == 0; }),
            1);
  // The title music stops; the hub, built at the tap, starts its own.
  const auto stop = std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("stopMusic", 0) == 0; });
  const auto hubMusic = std::find(calls.begin(), calls.end(),
                                  "playMusic " + SoundManager::BGMFile(SoundManager::BGM_TOP) + " loop=1");
  // Comparing the iterators compares the order of the calls. A missing stopMusic gives end() and
  // fails here, but a missing hub track would also be end() and let this line pass, hence the
  // separate check that follows.
  EXPECT_LT(stop, hubMusic);
  EXPECT_NE(hubMusic, calls.end());
  // The title is still alive during the fade, so its pointer may be used here; the listener has
  // already been dropped by the first tap.
  EXPECT_EQ(title->touchListener(), nullptr);
  // One second through white into the hub.
  EXPECT_TRUE(rig.h.stage().fading());
  rig.seconds(SceneTitle::kFadeTime + 0.1);
  EXPECT_FALSE(rig.h.stage().fading());
  EXPECT_NE(rig.running<SceneTop>(), nullptr);
}

// Each row builds its own rig and store, so nothing carries over from one case to the next except
// the shared GameStatus. Only the stored text "99" keeps the user; a missing, empty, different or
// non-numeric step resets it.
TEST_F(Title, AnUnfinishedTutorialResetsTheLocalUser) {
  struct Case {
    const char* name;
    bool stored;
    const char* step;
    bool resets;
  } cases[] = {{"absent", false, "", true},
               {"empty", true, "", true},
               {"another step", true, "40", true},
               {"not a number", true, "abc", true},
               {"finished", true, "99", false}};
  for (const auto& c : cases) {
    SceneRig local;
    engine::Prefs& store = local.store();
    // The "absent" row leaves the key unwritten, which keeps it distinct from the "empty" row,
    // where the key exists with no text.
    if (c.stored) store.setString("TutorialProgress", c.step);
    store.setString("Title_UserID", "QV-7");
    for (int i = 0; i < 5; ++i) store.setString("deck_" + std::to_string(i), "3,");
    store.setInt("ContinueID", 4);
    // A control value: it must still be 999 after a reset, which shows that the reset clears
    // chosen keys and not the whole store.
    store.setInt("UDataDelete", 999);
    // 55 is neither of the expected results, so finding 0 or 99 afterwards proves that the scene
    // set the step itself. With "40" stored, for example, the step goes from 55 to 0, not to 40.
    GameStatus::getInstance().playerStatus.tutorialProgress = 55;

    local.h.run(SceneTitle::createScene());
    EXPECT_EQ(GameStatus::getInstance().playerStatus.tutorialProgress, c.resets ? 0 : 99) << c.name;
    EXPECT_EQ(store.getString("Title_UserID"), c.resets ? "未登録" : "QV-7") << c.name;
    EXPECT_EQ(store.getString("TutorialProgress"), c.resets ? "" : "99") << c.name;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(store.getString("deck_" + std::to_string(i)), c.resets ? "" : "3,") << c.name;
    EXPECT_EQ(store.getInt("ContinueID"), c.resets ? 0 : 4) << c.name;
    EXPECT_EQ(store.getInt("UDataDelete"), 999) << c.name;
    EXPECT_EQ(local.log.contains("--チュートリアル実行--"), c.resets) << c.name;
    SceneTitle* title = local.running<SceneTitle>();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(has(textsIn(title), c.resets ? "未登録" : "QV-7")) << c.name;
  }
}

TEST_F(Title, ANewPlayersTapOpensTheRegistrationThroughWhite) {
  useServer();
  // Nothing is stored beforehand, so this is the "absent" case of the reset test, and the tap
  // leads to registration instead of the hub.
  SceneTitle* title = open();
  ASSERT_TRUE(untilReady(title));
  rig.h.step(10);  // the data-setting window shrinks away
  rig.h.tap({320, 480});
  EXPECT_TRUE(rig.h.stage().fading());
  rig.seconds(SceneTitle::kFadeTime + 0.2);
  EXPECT_NE(rig.running<SceneUserRegist>(), nullptr);
}

TEST_F(Title, AFailedDownloadAsksForARestartAndNeverTakesATap) {
  // Set before open(), so that the very first download already meets the failure.
  rig.h.http().setFallback({400, "", 1});
  SceneTitle* title = open();
  rig.h.step(30);
  const auto texts = textsIn(title->designLayer());
  EXPECT_TRUE(has(texts, "通信に失敗しました。\nアプリを一度終了し、再起動してください。"));
  EXPECT_TRUE(has(texts, "Ｏ　Ｋ"));
  EXPECT_EQ(title->state(), SceneTitle::TITLE_DOWNLOADING);
  // One request and no more: after the first failure the four downloads still queued are not sent.
  EXPECT_EQ(rig.h.http().sent().size(), 1u);


  // The button only closes the message; the title stays where it is.
  DialogLayer* dialog = nullptr;
  // Runs through all children without stopping, so the dialog added last is the one kept.
  for (const auto& child : title->designLayer()->children())
    if (auto* d = dynamic_cast<DialogLayer*>(child.get())) dialog = d;
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->menu(), nullptr);
  ASSERT_FALSE(dialog->menu()->children().empty());
  engine::Node* ok = dialog->menu()->children().front().get();
  // The button's middle is worked out in its own coordinates and converted, because taps are given
  // in world coordinates.
  rig.h.tap(ok->toWorld({ok->contentSize().w / 2, ok->contentSize().h / 2}));
  rig.h.step(30);
  EXPECT_FALSE(has(textsIn(title->designLayer()), "Ｏ　Ｋ"));
  for (int i = 0; i < 3; ++i) rig.h.tap({320, 480});
  EXPECT_EQ(title->state(), SceneTitle::TITLE_DOWNLOADING);
  EXPECT_FALSE(title->touchListener()->enabled());
  EXPECT_FALSE(rig.log.contains("SceneTitle: tap"));
  // Still the single request from before: neither closing the message nor tapping the screen tries
  // the download again.
  EXPECT_EQ(rig.h.http().sent().size(), 1u);
}

TEST_F(Title, TheVersionIsCarriedButNotShown) {
  SceneTitle* title = open();
  for (const auto& child : title->designLayer()->children()) {
    auto* label = dynamic_cast<DecorateLabel*>(child.get());
    if (!label) continue;
    ASSERT_NE(label->label(), nullptr);
    EXPECT_EQ(label->label()->text(), "Ver : 0.0.12");
    EXPECT_FALSE(label->isVisible());
    // Only the first decorated label is judged. Returning here keeps the failure below for the
    // case where the loop finds none, so a missing label cannot pass unnoticed.
    return;
  }
  ADD_FAILURE() << "no version label";
}

TEST(TitleApiError, LogsTheNoConnectionTextButOnlyTheSizeOfAnAnswer) {
  engine::LogCapture capture;
  // This text is 18 characters long, which is the number expected in the log in place of its
  // contents. The null answer is logged as 0 bytes.
  engine::Variant answer(std::string("{\"token\":\"secret\"}"));
  engine::Variant noConnection(std::string(Api::NO_CONNECTION_TEXT));
  Api::logApiError(&answer);
  Api::logApiError(&noConnection);
  Api::logApiError(nullptr);
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"api_error : 18 bytes",
                                                       "api_error : unable to connect to the server",
                                                       "api_error : 0 bytes"}));
}
