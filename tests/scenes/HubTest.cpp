// The hub: its start-up downloads against the local game server, the page
// routing by the stored return page and the tutorial step, page switching
// with its lock, the touches and the back key handed to pages, the menu
// enabled by step, and the status bar's eased numbers and stamina recovery.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LocalServer.h"
#include "NodeTexts.h"
#include "SceneRig.h"
#include "api/ApiCallType.h"
#include "data/Utility.h"
#include "engine/Resources.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/fx/Emitter.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/nodes/MenuButton.h"
#include "engine/nodes/TextLabel.h"
#include "engine/net/ScriptedTransport.h"
#include "scenes/SceneTop.h"
#include "server/ControlInterface.h"
#include "server/FaultInjector.h"
#include "ui/SoundManager.h"

namespace {

// Counts what the hub asks of a page.
struct PageLog {
  // One log per page number. Pages write into it, so a test can still read the counts after the
  // page itself is out of reach.
  int made = 0;
  int refreshes = 0;
  int backKeys = 0;
  int updates = 0;
  bool displayed = false;
  // Stays -1 until setParent() runs, so a page that was built but not attached shows up in the z
  // order checks.
  int parentZ = -1;
  std::vector<std::string> touches;
};

// Stands in for a real hub page: it draws nothing, and its overrides other than ModeChange() leave
// a trace in the PageLog it was given.
class RecordingPage : public HubPage {
 public:
  explicit RecordingPage(PageLog& log) : log_(log) { ++log_.made; }
  void setParent(engine::Node*, int z) override { log_.parentZ = z; }
  void setDisplay(bool on) override { log_.displayed = on; }
  void update(float) override { ++log_.updates; }
  void onTouchBegan(const engine::Touch& t) override { note("began", t); }
  void onTouchMoved(const engine::Touch& t) override { note("moved", t); }
  void onTouchEnded(const engine::Touch& t) override { note("ended", t); }
  void onTouchCancelled(const engine::Touch& t) override { note("cancelled", t); }
  void ModeChange(int) override {}
  void Reflesh() override { ++log_.refreshes; }
  void BackKey() override { ++log_.backKeys; }

 private:
  // Joins event and finger id into one word, "moved" with id 1 giving "moved1", so that a whole
  // touch sequence compares as a list of strings.
  void note(const char* what, const engine::Touch& t) { log_.touches.push_back(what + std::to_string(t.id)); }
  // Not owned. The log lives in a std::map, whose entries keep their address while logs for other
  // pages are added.
  PageLog& log_;
};

// Fixture for the hub tests. It replaces the page maker with one that hands out recording pages,
// and keeps a separate set of logs for each hub that open() starts.
class Hub : public ::testing::Test {
 protected:
  Hub() {
    // The log is looked up when the page is made, so a page belongs to the newest set in logs.
    // That is why open() adds a set before it creates the scene.
    SceneTop::setPageMaker([this](int page, engine::Vec2) { return std::make_unique<RecordingPage>(pages()[page]); });
    // Gives pages() a set to return even in a test that uses a page without calling open().
    logs.emplace_back();
  }
  ~Hub() override {
    // The maker is static and its lambda holds this fixture's address, so it must not outlive the
    // fixture.
    SceneTop::setPageMaker(nullptr);
    // The loopback server is shared between tests. A planted fault that was not used up would
    // otherwise spoil an answer in a later one.
    loopbackServer().core().faults.clear();
  }

