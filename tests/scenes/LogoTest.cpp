// The logo scene: its fades by frame, the title exactly 4 s after it starts,
// the first-start reset, and the application delegate around it.
#include <gtest/gtest.h>

#include "SceneRig.h"
#include "engine/base/Clock.h"
#include "engine/input/KeyCode.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextLabel.h"
#include "engine/platform/App.h"
#include "duel/DuelHubReturn.h"
#include "scenes/AppDelegate.h"
#include "scenes/SceneLogo.h"
#include "scenes/SceneTitle.h"

namespace {

// Finds the white layer by its shape, as the first direct child of the scene that has children
// itself. Returns null when there is none. A new child with children placed before it would be
// picked instead.
engine::Node* whiteLayerOf(SceneLogo* logo) {
  for (const auto& child : logo->children())
    if (!child->children().empty()) return child.get();
  return nullptr;
}

// Fills the keys that the reset touches with values unlike the reset ones, so that both a reset
// and its absence can be seen.
void fillUserKeys(engine::Prefs& store) {
  store.setString("Title_UserID", "U-1234");
  store.setString("TutorialProgress", "99");
  for (int i = 0; i < 5; ++i) store.setString("deck_" + std::to_string(i), "7,8,");
}

}  // namespace

TEST(SceneLogo, FadesTheLogoThenTheNoticeAndGivesWayToTheTitleAfterFourSeconds) {
  SceneRig rig;
  rig.h.run(SceneLogo::createScene());
  SceneLogo* logo = rig.running<SceneLogo>();
  ASSERT_NE(logo, nullptr);
  engine::Node* white = whiteLayerOf(logo);
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(white->displayedColour(), (engine::Rgb{255, 255, 255}));
  // The order counts: the picture is added first and the notice second, and the casts below rely
  // on it.
  ASSERT_EQ(white->children().size(), 2u);
  auto* picture = dynamic_cast<engine::Sprite*>(white->children()[0].get());
  auto* notice = dynamic_cast<engine::TextLabel*>(white->children()[1].get());
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->text(), SceneLogo::kNotice);
  EXPECT_EQ(notice->textColour(), (engine::Rgb{0, 0, 255}));
  EXPECT_TRUE(notice->hasShadow());
  const engine::Vec2 centre{white->contentSize().w / 2, white->contentSize().h / 2};
  EXPECT_EQ(picture->position(), centre);
  EXPECT_EQ(notice->position(), centre);
  // Shrunk to the screen's width: no line end is cut off.
  EXPECT_LE(notice->contentSize().w * notice->scaleX(), white->contentSize().w);
  EXPECT_GT(notice->scaleX(), 0.8f);

  // The first frame steps no time: after frame n + 1 the stage stands at n / 60 s.
  struct Sample {
    // Tick n is n / 60 s. The logo fades in until tick 30, holds until 90 and is gone at 120; the
    // notice follows until 150, holds until 210 and fades until 240. At tick 239 one thirtieth of
    // the fade is left, 255 / 30 = 8.5, hence 9.
    int tick;
    int logo, notice;  // expected opacities
  } samples[] = {{0, 0, 0},     {15, 128, 0},  {30, 255, 0},   {60, 255, 0},   {90, 255, 0},
                 {105, 128, 0}, {120, 0, 0},   {135, 0, 128},  {150, 0, 255},  {210, 0, 255},
                 {225, 0, 128}, {239, 0, 9}};
  int frames = 0;
  for (const auto& s : samples) {
    // Steps just the difference to the last sample: tick 0 needs one frame, and tick 15 needs 16
    // in all, so 15 more.
    rig.h.step(s.tick + 1 - frames);
    frames = s.tick + 1;
    EXPECT_NEAR(picture->opacity(), s.logo, 2) << "tick " << s.tick;
    EXPECT_NEAR(notice->opacity(), s.notice, 2) << "tick " << s.tick;
    EXPECT_EQ(rig.running<SceneTitle>(), nullptr) << "tick " << s.tick;
  }
  rig.h.step();
  EXPECT_NEAR(rig.h.stageTime(), 4.0, 1e-9);
  EXPECT_NE(rig.running<SceneTitle>(), nullptr);
  EXPECT_TRUE(rig.log.contains("--do UserDataInit!--"));
}

TEST(SceneLogo, TouchesAndTheBackKeyChangeNothing) {
  SceneRig rig;
  rig.h.run(SceneLogo::createScene());
  for (int i = 0; i < 3; ++i) {
    rig.h.tap({320, 480});
    rig.h.pressKey(engine::kKeyBack);
  }
  // Each round of tap and key press uses four frames, twelve in all. This brings the total to 240,
  // the last frame of the logo, and the 241st shows the title exactly as it does without input.
  rig.h.step(241 - 12 - 1);
  EXPECT_NE(rig.running<SceneLogo>(), nullptr);
  rig.h.step();
  EXPECT_NE(rig.running<SceneTitle>(), nullptr);
}

