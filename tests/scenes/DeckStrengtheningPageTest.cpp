// Strengthening and selling on the deck page of a hub whose player lives on
// the local game server: a sale of several units, a synthesis with its
// production and result, an evolution, a skill opening, the refusals, and
// the tutorial lessons that walk a new player through them.
#include <algorithm>

#include "DeckPageFixture.h"
#include "HubOnServer.h"
#include "LocalServer.h"
#include "NodeTexts.h"
#include "api/ApiCallType.h"
#include "api/UnitImages.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuButton.h"
#include "scenes/DeckStrengthening.h"
#include "scenes/SceneTop.h"
#include "server/ControlInterface.h"
#include "ui/SoundManager.h"

namespace {

using Kind = DeckStrengthening::Kind;

// Taps and flicks take world coordinates, so the local middle of the node is converted. A node of
// 100 by 40 gives its local point (50, 20).
engine::Vec2 centreOf(const engine::Node* node) {
  return node->toWorld({node->contentSize().w / 2, node->contentSize().h / 2});
}

// A decorated text as its label shows it.
std::string shown(const std::string& text) {
  // The text goes through a real label and is read back, so markup is compared as the label
  // renders it and not as written. front() needs at least one text in the label, so a text that
  // renders to nothing must not be passed.
  engine::RcPtr<DecorateLabel> label(DecorateLabel::create());
  label->setText(text);
  return textsIn(label.get()).front();
}

// The open dialogs under a node, depth first.
void openDialogs(engine::Node* node, std::vector<DialogLayer*>& out) {
  for (const auto& child : node->children()) {
    // A dialog is pushed before its own children are searched, and siblings keep their child
    // order, so the last entry is the one newestDialog() takes. A closing dialog is left out, but
    // its children are still searched.
    if (auto* dialog = dynamic_cast<DialogLayer*>(child.get()); dialog && !dialog->closing()) out.push_back(dialog);
    openDialogs(child.get(), out);
  }
}

// The player exists twice here: on the local server, read through the control interface, and in
// GameStatus, which the page uses. Tests compare both sides. A grant changes the server alone, so
// a test starts the hub again before it expects the page to know of it.
class Strengthening : public DeckPageTest {
 protected:
  void SetUp() override {
    useLocalServer();
    Api2::start(API_REGISTER_USER, "強化", "");
    // The registration has to be finished before the hub starts, because the control calls below
    // identify the player by the user id held in GameStatus.
    ASSERT_TRUE(rig.h.advanceUntilReal([] { return Api2::statusOf(API_REGISTER_USER) == API_STATUS_FINISHED; }));
    ASSERT_EQ(Api2::errorOf(API_REGISTER_USER), API_ERROR_NONE);
    ASSERT_NO_FATAL_FAILURE(startHub(TUTORIAL_END));
  }
  // Units are a comma-separated list of unit ids, repeated for several copies; an empty list
  // grants none. A negative amount of gold takes coins away, which one test uses to empty the
  // server's purse behind the page's back.
  void grant(const std::string& units, int gold = 0) {
    ControlInterface control(loopbackServer().core());
    ASSERT_EQ(control.grant("{\"id_str\":\"" + GameStatus::getInstance().userIdStr + "\",\"units\":\"" + units +
                            "\",\"gold\":" + std::to_string(gold) + "}"),
              "{\"ok\":true}");
  }
  // The server's view of the player: its coins and how many units it owns.
  long long serverGold() { return serverValue("\"gold\":"); }
  size_t serverUnits() {
    const std::string state = control().state(GameStatus::getInstance().userIdStr);
    size_t n = 0;
    // Counts the serial keys in the state text, which serves as the number of owned units. The
    // search resumes one character after the last hit so that the same key is not found again.
    for (size_t at = state.find("\"serial\":"); at != std::string::npos; at = state.find("\"serial\":", at + 1)) ++n;
    return n;
  }
  size_t requests() { return static_cast<size_t>(serverValue("\"request_log\":")); }
  long long serverValue(const std::string& key) {
    // Reads the number that directly follows the first occurrence of the key. A key that does not
    // occur gives 0, the same as a real zero, so a misspelt key does not fail by itself.
    const std::string state = control().state(GameStatus::getInstance().userIdStr);
    const size_t at = state.find(key);
    return at == std::string::npos ? 0 : std::stoll(state.substr(at + key.size()));
  }
  ControlInterface control() { return ControlInterface(loopbackServer().core()); }