  // A registered player on the local server.
  void registerPlayer(const std::string& name = "ハブ") {
    // Resets the server and points the client at it before the call goes out. The ASSERTs below
    // leave just this helper when they fail; the calling test runs on.
    useLocalServer();
    Api2::start(API_REGISTER_USER, name, "");
    ASSERT_TRUE(rig.h.advanceUntilReal([] { return Api2::statusOf(API_REGISTER_USER) == API_STATUS_FINISHED; }));
    ASSERT_EQ(Api2::errorOf(API_REGISTER_USER), API_ERROR_NONE);
  }
  // Starts a hub at the given step and return page, without waiting for its downloads. Both values
  // are stored before the scene is created, because the hub routes by them. Returns null when the
  // running scene is not a SceneTop.
  SceneTop* open(int step, int returnPage = 0) {
    GameStatus::getInstance().playerStatus.tutorialProgress = static_cast<uint8_t>(step);
    GameStatus::getInstance().returnPage = static_cast<uint16_t>(returnPage);
    const bool replacing = rig.h.stage().runningScene() != nullptr;
    logs.emplace_back();  // the hub being replaced may still write to its own
    rig.h.run(SceneTop::createScene());
    if (replacing) rig.h.step();  // a replacement enters in the frame's scene change
    return rig.running<SceneTop>();
  }
  // Frames until the downloads are over and the routed page stands.
  bool untilSettled(SceneTop* hub) {
    // All four conditions are needed together. After a failed download, for instance,
    // currentPage() is PAGE_TOP although no page was opened, and it is the hidden base layer that
    // tells the two apart.
    return rig.h.advanceUntilReal(
        [&] { return hub->apiManager().getNetworkState() == NETWORK_IDLE && !hub->switchLocked() &&
                     hub->currentPage() != PAGE_NONE && hub->baseLayer()->isVisible(); });
  }
  // A hub whose downloads failed: GameStatus keeps what the test put there.
  SceneTop* openOffline(int step) {
    // Must be in place before open(), whose hub starts its downloads at once. Each of them then
    // gets status 400 and an empty body, so the player values set by the test are not overwritten.
    rig.h.http().setFallback({400, "", 1});
    SceneTop* hub = open(step);
    rig.seconds(0.5);
    closeDialogs(hub);
    return hub;
  }
  // Closes the dialogs on the effect layer, then runs half a second so that they are out of the
  // way before a test taps again or looks for new dialog texts.
  void closeDialogs(SceneTop* hub) {
    for (const auto& child : hub->effectLayer()->children())
      if (auto* dialog = dynamic_cast<DialogLayer*>(child.get())) dialog->CloseDialog();
    rig.seconds(0.5);
  }
  // Taps the middle of the button through the real input path. The button's enabled state and the
  // switch lock therefore apply, unlike in a direct call of SceneIDChanger().
  void tapMenu(SceneTop* hub, int item) {
    engine::Node* button = hub->menuItem(item);
    rig.h.tap(button->toWorld({button->contentSize().w / 2, button->contentSize().h / 2}));
  }

  // The next answer to a call of that server path is spoiled with the status.
  static void spoilNext(const std::string& path, int status) {
    Fault fault;
    fault.kind = Fault::Kind::Status;
    fault.status = status;
    // One spoiled answer and no more: the first download fails, and the same call made by the
    // retry gets the server's real answer.
    fault.remaining = 1;
    loopbackServer().core().faults.plant(path, fault);
  }
  // Waits until the failure dialog offers its retry, lets it open, then taps it.
  void retryAfterFailure(SceneTop* hub) {
    ASSERT_TRUE(rig.h.advanceUntilReal([&] { return buttonShowing(hub->effectLayer(), SceneTop::kRetryButton); }));
    rig.seconds(0.5);
    // Searched for again after the wait, so that the tap position comes from where the button
    // stands once the dialog has opened.
    engine::MenuButton* retry = buttonShowing(hub->effectLayer(), SceneTop::kRetryButton);
    rig.h.tap(retry->toWorld({retry->contentSize().w / 2, retry->contentSize().h / 2}));
  }
  // Searches depth first, testing a node before its children, and returns the first button that
  // contains the text. Returns null when there is none, which lets callers use it as a condition
  // to wait for.
  static engine::MenuButton* buttonShowing(engine::Node* node, const std::string& text) {
    if (auto* button = dynamic_cast<engine::MenuButton*>(node); button && has(textsIn(button), text)) return button;
    for (const auto& child : node->children())
      if (engine::MenuButton* found = buttonShowing(child.get(), text)) return found;
    return nullptr;
  }

  // The pages of the latest hub, by page number.
  std::map<int, PageLog>& pages() { return logs.back(); }

  SceneRig rig;
  // A deque, because adding a set at the back leaves the earlier ones where they are. The pages of
  // a hub being replaced still hold references into them.
  std::deque<std::map<int, PageLog>> logs;
};

}  // namespace