TEST(SceneLogo, TheFirstStartResetRunsOncePerInstallation) {
  struct Case {
    const char* name;
    bool stored;
    int deleted;
    bool resets;
  } cases[] = {{"first start", false, 0, true},
               {"zero", true, 0, true},
               {"another number", true, 998, true},
               {"done before", true, 999, false}};
  for (const auto& c : cases) {
    SceneRig rig;
    engine::Prefs& store = rig.store();
    fillUserKeys(store);
    store.setString("api_token", "token");
    store.setInt("ContinueID", 12);
    // Left out for the first start, to tell a missing key from a stored 0. Both lead to a reset,
    // as does any number other than 999.
    if (c.stored) store.setInt("UDataDelete", c.deleted);

    SceneLogo::UserDataInit();
    EXPECT_EQ(store.getInt("UDataDelete"), 999) << c.name;
    EXPECT_EQ(store.getString("Title_UserID"), c.resets ? "未登録" : "U-1234") << c.name;
    EXPECT_EQ(store.getString("TutorialProgress"), c.resets ? "" : "99") << c.name;
    for (int i = 0; i < 5; ++i) {
      // The reset empties the deck keys but does not remove them, so has() stays true in every
      // case.
      EXPECT_TRUE(store.has("deck_" + std::to_string(i))) << c.name;
      EXPECT_EQ(store.getString("deck_" + std::to_string(i)), c.resets ? "" : "7,8,") << c.name << " deck " << i;
    }
    // The token and ContinueID are not part of the reset and must survive it.
    EXPECT_EQ(store.getString("api_token"), "token") << c.name;
    EXPECT_EQ(store.getInt("ContinueID"), 12) << c.name;
    EXPECT_EQ(rig.log.contains("--init user data!--"), c.resets) << c.name;
    EXPECT_TRUE(rig.log.contains(c.stored ? "-->2:" + std::to_string(c.deleted) : "-->2:0")) << c.name;

    // A second start leaves the keys alone.
    fillUserKeys(store);
    // The first call stored 999, so this one finds the mark and keeps the refilled keys.
    SceneLogo::UserDataInit();
    EXPECT_EQ(store.getString("Title_UserID"), "U-1234") << c.name;
  }
}

TEST(AppDelegate, AsksForTheContextAndRecoversStaminaOnReturn) {
  SceneRig rig;
  AppDelegate delegate;
  const engine::ContextAttributes attributes = delegate.contextAttributes();
  EXPECT_EQ(attributes.red, 8);
  EXPECT_EQ(attributes.green, 8);
  EXPECT_EQ(attributes.blue, 8);
  EXPECT_EQ(attributes.alpha, 8);
  EXPECT_EQ(attributes.depth, 24);
  EXPECT_EQ(attributes.stencil, 8);

  rig.h.run(SceneLogo::createScene());
  // Connects the host's background and foreground events to the delegate, which pauses the stage
  // and, on return, recovers the stamina.
  rig.h.onBackground = [&] { delegate.onBackground(); };
  rig.h.onForeground = [&] { delegate.onForeground(); };
  PlayerStatus& player = GameStatus::getInstance().playerStatus;
  player.staminaMax = 180;
  player.stamina = 100;
  player.recoveryTime = engine::Clock::now();
  rig.h.background();
  rig.h.step();
  EXPECT_TRUE(rig.h.stage().paused());
  EXPECT_FALSE(rig.h.stage().drawing());
  // Ten minutes away.
  engine::Clock::advance(600);
  rig.h.foreground();
  rig.h.step();
  EXPECT_FALSE(rig.h.stage().paused());
  EXPECT_TRUE(rig.h.stage().drawing());
  // 600 seconds at one point a minute give 10 points on top of 100, well below the cap of 180.
  EXPECT_EQ(player.stamina, 110);
}

// The whole start: the host launches the delegate, which runs the logo, which
// resets the store and hands over to the title.
TEST(AppDelegate, LaunchesIntoTheLogoAndThenTheTitle) {
  SceneRig rig;
  engine::AppOptions options;
  options.headless = true;
  options.frame = {64, 96};
  options.http = "scripted";
  // The title takes over in frame 241, so 245 frames end the run shortly after the change.
  options.frames = 245;
  options.resourceDir = std::string(QV_BINARY_DIR) + "/resources/";
  engine::App::shared().configure(options);
  AppDelegate delegate;
  ASSERT_EQ(engine::App::shared().run(delegate), 0);
  EXPECT_EQ(rig.h.stage().view().frameInterval(), 1.0 / 60);
  // The design size does not depend on the window, which is only 64 by 96 here.
  EXPECT_EQ(ScreenSize::getInstance().designSize(), (engine::Size2{640, 960}));
  EXPECT_EQ(rig.store().getInt("UDataDelete"), 999);
  EXPECT_EQ(rig.store().getString("Title_UserID"), "未登録");
  EXPECT_TRUE(rig.log.contains("--チュートリアル実行--"));
  EXPECT_TRUE(DuelHubReturn::hasHubFactory());
}