  void startHub(int step) {
    // Both pointers are replaced on each start, so nothing taken from the earlier hub or deck page
    // should be used afterwards. The fatal assertions leave this function only, which is why
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    hub = startHubAt(rig, step);
    ASSERT_NE(hub, nullptr);
    deck = dynamic_cast<SceneDeck*>(hub->page(PAGE_DECK));
    ASSERT_NE(deck, nullptr);
  }
  // The deck page in a mode, with the lower box showing the units in no deck.
  void enter(int mode) {
    hub->SceneIDChanger(PAGE_DECK);
    // The mode is set only after the hub has arrived at the deck page and released its switch
    // lock; until then the page change is still under way.
    ASSERT_TRUE(rig.h.advanceUntilReal([&] { return hub->currentPage() == PAGE_DECK && !hub->switchLocked(); }));
    deck->ModeSet(mode);
    showUndecked();
  }
  void showUndecked() {
    DeckBox& main = deck->editor().mainBox;
    // The units in no deck are on the last tab, whatever the number of tabs. The page is reset to
    // 0 because raise() uses a medal's position in the tab as its slot.
    main.tab = static_cast<int>(main.tabs.size()) - 1;
    main.page = 0;
    settle();
  }
  engine::Vec2 faceOf(int box, int slot) const {
    const engine::Sprite* face = deck->medalBox(box).medalSprites[static_cast<size_t>(slot)].face;
    return face->toWorld({face->contentSize().w / 2, face->contentSize().h / 2});
  }
  // Begin, move and end are separated by steps so that the gesture spreads over several frames. A
  // positive dy flicks up and a negative one down; the half second afterwards leaves the medal
  // time to travel.
  void flickThroughHub(engine::Vec2 at, float dy) {
    rig.h.touchBegin(0, at);
    rig.h.step();
    rig.h.touchMove(0, at + engine::Vec2{0, dy});
    rig.h.step();
    rig.h.touchEnd(0, at + engine::Vec2{0, dy});
    rig.seconds(0.5);
  }
  // Flicks the lower box's medal of that serial upward: into the target
  // slot while it is open, else into the upper box.
  void raise(uint64_t serial) {
    const DeckTab* shownTab = deck->editor().mainBox.currentTab();
    ASSERT_NE(shownTab, nullptr);
    // The medal is looked up by serial in the tab shown at this moment, since its position shifts
    // whenever another medal leaves the box. A serial that is not on that tab fails the test here,
    // before any touch is sent.
    const auto at = std::find_if(shownTab->medals.begin(), shownTab->medals.end(),
                                 [serial](const DeckMedal& m) { return m.card.serial == serial; });
    ASSERT_NE(at, shownTab->medals.end()) << serial;
    flickThroughHub(faceOf(DeckEditor::BOX_MAIN, static_cast<int>(at - shownTab->medals.begin())), 100);
  }
  // The target panel's unit back down into the front box.
  void lowerTarget() { flickThroughHub(centreOf(deck->targetPanel()) + engine::Vec2{0, 40}, -100); }
  // Gives the serials in the order of the medals, so a test can compare contents and order at
  // once. Without a current tab the list is empty, the same as for an empty box.
  std::vector<uint64_t> upper() const {
    std::vector<uint64_t> out;
    if (const DeckTab* tab = deck->editor().subBox.currentTab())
      for (const DeckMedal& m : tab->medals) out.push_back(m.card.serial);
    return out;
  }
  // 0 stands for an empty target slot.
  uint64_t targetSerial() const {
    return deck->editor().targetBox.empty() ? 0 : deck->editor().targetBox.front().card.serial;
  }
  void press(int action) {
    // Checked before the tap, because a disabled button would otherwise show up later as a missing
    // dialog, far from its cause.
    ASSERT_TRUE(deck->actionButton(action)->isEnabled()) << action;
    rig.h.tap(centreOf(deck->actionButton(action)));
    rig.seconds(0.3);
  }
  std::vector<DialogLayer*> dialogs() {
    std::vector<DialogLayer*> out;
    openDialogs(deck->rootLayer(), out);
    return out;
  }
  DialogLayer* newestDialog() {
    // Takes the last dialog in depth-first order. It stands for the newest as long as later
    // dialogs are added behind earlier ones in the tree.
    const std::vector<DialogLayer*> open = dialogs();
    return open.empty() ? nullptr : open.back();
  }
  bool newestShows(const std::string& text) {
    DialogLayer* dialog = newestDialog();
    return dialog && has(textsIn(dialog), shown(text));
  }
  // Taps a button of the newest dialog and lets the call it starts finish.
  void answer(int button) {
    // In the questions of these tests button 0 confirms and button 1 declines. The index is
    // checked against the menu first, so a dialog with fewer buttons fails instead of being read
    // past its end.
    DialogLayer* dialog = newestDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_GT(dialog->menu()->children().size(), static_cast<size_t>(button));
    rig.h.tap(centreOf(dialog->menu()->children()[static_cast<size_t>(button)].get()));
    // One step lets the tap be handled and its call start. Without it the network could still be
    // idle from before, and the wait below would end at once.
    rig.h.step();
    ASSERT_TRUE(rig.h.advanceUntilReal([&] { return deck->apiManager().getNetworkState() == NETWORK_IDLE; }));
    rig.seconds(0.3);
  }
  void closeDialogs() {
    // dialogs() returns a separate list, so closing a dialog does not disturb the tree walk that
    // found it.
    for (DialogLayer* dialog : dialogs()) dialog->CloseDialog();
    rig.seconds(0.3);
  }
  // Confirms a strengthening and lets its production run to the result.
  // A named picture is taken 0.7 s into the production (the answer took 0.3 s of it).
  void strengthen(int action, int kind, const std::string& picture = "") {
    // Only for a strengthening the server accepts: after the answer a production must be open. A
    // refusal leaves none, so the tests of refusals use press() and answer() directly.
    ASSERT_NO_FATAL_FAILURE(press(action));
    ASSERT_NO_FATAL_FAILURE(answer(0));
    ASSERT_NE(deck->production(), nullptr);
    constexpr double kPictureAt = 0.4;
    rig.seconds(kPictureAt);
    if (!picture.empty()) shoot(picture);
    // Together with the 0.3 s spent in answer(), the production gets 0.3 + 0.4 + (duration - 0.4),
    // which is 0.3 s more than it lasts. It must then have ended by itself and left the result in
    // its place.
    rig.seconds(DeckProduction::duration(kind) - kPictureAt);
    ASSERT_EQ(deck->production(), nullptr);
    ASSERT_NE(deck->composeResult(), nullptr);
    // Runs past the filling of the bar, so that the title and the final gauge can be checked and a
    // tap closes the result.
    rig.seconds(DeckComposeResult::kBarTime + 0.5);
  }
  void tapResult() {
    // The same tap closes a finished result or skips a running production, depending on which is
    // open.
    rig.h.tap({320, 480});
    rig.seconds(0.3);
  }
  // The local server's cut-ins of the units, stored as downloaded.
  void storeCutins(const std::vector<int>& unitIds) {
    engine::Files& files = engine::Files::shared();
    files.createDir(files.writableDir() + "cutin");
    for (int id : unitIds) {
      // The number is padded to five digits, so unit 2 reads unit_cut_00002.enc. The file is
      // copied to the path UnitImages gives for it, where the production finds it without a
      // download.
      const std::string file = engine::strf("unit_cut_%05d.enc", id);
      const std::string bytes = files.readBytes(std::string(QV_DEFAULT_CONTENT_DIR) + "/cutin/" + file);
      ASSERT_FALSE(bytes.empty()) << file;
      ASSERT_TRUE(files.writeBytes(UnitImages::localPath("cutin", file), bytes));
    }
  }
  // An index into the page's own list of owned units, not a lasting name: when a unit is sold or
  // used up, those behind it move forward. A test that needs a unit later keeps its serial.
  uint64_t serialOf(size_t i) const { return GameStatus::getInstance().playerCards[i].serial; }
  // A reference to the page's coins, so a test can also assign to it and make the page disagree
  // with the server.
  int& gold() { return GameStatus::getInstance().playerStatus.gold; }
  int step() const { return GameStatus::getInstance().playerStatus.tutorialProgress; }