TEST_F(Hub, DownloadsThePlayersDataFillsTheGameStatusAndShowsTheTopPage) {
  registerPlayer("ハブ");
  SceneTop* hub = open(99);
  ASSERT_NE(hub, nullptr);
  EXPECT_TRUE(rig.log.contains("SceneTop:Init"));
  // The queue is filled as soon as the scene runs, and its order is checked as well as its
  // content. The notice call is the one with an argument, "1".
  const auto& queue = hub->apiManager().queue();
  ASSERT_EQ(queue.size(), 5u);
  const int codes[] = {API_GET_USER, API_GET_USER_UNITS, API_GET_BATTLE_CLEAR_FLAG, API_GET_BOOK, API_GET_NEW_NOTICE};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(queue[i].type, codes[i]) << i;
    EXPECT_EQ(queue[i].first, i == 4 ? "1" : "") << i;
    EXPECT_EQ(queue[i].second, "") << i;
  }
  EXPECT_EQ(rig.h.audio().music(), SoundManager::BGMFile(SoundManager::BGM_TOP));
  EXPECT_TRUE(rig.h.audio().musicLoops());
  // Every page is built, attached at its z order and hidden; nothing shows yet.
  const std::map<int, int> zs = {{PAGE_QUEST, 11}, {PAGE_DUEL, 12}, {PAGE_DECK, 13}, {PAGE_SHOP, 14}, {PAGE_OTHER, 15}};
  // PAGE_TOP is missing from the table because the hub shows it through its own topPageLayer() and
  // not through a made page. For a page that was never made, pages()[id] yields a blank log, and
  // the count of 1 fails.
  for (const auto& [id, z] : zs) {
    EXPECT_EQ(pages()[id].made, 1) << id;
    EXPECT_EQ(pages()[id].parentZ, z) << id;
    EXPECT_FALSE(pages()[id].displayed) << id;
  }
  EXPECT_FALSE(hub->baseLayer()->isVisible());

  ASSERT_TRUE(untilSettled(hub));
  GameStatus& game = GameStatus::getInstance();
  EXPECT_EQ(game.playerStatus.name, "ハブ");
  EXPECT_FALSE(game.userIdStr.empty());
  EXPECT_EQ(hub->currentPage(), PAGE_TOP);
  EXPECT_TRUE(hub->topPageLayer()->isVisible());
  EXPECT_TRUE(rig.log.contains("SceneTop:Refresh"));
  EXPECT_TRUE(has(textsIn(hub->topPageLayer()), "トップ"));

  // A second start reloads what the server holds now.
  ControlInterface control(loopbackServer().core());
  // Changes the player on the server behind the client's back. The new units and gold can reach
  // GameStatus only through the downloads of the next hub, so the old counts are noted before it
  // opens.
  ASSERT_EQ(control.grant("{\"id_str\":\"" + game.userIdStr + "\",\"units\":\"1,2,3\",\"gold\":500}"),
            "{\"ok\":true}");
  const size_t owned = game.playerCards.size();
  const int gold = game.playerStatus.gold;
  hub = open(99);
  ASSERT_TRUE(untilSettled(hub));
  EXPECT_EQ(game.playerCards.size(), owned + 3);
  EXPECT_EQ(game.playerStatus.gold, gold + 500);
  rig.h.step();
  const std::string summary = Utility::getPlayerUnitInfoString();
  EXPECT_NE(summary.find(engine::strf("all %d/", static_cast<int>(owned + 3))), std::string::npos);
}

TEST_F(Hub, RoutesByTheReturnPageAndTheTutorialStep) {
  registerPlayer();
  // At step 99 the return page decides and is then cleared: 7 opens PAGE_OTHER and leaves 0, while
  // 6, 8, 9 and 42 fall back to the top page. At step 10 the deck opens whatever is stored, and at
  // 40 and 70 the top page does; in these cases the stored value stays, as in {10, 2}, which still
  // holds 2 afterwards.
  struct Case {
    int step, returnPage, page, returnPageAfter;
    bool slides;
  } cases[] = {
      {99, 0, PAGE_TOP, 0, true},    {10, 0, PAGE_DECK, 0, false},  {10, 2, PAGE_DECK, 2, false},
      {99, 2, PAGE_QUEST, 0, true},  {99, 7, PAGE_OTHER, 0, true},  {99, 5, PAGE_SHOP, 0, true},
      {40, 2, PAGE_TOP, 2, true},    {70, 4, PAGE_TOP, 4, true},    {99, 6, PAGE_TOP, 0, true},
      {99, 8, PAGE_TOP, 0, true},    {99, 9, PAGE_TOP, 0, true},    {99, 42, PAGE_TOP, 0, true},
  };
  for (const Case& c : cases) {
    SceneTop* hub = open(c.step, c.returnPage);
    // Either sign means that routing has begun. Before that, currentPage() reads PAGE_TOP and the
    // lock is open, which would look like a finished switch to the top page.
    ASSERT_TRUE(rig.h.advanceUntilReal([&] { return hub->currentPage() == PAGE_NONE || hub->switchLocked(); }))
        << c.step << "/" << c.returnPage;
    // The start-up switch is instant at step 10 and slides otherwise.
    rig.h.step(2);
    EXPECT_EQ(hub->switchLocked(), c.slides) << c.step << "/" << c.returnPage;
    ASSERT_TRUE(untilSettled(hub));
    EXPECT_EQ(hub->currentPage(), c.page) << c.step << "/" << c.returnPage;
    EXPECT_EQ(GameStatus::getInstance().returnPage, c.returnPageAfter) << c.step << "/" << c.returnPage;
    EXPECT_EQ(hub->topPageLayer()->isVisible(), c.page == PAGE_TOP) << c.step;
    // A slide moves, shrinks and fades the base layer. Once settled it has to be back at rest, or
    // the page would stay displaced or dimmed.
    EXPECT_EQ(hub->baseLayer()->position().x, 0);
    EXPECT_EQ(hub->baseLayer()->scale(), 1.0f);
    EXPECT_EQ(hub->baseLayer()->opacity(), 255);
    // For the cases that end on PAGE_TOP, no recorded page may be displayed or refreshed. For the
    // others exactly the routed page is, with a single refresh.
    for (auto& [id, log] : pages()) {
      EXPECT_EQ(log.displayed, id == c.page) << id;
      EXPECT_EQ(log.refreshes, id == c.page ? 1 : 0) << id;
    }
  }
}

TEST_F(Hub, ASwitchSlidesUnderALockThatRefusesTapsAndNewTouches) {
  registerPlayer();
  SceneTop* hub = open(99, PAGE_QUEST);
  ASSERT_TRUE(untilSettled(hub));

  tapMenu(hub, SceneTop::MENU_DECK);
  EXPECT_TRUE(hub->switchLocked());
  // The page number changes partway through the switch, not at the tap. Code that reads
  // currentPage() under the lock can still see the page being left.
  EXPECT_EQ(hub->currentPage(), PAGE_QUEST);  // still fading out
  EXPECT_LT(hub->baseLayer()->scale(), 1.0f);
  EXPECT_LT(hub->baseLayer()->opacity(), 255);
  tapMenu(hub, SceneTop::MENU_SHOP);  // refused by the lock
  rig.h.touchBegin(0, {320, 480});    // refused: its end reaches no page either
  rig.h.step();
  rig.h.touchEnd(0, {320, 480});
  ASSERT_TRUE(rig.h.advanceUntil([&] { return !hub->switchLocked(); }, 60));
  EXPECT_EQ(hub->currentPage(), PAGE_DECK);
  EXPECT_TRUE(pages()[PAGE_DECK].displayed);
  EXPECT_FALSE(pages()[PAGE_QUEST].displayed);
  EXPECT_FALSE(pages()[PAGE_SHOP].displayed);
  EXPECT_EQ(pages()[PAGE_SHOP].refreshes, 0);
  // The touch began under the lock, so its end must not reach the page being left or the one that
  // arrives, even though that page takes touches later.
  EXPECT_TRUE(pages()[PAGE_QUEST].touches.empty());
  EXPECT_TRUE(pages()[PAGE_DECK].touches.empty());
  EXPECT_FALSE(hub->topPageLayer()->isVisible());
  // The shown page is updated once per frame, so three frames add exactly three.
  const int updates = pages()[PAGE_DECK].updates;
  rig.h.step(3);
  EXPECT_EQ(pages()[PAGE_DECK].updates, updates + 3);

  // The shown page's own button refreshes it in place.
  tapMenu(hub, SceneTop::MENU_DECK);
  EXPECT_FALSE(hub->switchLocked());
  // One refresh came from the switch to the deck and the second from this tap, which takes no lock
  // and starts no slide.
  EXPECT_EQ(pages()[PAGE_DECK].refreshes, 2);
}

TEST_F(Hub, PassesTouchesToTheQuestAndDeckPagesOnly) {
  registerPlayer();
  for (int target : {PAGE_QUEST, PAGE_DECK, PAGE_SHOP, PAGE_OTHER}) {
    SceneTop* hub = open(99, target);
    ASSERT_TRUE(untilSettled(hub));
    rig.h.touchBegin(0, {320, 480});
    rig.h.touchBegin(1, {200, 480});
    rig.h.step();
    rig.h.touchMove(1, {210, 480});
    rig.h.touchCancel(1, {210, 480});
    rig.h.touchMove(0, {330, 480});
    rig.h.touchEnd(0, {330, 480});
    rig.h.step();
    // Six events go in and five come out. The begin of finger 1 is not passed on while finger 0 is
    // down, but its move and cancel are, so a page must cope with the move of a finger whose begin
    // it never saw.
    const std::vector<std::string> expected = {"began0", "moved1", "cancelled1", "moved0", "ended0"};
    const bool takesTouches = target == PAGE_QUEST || target == PAGE_DECK;
    EXPECT_EQ(pages()[target].touches, takesTouches ? expected : std::vector<std::string>{}) << target;
  }
}

TEST_F(Hub, AtTheDeckStepsNoPageOpensWhileAUnitLiesOutsideDeckOne) {
  registerPlayer();
  SceneTop* hub = open(99);
  ASSERT_TRUE(untilSettled(hub));
  GameStatus& game = GameStatus::getInstance();
  game.playerStatus.tutorialProgress = 60;
  // The second unit starts outside deck 1, and that one unit is enough to block every page change
  // at step 60.
  game.playerCards = {{1, 1, 0, 0, 0, 0, 1}, {2, 2, 0, 0, 0, 0, 0}};
  // The menu follows the step in the next frame. Without this frame the tap would meet the buttons
  // as they stood for step 99.
  rig.h.step();
  tapMenu(hub, SceneTop::MENU_QUEST);
  EXPECT_FALSE(hub->switchLocked());
  EXPECT_EQ(hub->currentPage(), PAGE_TOP);
  EXPECT_TRUE(has(textsIn(hub->effectLayer()), "O K"));
  closeDialogs(hub);
  // Even the shown page's own refresh is refused.
  hub->SceneIDChanger(PAGE_TOP);
  EXPECT_TRUE(has(textsIn(hub->effectLayer()), "O K"));
  closeDialogs(hub);

  // With both units in deck 1 the same tap goes through. Nothing else has changed, so the deck
  // check is what refused it before.
  game.playerCards[1].deckId = 1;
  tapMenu(hub, SceneTop::MENU_QUEST);
  EXPECT_TRUE(hub->switchLocked());
  // The lock lasts longer than one kSlideTime, so waiting for that time alone is not enough before
  // the next tap.
  rig.seconds(SceneTop::kSlideTime);
  EXPECT_TRUE(hub->switchLocked());
  ASSERT_TRUE(rig.h.advanceUntil([&] { return !hub->switchLocked(); }, 30));
  EXPECT_EQ(hub->currentPage(), PAGE_QUEST);
  EXPECT_FALSE(has(textsIn(hub->effectLayer()), "O K"));
}