  SceneTop* hub = nullptr;
  SceneDeck* deck = nullptr;
};

}  // namespace

TEST_F(Strengthening, ASaleOfSeveralUnitsPaysTheirPricesOnceTheServerHasPaid) {
  useOffscreenRenderer();
  grant("1,2,3,1");
  ASSERT_NO_FATAL_FAILURE(startHub(TUTORIAL_END));
  ASSERT_EQ(GameStatus::getInstance().playerCards.size(), 4u);
  const int before = gold();
  // Taken before the sale, because the fourth unit moves to index 0 once the three before it are
  // gone.
  const uint64_t kept = serialOf(3);
  ASSERT_NO_FATAL_FAILURE(enter(SceneDeck::MODE_SELL));
  EXPECT_FALSE(deck->actionButton(SceneDeck::ACTION_SELL)->isEnabled()) << "an empty sale box";
  // Raising moves medals between the boxes but leaves the list of owned units alone, so the
  // indices 0 to 2 stay valid through the loop.
  for (size_t i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(raise(serialOf(i)));
  ASSERT_EQ(upper().size(), 3u);
  // 30 + 70 + 110: "い い え" sends nothing.
  const size_t sent = requests();
  ASSERT_NO_FATAL_FAILURE(press(SceneDeck::ACTION_SELL));
  EXPECT_TRUE(newestShows(engine::strf(SceneDeck::kSellQuestion, 210)));
  shoot("deck_sale_question.png");
  ASSERT_NO_FATAL_FAILURE(answer(1));
  // The count of requests on the server is unchanged, which proves that declining sent nothing;
  // the sale box also keeps its three units for the second attempt.
  EXPECT_EQ(requests(), sent);
  EXPECT_EQ(upper().size(), 3u);
  ASSERT_NO_FATAL_FAILURE(press(SceneDeck::ACTION_SELL));
  ASSERT_NO_FATAL_FAILURE(answer(0));
  EXPECT_TRUE(newestShows(engine::strf(SceneDeck::kSoldNotice, 210)));
  shoot("deck_sale_done.png");
  EXPECT_EQ(gold(), before + 210);
  ASSERT_EQ(GameStatus::getInstance().playerCards.size(), 1u);
  EXPECT_EQ(serialOf(0), kept);
  EXPECT_TRUE(upper().empty());
  EXPECT_EQ(serverGold(), before + 210);
  EXPECT_EQ(serverUnits(), 1u);
}

TEST_F(Strengthening, ALeaderCannotBeSoldAndAUnitTheServerProtectsIsNeitherTakenNorPaid) {
  grant("1,2,13");
  ASSERT_NO_FATAL_FAILURE(startHub(TUTORIAL_END));
  GameStatus& game = GameStatus::getInstance();
  // The first unit leads, the second is a favourite, both through the page.
  game.setUnitRecode(game.playerCards[0].unitId, GameStatus::RECODE_DETAIL);
  ASSERT_NO_FATAL_FAILURE(enter(SceneDeck::MODE_EDIT));
  // Each unit is put in the target slot through the editor instead of a flick, then its button is
  // pressed. The call has to finish before the next round, since the next unit replaces the
  // target.
  for (auto [serial, action] : {std::pair{serialOf(0), int(SceneDeck::ACTION_LEADER)},
                                std::pair{serialOf(1), int(SceneDeck::ACTION_FAVORITE)}}) {
    DeckMedal chosen;
    chosen.card = *game.searchPlayerUnit(serial);
    deck->editor().pickTarget(chosen);
    ASSERT_NO_FATAL_FAILURE(press(action));
    ASSERT_TRUE(rig.h.advanceUntilReal([&] { return deck->apiManager().getNetworkState() == NETWORK_IDLE; }));
    rig.h.step();
  }
  ASSERT_EQ(game.leaderSerial, serialOf(0));
  ASSERT_EQ(game.searchPlayerUnit(serialOf(1))->protect, GameStatus::PROTECT_FAVORITE);
  ASSERT_NO_FATAL_FAILURE(enter(SceneDeck::MODE_SELL));
  ASSERT_NO_FATAL_FAILURE(raise(serialOf(0)));
  EXPECT_TRUE(upper().empty()) << "the leader stays";
  // A page that no longer knows of the favourite bit sends the favourite; the
  // server refuses and neither the units nor the coins change.
  for (DeckTab& tab : deck->editor().mainBox.tabs)
    for (DeckMedal& m : tab.medals) m.card.protect &= ~GameStatus::PROTECT_FAVORITE;
  // The medals on the page carry their own copies of the cards, so the bit is cleared in the owned
  // unit as well as in the tabs above. With either one left set, the page could still hold the
  // favourite back and the server would not be asked.
  game.searchPlayerUnit(serialOf(1))->protect = 0;
  ASSERT_NO_FATAL_FAILURE(raise(serialOf(1)));
  ASSERT_NO_FATAL_FAILURE(raise(serialOf(2)));
  ASSERT_EQ(upper().size(), 2u);
  const int before = gold();
  ASSERT_NO_FATAL_FAILURE(press(SceneDeck::ACTION_SELL));
  ASSERT_NO_FATAL_FAILURE(answer(0));
  EXPECT_EQ(Api2::errorOf(API_SELL_UNITS), API_ERROR_REJECTED);
  EXPECT_EQ(gold(), before);
  EXPECT_EQ(game.playerCards.size(), 3u);
  // After a refusal the sale box keeps its two units, the favourite and the third one, although
  // the latter could have been sold alone: the sale succeeds or fails as a whole.
  EXPECT_EQ(upper().size(), 2u);
  EXPECT_EQ(serverUnits(), 3u);
  EXPECT_EQ(serverGold(), before);
}

TEST_F(Strengthening, ASynthesisTakesTheCoinsFirstThenFillsTheGaugeWithItsProductionAndResult) {
  useOffscreenRenderer();
  // A grade-2 unit (gauge 20, a coin a point) and three materials of 10.
  grant("2,13,13,13");
  ASSERT_NO_FATAL_FAILURE(startHub(TUTORIAL_END));
  storeCutins({2, 13});
  const uint64_t target = serialOf(0);
  ASSERT_NO_FATAL_FAILURE(enter(SceneDeck::MODE_COMPOSE));
  ASSERT_NO_FATAL_FAILURE(raise(target));
  ASSERT_EQ(targetSerial(), target);
  ASSERT_NO_FATAL_FAILURE(raise(serialOf(1)));
  ASSERT_EQ(upper().size(), 1u);
  EXPECT_TRUE(deck->targetLabel(3)->isVisible());
  // The gauge of 20 is empty and the chosen material brings 10, so 10 are shown as left before
  // anything is sent.
  EXPECT_TRUE(has(textsIn(deck->targetLabel(2)), shown(engine::strf(SceneDeck::kGaugeLeftFigure, 10))));
  // The figures above and below the gauge leave it whole.
  const auto worldBox = [](const engine::Node* n) {
    // The node's own rectangle is carried through its world transform, so nodes with different
    // parents and scales can be compared.
    return n->worldTransform().boundingBox({0, 0, n->contentSize().w, n->contentSize().h});
  };
  const engine::Rect2 gauge = worldBox(deck->targetGauge());
  for (int i : {2, 3}) {
    const engine::Rect2 text = worldBox(deck->targetLabel(i)->label());
    // Either the text starts at or above the top of the gauge, or it ends at or below its bottom.
    // Touching edges are allowed, an overlap is not.
    EXPECT_TRUE(text.y >= gauge.maxY() || text.maxY() <= gauge.y) << i;
  }
  shoot("deck_synthesis_target.png");
  // One material: 10 coins, the gauge at 10 of 20.
  const int before = gold();
  ASSERT_NO_FATAL_FAILURE(press(SceneDeck::ACTION_COMPOSE));
  EXPECT_TRUE(newestShows(engine::strf(SceneDeck::kComposeQuestion, 10)));
  ASSERT_NO_FATAL_FAILURE(answer(0));
  // The coins are gone as soon as the production opens, while the gauge is still to be shown
  // filling.
  EXPECT_EQ(gold(), before - 10);
  ASSERT_NE(deck->production(), nullptr);
  EXPECT_NE(deck->production()->targetCutin(), nullptr);
  EXPECT_FALSE(rig.h.audio().musicPlaying());
  // The material's medal spirals into the cut-in.
  rig.seconds(3.4);
  shoot("deck_synthesis_production.png");
  // 0.3 s passed in answer() and 3.4 s before the picture; the remainder plus 0.2 s carries the
  // production just past its end.
  rig.seconds(DeckProduction::duration(Kind::KIND_SYNTHESIS) - 3.4 + 0.2);
  ASSERT_NE(deck->composeResult(), nullptr);
  rig.seconds(DeckComposeResult::kBarTime + 0.5);
  EXPECT_FALSE(deck->composeResult()->title()->isVisible()) << "the gauge is not full";
  // 10 of 20 points scale the bar to one half.
  EXPECT_FLOAT_EQ(deck->composeResult()->gaugeBar()->scaleX(), 0.5f);
  EXPECT_FALSE(rig.h.audio().musicPlaying()) << "until the result closes";
  tapResult();
  EXPECT_EQ(deck->composeResult(), nullptr);
  EXPECT_TRUE(rig.h.audio().musicPlaying());
  EXPECT_EQ(rig.h.audio().music(), SoundManager::BGMFile(SoundManager::BGM_TOP));
  EXPECT_EQ(GameStatus::getInstance().searchPlayerUnit(target)->currentCost, 10);
  // Two materials fill it: the full bar and the title.
  ASSERT_NO_FATAL_FAILURE(raise(serialOf(1)));
  ASSERT_NO_FATAL_FAILURE(raise(serialOf(2)));
  ASSERT_NO_FATAL_FAILURE(press(SceneDeck::ACTION_COMPOSE));
  EXPECT_TRUE(newestShows(engine::strf(SceneDeck::kComposeQuestion, 20)));
  ASSERT_NO_FATAL_FAILURE(answer(0));
  // A tap skips the production and the music starts again at once.
  rig.seconds(0.5);
  tapResult();
  EXPECT_EQ(deck->production(), nullptr);
  ASSERT_NE(deck->composeResult(), nullptr);
  EXPECT_TRUE(rig.h.audio().musicPlaying());
  // The skip ends the production only; the result still fills its bar, and the title is checked
  // after that.
  rig.seconds(DeckComposeResult::kBarTime + 0.5);
  EXPECT_TRUE(deck->composeResult()->title()->isVisible());
  shoot("deck_synthesis_result.png");
  tapResult();
  EXPECT_EQ(gold(), before - 30);
  EXPECT_EQ(GameStatus::getInstance().playerCards.size(), 1u);
  // 10 + 20 would be 30, but the gauge stops at its maximum of 20. The coins are still charged for
  // the full 20 points, hence 10 + 20 = 30 coins in total above.
  EXPECT_EQ(GameStatus::getInstance().searchPlayerUnit(target)->currentCost, 20);
  EXPECT_TRUE(upper().empty());
  EXPECT_EQ(serverGold(), before - 30);
  EXPECT_EQ(serverUnits(), 1u);
  EXPECT_FALSE(deck->actionButton(SceneDeck::ACTION_COMPOSE)->isEnabled()) << "a full gauge";
}

TEST_F(Strengthening, TooFewCoinsSendNothingAndAServerRefusalKeepsTheUnitsWithTheCoinsSpentUntilTheReload) {
  grant("2,13");
  ASSERT_NO_FATAL_FAILURE(startHub(TUTORIAL_END));
  ASSERT_NO_FATAL_FAILURE(enter(SceneDeck::MODE_COMPOSE));
  ASSERT_NO_FATAL_FAILURE(raise(serialOf(0)));
  ASSERT_NO_FATAL_FAILURE(raise(serialOf(1)));
  const int held = gold();
  // One coin less than the single material costs, so the page itself has to stop the synthesis.
  gold() = 9;
  const size_t sent = requests();
  ASSERT_NO_FATAL_FAILURE(press(SceneDeck::ACTION_COMPOSE));
  ASSERT_NO_FATAL_FAILURE(answer(0));
  EXPECT_TRUE(newestShows("#{c02}コイン#{i34}が足りません"));
  EXPECT_EQ(requests(), sent);
  EXPECT_EQ(gold(), 9);
  closeDialogs();
  // The page thinks it holds the coins, the server knows better.
  gold() = held;
  // Leaves the server with 0 coins while the page still shows the old amount, so the request is
  // sent and refused there.
  grant("", -held);
  ASSERT_NO_FATAL_FAILURE(press(SceneDeck::ACTION_COMPOSE));
  ASSERT_NO_FATAL_FAILURE(answer(0));
  EXPECT_EQ(Api2::errorOf(API_ADD_UNIT_COST), API_ERROR_REJECTED);
  EXPECT_EQ(deck->production(), nullptr);
  // The page took its 10 coins before the server answered, and the refusal does not give them
  // back. The material, the gauge and the upper box are as before.
  EXPECT_EQ(gold(), held - 10);
  EXPECT_EQ(GameStatus::getInstance().playerCards.size(), 2u);
  EXPECT_EQ(upper().size(), 1u);
  EXPECT_EQ(GameStatus::getInstance().searchPlayerUnit(serialOf(0))->currentCost, 0);
  EXPECT_EQ(serverUnits(), 2u);
  ASSERT_NO_FATAL_FAILURE(startHub(TUTORIAL_END));
  // Starting the hub again replaces the page's figure with the server's 0.
  EXPECT_EQ(gold(), 0);
}

namespace {

// A lesson's dialog opens over the result that led to it, so two dialogs can be open at once. The
// helpers tell them apart by the result's own dialog and close them from the top down.
class StrengtheningLessons : public Strengthening {
 protected:
  std::vector<uint64_t> serialsOf(int unitId) const {
    std::vector<uint64_t> out;
    for (const GameStatus::PlayerCardData& card : GameStatus::getInstance().playerCards)
      if (card.unitId == unitId) out.push_back(card.serial);
    return out;
  }
  bool lessonShown(int step) {
    DialogLayer* dialog = newestDialog();
    // The result's own dialog is ruled out, so the check passes only for a separate dialog that
    // shows the text of that step.
    return dialog && dialog != resultDialog() && has(textsIn(dialog), shown(SceneDeck::lessonText(step)));
  }
  DialogLayer* resultDialog() const { return deck->composeResult() ? deck->composeResult()->dialog() : nullptr; }
  // Closes the lesson's text on the result, then the result.
  void closeLessonAndResult() {
    DialogLayer* lesson = newestDialog();
    // The newest dialog must be the lesson; closing the result's dialog by mistake would make the
    // checks below meaningless.
    ASSERT_NE(lesson, resultDialog());
    lesson->CloseDialog();
    rig.seconds(0.3);
    ASSERT_NE(deck->composeResult(), nullptr) << "the result stays under the lesson";
    tapResult();
    ASSERT_EQ(deck->composeResult(), nullptr);
  }
};

}  // namespace

TEST_F(StrengtheningLessons, TwoSynthesesAnEvolutionAndASkillOpeningLeadFromStepFiftyToEighty) {
  useOffscreenRenderer();
  storeCutins({2, 13, 17, 111});
  grant("2,2,13,13,13,13");
  ASSERT_NO_FATAL_FAILURE(startHub(TUTORIAL_COMPOSE_START));
  // Serials are kept from the start, because the list of owned units shrinks with each
  // strengthening. Shards 0 and 1 go to the first sword, shards 2 and 3 to the second.
  const std::vector<uint64_t> swords = serialsOf(2), shards = serialsOf(13);
  ASSERT_EQ(swords.size(), 2u);
  ASSERT_EQ(shards.size(), 4u);
  ASSERT_NO_FATAL_FAILURE(enter(SceneDeck::MODE_COMPOSE));
  // Entering the mode moves the step on and shows the lesson of the step just left, so the step
  // and the text differ by one.
  EXPECT_EQ(step(), TUTORIAL_COMPOSE_FIRST);
  EXPECT_TRUE(newestShows(SceneDeck::lessonText(TUTORIAL_COMPOSE_START)));
  closeDialogs();

  // 51: a gauge left short closes its result without a lesson.
  ASSERT_NO_FATAL_FAILURE(raise(swords[0]));
  ASSERT_EQ(targetSerial(), swords[0]);
  ASSERT_NO_FATAL_FAILURE(raise(shards[0]));
  ASSERT_NO_FATAL_FAILURE(strengthen(SceneDeck::ACTION_COMPOSE, Kind::KIND_SYNTHESIS));
  tapResult();
  EXPECT_EQ(deck->composeResult(), nullptr);
  EXPECT_EQ(step(), TUTORIAL_COMPOSE_FIRST);
  ASSERT_NO_FATAL_FAILURE(raise(shards[1]));
  // The second shard takes the gauge from 10 to 20. Only this full gauge moves the step on when
  // its result is tapped.
  ASSERT_NO_FATAL_FAILURE(strengthen(SceneDeck::ACTION_COMPOSE, Kind::KIND_SYNTHESIS));
  tapResult();
  EXPECT_EQ(step(), TUTORIAL_COMPOSE_SECOND);
  EXPECT_TRUE(lessonShown(TUTORIAL_COMPOSE_FIRST));
  rig.seconds(0.3);
  shoot("deck_synthesis_lesson.png");
  ASSERT_NO_FATAL_FAILURE(closeLessonAndResult());

  // 52 and 53: the second sword, two shards at once.
  lowerTarget();
  ASSERT_TRUE(deck->editor().targetBox.empty());
  ASSERT_NO_FATAL_FAILURE(raise(swords[1]));
  ASSERT_EQ(targetSerial(), swords[1]);
  ASSERT_NO_FATAL_FAILURE(raise(shards[2]));
  ASSERT_NO_FATAL_FAILURE(raise(shards[3]));
  ASSERT_NO_FATAL_FAILURE(strengthen(SceneDeck::ACTION_COMPOSE, Kind::KIND_SYNTHESIS));
  // This step is reached before the result is tapped; the tap then moves on to the evolution and
  // brings the lesson.
  EXPECT_EQ(step(), TUTORIAL_COMPOSE_SECOND_RUN);
  tapResult();
  EXPECT_EQ(step(), TUTORIAL_EVOLVE);
  EXPECT_TRUE(lessonShown(TUTORIAL_COMPOSE_SECOND_RUN));
  ASSERT_NO_FATAL_FAILURE(closeLessonAndResult());

  // 54 and 55: the first sword is the material of the second's evolution.
  ASSERT_NO_FATAL_FAILURE(raise(swords[0]));
  ASSERT_EQ(upper(), std::vector<uint64_t>{swords[0]});
  EXPECT_FALSE(deck->actionButton(SceneDeck::ACTION_COMPOSE)->isEnabled());
  ASSERT_NO_FATAL_FAILURE(strengthen(SceneDeck::ACTION_EVOLVE, Kind::KIND_EVOLUTION, "deck_evolution_production.png"));
  EXPECT_EQ(step(), TUTORIAL_EVOLVE_DONE);
  EXPECT_TRUE(deck->composeResult()->title()->isVisible());
  shoot("deck_evolution_result.png");
  tapResult();
  EXPECT_EQ(step(), TUTORIAL_BATTLE_2);
  EXPECT_TRUE(lessonShown(TUTORIAL_EVOLVE_DONE));
  ASSERT_NO_FATAL_FAILURE(closeLessonAndResult());
  const GameStatus::PlayerCardData* evolved = GameStatus::getInstance().searchPlayerUnit(swords[1]);
  ASSERT_NE(evolved, nullptr);
  // The evolution raises the grade from 1 to 2 and empties the gauge, and the first sword is used
  // up.
  EXPECT_EQ(evolved->currentGrade, 2);
  EXPECT_EQ(evolved->currentCost, 0);
  EXPECT_EQ(GameStatus::getInstance().searchPlayerUnit(swords[0]), nullptr);
  EXPECT_FALSE(deck->actionButton(SceneDeck::ACTION_EVOLVE)->isEnabled()) << "every stone released";

  // 70 to 80: the skill of the unit won in battle 2, opened with the witch.
  grant("17,111");
  ASSERT_NO_FATAL_FAILURE(startHub(TUTORIAL_SKILL_START));
  ASSERT_NO_FATAL_FAILURE(enter(SceneDeck::MODE_COMPOSE));
  EXPECT_EQ(step(), TUTORIAL_SKILL_OPEN);
  EXPECT_TRUE(newestShows(SceneDeck::lessonText(TUTORIAL_SKILL_START)));
  closeDialogs();
  const uint64_t swordsman = serialsOf(17).at(0), witch = serialsOf(111).at(0);
  // The target slot is empty here, yet the witch must not take it. She is raised again once the
  // swordsman is the target.
  ASSERT_NO_FATAL_FAILURE(raise(witch));
  EXPECT_TRUE(deck->editor().targetBox.empty()) << "the witch is the material, not the target";
  ASSERT_NO_FATAL_FAILURE(raise(swordsman));
  ASSERT_EQ(targetSerial(), swordsman);
  ASSERT_NO_FATAL_FAILURE(raise(witch));
  ASSERT_EQ(upper(), std::vector<uint64_t>{witch});
  ASSERT_NO_FATAL_FAILURE(strengthen(SceneDeck::ACTION_SKILL, Kind::KIND_SKILL, "deck_skill_production.png"));
  EXPECT_EQ(step(), TUTORIAL_SKILL_DONE);
  const std::string skill = DeckComposeResult::skillName(UnitData::getInstance().getSmallDes(17));
  ASSERT_FALSE(skill.empty());
  EXPECT_TRUE(has(textsIn(deck->composeResult()), shown(engine::strf(DeckComposeResult::kSkillOpened, skill.c_str()))));
  shoot("deck_skill_result.png");
  tapResult();
  EXPECT_EQ(step(), TUTORIAL_DECK_EDIT_START);
  EXPECT_TRUE(lessonShown(TUTORIAL_SKILL_DONE));
  ASSERT_NO_FATAL_FAILURE(closeLessonAndResult());
  EXPECT_EQ(GameStatus::getInstance().searchPlayerUnit(swordsman)->skillOpenFlag, 1);
  EXPECT_EQ(GameStatus::getInstance().searchPlayerUnit(witch), nullptr);
  EXPECT_FALSE(deck->actionButton(SceneDeck::ACTION_SKILL)->isEnabled());
  // Six units were granted at first and two later; four shards, one sword and the witch were used
  // up, so 8 - 6 = 2 remain.
  EXPECT_EQ(serverUnits(), 2u) << "the evolved sword and the swordsman";
}

using StrengtheningScreens = DeckPageTest;

// Productions and results are opened directly on the page, without a strengthening or a server
// call. Unit 2 has a file that cannot be decoded and unit 13 gets none from this test.
TEST_F(StrengtheningScreens, ACutinThatIsMissingOrDamagedIsLeftOutOfEveryProductionAndResult) {
  engine::Files& files = engine::Files::shared();
  files.createDir(files.writableDir() + "cutin");
  ASSERT_TRUE(files.writeBytes(UnitImages::localPath("cutin", "unit_cut_00002.enc"), "not a picture"));
  ASSERT_NE(open(), nullptr);
  for (int kind : {Kind::KIND_SYNTHESIS, Kind::KIND_EVOLUTION, Kind::KIND_SKILL}) {
    bool ended = false;
    DeckProduction::Options options;
    options.parent = page->rootLayer();
    options.kind = kind;
    options.targetUnitId = 2;
    options.materialUnitIds = {2, 13};
    // Stays false if the production is skipped, so the check below also proves that it ran to its
    // own end without a picture.
    options.onEnd = [&ended](bool skipped) { ended = !skipped; };
    engine::RcPtr<DeckProduction> production(DeckProduction::open(options));
    ASSERT_NE(production, nullptr) << kind;
    EXPECT_EQ(production->targetCutin(), nullptr) << kind;
    rig.seconds(DeckProduction::duration(kind) + 0.2);
    EXPECT_TRUE(ended) << kind;
    DeckComposeResult::Options shownResult;
    shownResult.parent = page->rootLayer();
    shownResult.kind = kind;
    shownResult.targetUnitId = 2;
    // A full gauge, so the title has to appear for each of the three kinds even though the cut-in
    // is left out.
    shownResult.gauge = shownResult.maximum = 20;
    engine::RcPtr<DeckComposeResult> result(DeckComposeResult::open(shownResult));
    ASSERT_NE(result, nullptr) << kind;
    rig.seconds(DeckComposeResult::kBarTime + 0.5);
    EXPECT_TRUE(result->title()->isVisible()) << kind;
    // Closed and given time to go before the next round opens its production under the same
    // parent.
    result->close();
    rig.seconds(0.3);
  }
  EXPECT_FALSE(files.exists(UnitImages::localPath("cutin", "unit_cut_00002.enc"))) << "a damaged file goes";
}