TEST_F(Hub, TheBackKeyActsOnlyAtTheEndOfTheTutorial) {
  registerPlayer();
  SceneTop* hub = open(99, PAGE_DECK);
  ASSERT_TRUE(untilSettled(hub));
  rig.h.pressKey(engine::kKeyBack);
  EXPECT_EQ(pages()[PAGE_DECK].backKeys, 1);
  EXPECT_FALSE(engine::Stage::instance().quitRequested());

  // At step 80 the key is swallowed: the page's count stays at 1 from the press at step 99.
  GameStatus::getInstance().playerStatus.tutorialProgress = 80;
  rig.h.pressKey(engine::kKeyBack);
  EXPECT_EQ(pages()[PAGE_DECK].backKeys, 1);

  GameStatus::getInstance().playerStatus.tutorialProgress = 99;
  rig.h.step();  // the menu follows the step in the next frame
  tapMenu(hub, SceneTop::MENU_TOP);
  ASSERT_TRUE(rig.h.advanceUntil([&] { return !hub->switchLocked(); }, 60));
  // The same rule on the top page, where the key would quit the application. At step 82 it does
  // nothing, and back at 99 it does.
  GameStatus::getInstance().playerStatus.tutorialProgress = 82;
  rig.h.pressKey(engine::kKeyBack);
  EXPECT_FALSE(engine::Stage::instance().quitRequested());
  GameStatus::getInstance().playerStatus.tutorialProgress = 99;
  EXPECT_EQ(hub->currentPage(), PAGE_TOP);
  rig.h.pressKey(engine::kKeyBack);
  EXPECT_TRUE(engine::Stage::instance().quitRequested());
}

TEST_F(Hub, TheDownloadsFailureOpensNoPage) {
  rig.h.http().setFallback({400, "", 1});
  GameStatus::getInstance().playerStatus.name = "前の名前";
  SceneTop* hub = open(99, PAGE_QUEST);
  rig.seconds(0.5);
  EXPECT_TRUE(has(textsIn(hub->effectLayer()), SceneTop::kFailureText));
  EXPECT_TRUE(has(textsIn(hub->effectLayer()), SceneTop::kRetryButton));
  EXPECT_FALSE(hub->baseLayer()->isVisible());
  // This is the starting value and not a routed page. The return page is also still stored,
  // because routing, which would clear it, has not taken place; a later successful download can
  // therefore still lead to the quest page.
  EXPECT_EQ(hub->currentPage(), PAGE_TOP);
  EXPECT_EQ(GameStatus::getInstance().returnPage, PAGE_QUEST);
  EXPECT_EQ(GameStatus::getInstance().playerStatus.name, "前の名前");
  for (auto& [id, log] : pages()) EXPECT_FALSE(log.displayed) << id;
}

TEST_F(Hub, AFailedDownloadOffersARetryThatRunsTheFiveCallsAgain) {
  registerPlayer("再挑戦");
  // A single failed call out of the five is enough to bring up the retry dialog.
  spoilNext("user/getOne", 400);
  SceneTop* hub = open(10);  // no menu button is enabled at this step
  ASSERT_TRUE(rig.h.advanceUntilReal([&] { return buttonShowing(hub->effectLayer(), SceneTop::kRetryButton); }));
  rig.seconds(0.5);  // the dialog opens
  rig.h.stage().setRenderer(std::make_unique<engine::OffscreenRenderer>(engine::Rgb{24, 28, 44}));
  EXPECT_TRUE(rig.h.screenshot(testres::galleryPath("hub_download_retry.png")));
  // With the whole menu disabled the retry button is the player's one way forward, which is why
  // the back key pressed next must not take the dialog away.
  for (int item = 0; item < SceneTop::MENU_COUNT; ++item) EXPECT_FALSE(hub->menuItem(item)->isEnabled()) << item;
  // The back key leaves the only way on in place.
  rig.h.pressKey(engine::kKeyBack);
  rig.seconds(0.5);
  ASSERT_NE(buttonShowing(hub->effectLayer(), SceneTop::kRetryButton), nullptr);

  retryAfterFailure(hub);
  std::vector<int> queued;
  for (const auto& call : hub->apiManager().queue()) queued.push_back(call.type);
  // Sorting takes the order out of the comparison, so the expected list has to stand in rising
  // order of the call codes.
  std::sort(queued.begin(), queued.end());
  EXPECT_EQ(queued, (std::vector<int>{API_GET_USER, API_GET_USER_UNITS, API_GET_BATTLE_CLEAR_FLAG, API_GET_BOOK,
                                      API_GET_NEW_NOTICE}));
  ASSERT_TRUE(untilSettled(hub));
  EXPECT_EQ(hub->currentPage(), PAGE_DECK);
  EXPECT_EQ(GameStatus::getInstance().playerStatus.name, "再挑戦");
}

TEST_F(Hub, AUserAnswerWithoutARecordKeepsThePlayerAndFailsTheDownload) {
  registerPlayer("記録");
  spoilNext("user/getOne", 401);  // stored like a success, but empty
  // A reference to the live status, so the checks after the retry see what the downloads wrote.
  PlayerStatus& player = GameStatus::getInstance().playerStatus;
  // Name and gold differ from what the server holds. Blanking them and loading them would both be
  // noticed, and the name check at the end proves that the retry loaded the real record.
  player.name = "前の記録";
  player.gold = 77;
  SceneTop* hub = open(99);
  ASSERT_TRUE(rig.h.advanceUntilReal([&] { return buttonShowing(hub->effectLayer(), SceneTop::kRetryButton); }));
  EXPECT_TRUE(has(textsIn(hub->effectLayer()), SceneTop::kFailureText));
  EXPECT_EQ(player.tutorialProgress, 99);
  EXPECT_EQ(player.name, "前の記録");
  EXPECT_EQ(player.gold, 77);
  EXPECT_FALSE(hub->baseLayer()->isVisible());

  retryAfterFailure(hub);
  ASSERT_TRUE(untilSettled(hub));
  EXPECT_EQ(player.name, "記録");
  EXPECT_EQ(hub->currentPage(), PAGE_TOP);
}

TEST_F(Hub, TheMenuButtonsFollowTheTutorialStep) {
  SceneTop* hub = openOffline(0);
  // A letter's position is the menu item's index, and anything but a dot means enabled; the
  // letters themselves are for the reader. At step 82, ".Q...." enables item 1 alone.
  const std::string all = "TQDdSO";  // top, quest, duel, deck, shop, other
  const std::pair<int, std::string> cases[] = {
      {0, "......"},  {10, "......"}, {11, "......"}, {20, ".Q...."}, {21, ".Q...."}, {40, "....S."},
      {41, "......"}, {50, "...d.."}, {55, "......"}, {60, ".Q...."}, {70, "...d.."}, {72, "......"},
      {80, "...d.."}, {81, "......"}, {82, ".Q...."}, {99, all},
  };
  for (const auto& [step, expected] : cases) {
    GameStatus::getInstance().playerStatus.tutorialProgress = static_cast<uint8_t>(step);
    rig.h.step();
    for (int item = 0; item < SceneTop::MENU_COUNT; ++item) {
      const bool on = expected[item] != '.';
      // Checks the static rule and the live button side by side, so that neither can drift from
      // the table unnoticed.
      EXPECT_EQ(SceneTop::menuEnabledAt(item, step), on) << step << " " << item;
      EXPECT_EQ(hub->menuItem(item)->isEnabled(), on) << step << " " << item;
      const engine::Rgb tint = hub->menuItem(item)->colour();
      EXPECT_EQ(tint.r, on ? 255 : 128) << step << " " << item;
    }
  }
  // The last step tried was 99, where the duel button is enabled. It is nevertheless hidden, so
  // being enabled does not mean being on screen.
  EXPECT_FALSE(hub->menuItem(SceneTop::MENU_DUEL)->isVisible());

  // At step 40 only the shop button reacts.
  GameStatus::getInstance().playerStatus.tutorialProgress = 40;
  rig.h.step();
  tapMenu(hub, SceneTop::MENU_QUEST);
  EXPECT_FALSE(hub->switchLocked());
  tapMenu(hub, SceneTop::MENU_SHOP);
  EXPECT_TRUE(hub->switchLocked());
  rig.seconds(0.5);
  EXPECT_EQ(hub->currentPage(), PAGE_SHOP);
}

TEST_F(Hub, EasesEachStepSoThatTheRootOfTheDistanceDropsByTheStep) {
  struct Case {
    float shown, target, step, expected;
  } cases[] = {
      {0, 100, 1, 19},         // sqrt 100 = 10 -> 9, 81 left
      {100, 0, 1, 81},         // downwards alike
      {99.5f, 100, 1, 100},    // within the step: the target
      {0, 1, 1, 1},            // exactly the step
      {0, 100, 2, 36},         // the coins' double step: 8 squared left
      {50, 50, 1, 50},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(SceneTop::getStatusNumMVC(c.shown, c.target, c.step), c.expected, 1e-3)
        << c.shown << "->" << c.target;
}

// Stamina returns at one point a minute, and the countdown shows the time to the cap: 180 - 90 =
// 90 points give 01：30, and with ten points back 80 give 01：20.
TEST_F(Hub, TheStatusBarCountsUpFromZeroAndShowsTheStaminaCountdown) {
  PlayerStatus& player = GameStatus::getInstance().playerStatus;
  player.name = "ステータス";
  player.gold = 5000;
  player.crystal = 40;
  player.rank = 3;
  player.stamina = 90;
  player.staminaMax = 180;
  player.ticket = 3;
  player.recoveryTime = engine::Clock::now();
  SceneTop* hub = openOffline(99);
  // Recovery is frozen: the clock has not moved a minute.
  EXPECT_EQ(player.stamina, 90);
  // The number has arrived by now. The root of 5000 is about 70.7 and falls by 2 a frame, which
  // takes 36 frames, while openOffline() runs a full second.
  EXPECT_FLOAT_EQ(hub->shown(SceneTop::SHOWN_COIN), 5000);
  EXPECT_FLOAT_EQ(hub->shown(SceneTop::SHOWN_STAMINA), 90);
  const auto texts = textsIn(hub);
  EXPECT_TRUE(has(texts, "ステータス"));
  EXPECT_TRUE(has(texts, "あと01：30"));
  EXPECT_TRUE(has(texts, "5000"));
  EXPECT_TRUE(has(texts, "90/180"));
  EXPECT_NEAR(hub->staminaBar()->region().w, SceneTop::kBarWidth / 2, 0.01);
  int shownTickets = 0;
  for (engine::Sprite* icon : hub->ticketIcons()) shownTickets += icon->isVisible();
  EXPECT_EQ(shownTickets, 3);

  // Coins ease with twice the step of the other numbers.
  player.gold = 5000 + 400;
  player.crystal = 40 + 400;
  rig.h.step();
  // One frame after a gain of 400 the root goes from 20 to 18 for coins, leaving 324 to go, and
  // from 20 to 19 for crystals, leaving 361.
  EXPECT_NEAR(hub->shown(SceneTop::SHOWN_COIN), 5400 - 18 * 18, 1e-2);
  EXPECT_NEAR(hub->shown(SceneTop::SHOWN_CRYSTAL), 440 - 19 * 19, 1e-2);

  // Ten minutes later ten points are back.
  engine::Clock::advance(600);
  rig.h.step();
  EXPECT_EQ(player.stamina, 100);
  EXPECT_TRUE(has(textsIn(hub), "あと01：20"));
}

TEST_F(Hub, WhileTheNumbersEaseTheBarsGrowAgainstTheRealCapAndSpan) {
  // Does not use openOffline(), because the second that it runs would finish the easing before the
  // first width could be read.
  rig.h.http().setFallback({400, "", 1});
  PlayerStatus& player = GameStatus::getInstance().playerStatus;
  player.rank = 1;
  player.exp = 30;
  player.rankExp = 60;
  player.stamina = 90;
  player.staminaMax = 180;
  player.recoveryTime = engine::Clock::now();
  SceneTop* hub = open(99);
  rig.h.step();
  // One step from 0 towards 90: 90 - (sqrt 90 - 1)^2, about 18 of 180.
  EXPECT_NEAR(hub->staminaBar()->region().w, 32.5f, 0.5f);
  float stamina = 0;
  float exp = 0;
  // Twenty frames are more than enough: the root of 90 is about 9.5 and that of 30 about 5.5, each
  // falling by 1 a frame. Both bars then stand at half, 90 of 180 and 30 of 60.
  for (int frame = 0; frame < 20; ++frame) {
    const float staminaWidth = hub->staminaBar()->region().w;
    const float expWidth = hub->expBar()->region().w;
    // The divisor is the real cap, not an eased one. Were both eased from zero, the bar could
    // start out full and would not grow with the number.
    EXPECT_NEAR(staminaWidth, SceneTop::kBarWidth * hub->shown(SceneTop::SHOWN_STAMINA) / 180, 0.01f) << frame;
    EXPECT_NEAR(expWidth, SceneTop::kBarWidth * hub->shown(SceneTop::SHOWN_EXP) / 60, 0.01f) << frame;
    EXPECT_GE(staminaWidth, stamina) << frame;
    EXPECT_GE(expWidth, exp) << frame;
    stamina = staminaWidth;
    exp = expWidth;
    rig.h.step();
  }
  EXPECT_NEAR(stamina, SceneTop::kBarWidth / 2, 0.01f);
  EXPECT_NEAR(exp, SceneTop::kBarWidth / 2, 0.01f);
}

TEST_F(Hub, StaminaAboveItsCapCountsDownNothing) {
  PlayerStatus& player = GameStatus::getInstance().playerStatus;
  // Above the cap the time left is held at zero and the bar at its full width, instead of a
  // negative countdown and 200/180 of the bar.
  player.stamina = 200;
  player.staminaMax = 180;
  SceneTop* hub = openOffline(99);
  EXPECT_TRUE(has(textsIn(hub), "あと00：00"));
  EXPECT_FLOAT_EQ(hub->staminaBar()->region().w, SceneTop::kBarWidth);
}

TEST_F(Hub, TheFirstFrameShowsTheTextsOfTheBuild) {
  rig.h.http().setFallback({400, "", 1});
  GameStatus::getInstance().playerStatus.name = "一番目";
  SceneTop* hub = open(99);
  // No scene was running before, so open() has not stepped a frame of its own and this is the
  // hub's first. The player's name appears from the second frame on.
  rig.h.step();
  const auto first = textsIn(hub);
  EXPECT_TRUE(has(first, "あと00：00"));
  EXPECT_FALSE(has(first, "一番目"));
  rig.h.step();
  EXPECT_TRUE(has(textsIn(hub), "一番目"));
}

TEST_F(Hub, ATapTestAllowsThirtyUnitsOfSlack) {
  engine::Sprite* sprite = engine::Sprite::create();
  sprite->setRegion({0, 0, 100, 50});
  sprite->setAnchor({0, 0});
  // The sprite has no parent to keep it alive, so the test holds it until the release() at the
  // end.
  sprite->retain();
  RecordingPage page(pages()[0]);
  auto touch = [](engine::Vec2 at, engine::Vec2 moved) {
    engine::Touch t;
    t.location = at;
    t.viewStart = {0, 0};
    t.viewLocation = moved;
    return t;
  };
  // The slack is measured from viewStart to viewLocation. A move of (30, 0) is exactly 30 and
  // passes, while (30, 1) is about 30.02 and fails. The hit test uses location, with the far edge
  // excluded: x = 99 is inside the 100 wide sprite and x = 100 is not.
  EXPECT_TRUE(SceneTop::touchSprite(sprite, touch({10, 10}, {30, 0})));
  EXPECT_FALSE(SceneTop::touchSprite(sprite, touch({10, 10}, {30, 1})));
  EXPECT_FALSE(SceneTop::touchSprite(sprite, touch({100, 10}, {0, 0})));
  EXPECT_TRUE(SceneTop::touchSprite(sprite, touch({99, 49}, {0, 0})));
  EXPECT_FALSE(SceneTop::touchSprite(sprite, touch({-1, 10}, {0, 0})));
  EXPECT_TRUE(page.touchSprite(sprite, touch({10, 10}, {0, 0})));
  // The page's version also refuses a hidden sprite. The hub's static one ignores visibility, so
  // its callers have to check that themselves.
  sprite->setVisible(false);
  EXPECT_FALSE(page.touchSprite(sprite, touch({10, 10}, {0, 0})));
  EXPECT_TRUE(SceneTop::touchSprite(sprite, touch({10, 10}, {0, 0})));
  sprite->release();
}

TEST_F(Hub, EveryTouchLeavesAShortMarkAndGoesOnToTheHub) {
  SceneTop* hub = openOffline(99);
  hub->SceneIDChanger(PAGE_QUEST);
  ASSERT_TRUE(rig.h.advanceUntil([&] { return !hub->switchLocked(); }, 60));
  // Collects the emitters afresh on each call, since a finished mark removes itself and a kept
  // pointer would dangle.
  auto marks = [&] {
    std::vector<engine::Emitter*> out;
    for (const auto& child : hub->effectLayer()->children())
      if (auto* emitter = dynamic_cast<engine::Emitter*>(child.get())) out.push_back(emitter);
    return out;
  };
  rig.h.touchBegin(0, {200, 300});
  rig.h.step();
  ASSERT_EQ(marks().size(), 1u);
  EXPECT_FLOAT_EQ(marks()[0]->duration(), 0.1f);
  EXPECT_TRUE(marks()[0]->removeWhenDone());
  // The touch arrives in world coordinates and the mark is a child of the effect layer, so the
  // position has to be converted.
  EXPECT_EQ(marks()[0]->position(), hub->effectLayer()->toLocal({200, 300}));
  rig.h.touchEnd(0, {200, 300});
  rig.h.step();
  // The mark's listener lets the touch on to the hub and the page.
  EXPECT_EQ(pages()[PAGE_QUEST].touches, (std::vector<std::string>{"began0", "ended0"}));
  rig.seconds(3);
  EXPECT_TRUE(marks().empty());
}
