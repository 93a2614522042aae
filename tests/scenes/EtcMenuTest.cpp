// The hub's "other" page: its menu and modes, the notice and help lists and
// their dialogs, the local deletion of a notice, the picture book's pages,
// taps and unit detail, the way back to the title, and its place in the hub.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HubOnServer.h"
#include "LocalServer.h"
#include "NodeTexts.h"
#include "SceneRig.h"
#include "api/ApiCallType.h"
#include "api/UnitImages.h"
#include "data/UnitData.h"
#include "data/Utility.h"
#include "engine/Resources.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuButton.h"
#include "engine/nodes/TextLabel.h"
#include "scenes/SceneEtcMenu.h"
#include "scenes/SceneTitle.h"
#include "scenes/SceneTop.h"
#include "ui/PageAndScrollLayer.h"
#include "ui/SoundManager.h"

namespace {

// Gathers the texts under the node and hands them to the global overload; without `::` the call
// would find only this function.
bool has(engine::Node* node, const std::string& text) { return ::has(textsIn(node), text); }

// Looks at direct children only and passes over a dialog that is already closing, so one that was
// told to close counts as gone even while its node is still there. Null means that no dialog is
// open.
DialogLayer* dialogOn(engine::Node* layer) {
  for (const auto& child : layer->children())
    if (auto* dialog = dynamic_cast<DialogLayer*>(child.get()); dialog && !dialog->closing()) return dialog;
  return nullptr;
}

// The middle is computed in the node's own space and then converted, so rows inside a scrolled or
// nested list are tapped where they really are.
engine::Vec2 centreOf(const engine::Node* node) {
  return node->toWorld({node->contentSize().w / 2, node->contentSize().h / 2});
}

// Runs the page alone on a scene of its own. Tests fill GameStatus first and then open the page or
// enter a mode, because the lists are built from that data.
class EtcMenu : public ::testing::Test {
 protected:
  EtcMenu() {
    // The unit table must be loaded before the states below are sized from it.
    UnitData::getInstance().loadCsvText(engine::Files::shared().readText(UnitData::kLocalTable));
    GameStatus& game = GameStatus::getInstance();
    game.noticeTable.clear();
    game.helpTable.clear();
    // One state per table entry, indexed by unit id, so a test can set unitRecode[5] for unit 5.
    // Entry 0 belongs to no unit.
    game.unitRecode.assign(UnitData::getInstance().unitTable.size(), GameStatus::RECODE_UNSEEN);
  }
  ~EtcMenu() override {
    // The page is destroyed before the tables it was built from are emptied for the next test.
    page.reset();
    GameStatus::getInstance().noticeTable.clear();
    GameStatus::getInstance().helpTable.clear();
    GameStatus::getInstance().unitRecode.clear();
  }

  // The page on a base layer where the hub puts it.
  SceneEtcMenu* open() {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* base = engine::Layer::create();
    ScreenSize::getInstance().setLayerRect(base, ScreenSize::LAYER_MAIN);
    scene->add(base, 10);
    rig.h.run(scene);
    const engine::Vec2 origin{ScreenSize::getInstance().getRect(ScreenSize::LAYER_MAIN).x, 0};
    page = std::make_unique<SceneEtcMenu>(origin);
    page->setParent(base, 15);
    page->setDisplay(true);
    rig.h.step();
    // Ownership stays with the fixture, so the pointer is dead once `page` is reset.
    return page.get();
  }
  void tapButton(PageAndScrollLayer* list, int n) {
    ASSERT_NE(list, nullptr);
    // getButtonSprite gives null past the last row. The failed ASSERT ends this helper only, and
    // the test goes on with its next check.
    ASSERT_NE(list->getButtonSprite(n), nullptr) << n;
    rig.h.tap(centreOf(list->getButtonSprite(n)));
    rig.h.step();
  }
  // Presses a button of the open dialog by its index.
  void pressDialog(int index) {
    DialogLayer* dialog = dialogOn(page->rootLayer());
    ASSERT_NE(dialog, nullptr);
    rig.seconds(0.2);  // past the opening animation
    const auto& buttons = dialog->menu()->children();
    // Guards the index below, since a dialog may have one button (help) or two (notice).
    ASSERT_LT(static_cast<size_t>(index), buttons.size());
    rig.h.tap(centreOf(buttons[static_cast<size_t>(index)].get()));
    // Gives a closing dialog time to finish before the test looks or taps again.
    rig.seconds(0.3);
  }
  // The unit's illustration from the local server, as the title downloads it.
  void fetchIllustration(int unitId) {
    useLocalServer();
    // The id is padded to five digits: unit 7 becomes unit_illust_00007.enc.
    const std::string file = engine::strf("unit_illust_%05d.enc", unitId);
    UnitImages::getImage(std::string(UnitImages::FULL_SIZE_UNIT) + "/" + file);
    // The request only starts the download, so the wait is for the file to appear at its local
    // path.
    ASSERT_TRUE(rig.h.advanceUntilReal(
        [&] { return engine::Files::shared().exists(UnitImages::localPath(UnitImages::FULL_SIZE_UNIT, file)); }));
  }
  // Walks the rows until the first null, so an empty list gives an empty vector. The title is the
  // first text under each row, which means that a row without any text would break front().
  std::vector<std::string> rowTitles(PageAndScrollLayer* list) {
    std::vector<std::string> out;
    for (int i = 0; list->getButtonSprite(i); ++i) out.push_back(textsIn(list->getButtonSprite(i)).front());
    return out;
  }

  SceneRig rig;
  std::unique_ptr<SceneEtcMenu> page;
};

}  // namespace

TEST_F(EtcMenu, BuildsTheMenuAndEveryModeReturnsToItOnRefreshAndBackKey) {
  GameStatus::getInstance().playerCards = {{1, 1, 0, 0, 0, 0, 1}, {2, 40, 0, 0, 0, 0, 1}};
  SceneEtcMenu* menu = open();
  EXPECT_TRUE(rig.log.contains("SceneEtcMenu:Const"));
  EXPECT_EQ(menu->mode(), SceneEtcMenu::MODE_MENU);
  EXPECT_TRUE(menu->menuPanel()->isVisible());
  EXPECT_TRUE(has(menu->rootLayer(), SceneEtcMenu::kTitle));
  // Kept as a copy, so the text from before the refresh can be compared with the one after it.
  const std::vector<std::string> marquee = textsIn(menu->marqueeLabel());
  ASSERT_EQ(marquee.size(), 1u);
  EXPECT_NE(marquee.front(), "");
  // The summary follows the owned units on every refresh.
  GameStatus::getInstance().playerCards.push_back({3, 77, 0, 0, 0, 0, 0});
  menu->Reflesh();
  // The third unit was added straight to GameStatus, so only the refresh can have changed the
  // text.
  EXPECT_NE(textsIn(menu->marqueeLabel()), marquee);
  EXPECT_EQ(rowTitles(menu->menuList()), (std::vector<std::string>{"お知らせ", "図鑑", "ヘルプ", "タイトルへ戻る"}));
  // Four rows 128 apart with the first on top: 400, 272, 144 and 16.
  const float ys[] = {400, 272, 144, 16};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(menu->menuList()->getButtonSprite(i)->position(), (engine::Vec2{48, ys[i]}));

  // Pairs each menu row with the mode it enters and the one panel that may then be visible. The
  // fourth row leaves for the title and has its own test.
  struct Case {
    int button, mode;
    engine::Node* panel;
  } cases[] = {{0, SceneEtcMenu::MODE_NOTICE, menu->noticePanel()},
               {1, SceneEtcMenu::MODE_BOOK, menu->bookPanel()},
               {2, SceneEtcMenu::MODE_HELP, menu->helpPanel()}};
  for (const Case& c : cases) {
    tapButton(menu->menuList(), c.button);
    EXPECT_EQ(menu->mode(), c.mode);
    for (engine::Node* panel : {menu->menuPanel(), menu->noticePanel(), menu->bookPanel(), menu->helpPanel()})
      EXPECT_EQ(panel->isVisible(), panel == c.panel) << c.mode;
    // The book leaves by the back key and the other two by a refresh, so both ways back are
    // covered.
    if (c.button == 1) {
      menu->BackKey();
    } else {
      menu->Reflesh();
    }
    EXPECT_EQ(menu->mode(), SceneEtcMenu::MODE_MENU);
    EXPECT_TRUE(menu->menuPanel()->isVisible());
    EXPECT_FALSE(c.panel->isVisible());
  }
  // Modes without a panel of their own change nothing more.
  menu->ModeChange(9);
  // An unknown number is still stored as the mode and the menu panel is hidden, with nothing shown
  // in its place.
  EXPECT_EQ(menu->mode(), 9);
  EXPECT_FALSE(menu->menuPanel()->isVisible());

  menu->setDisplay(false);
  EXPECT_FALSE(menu->rootLayer()->isVisible());
  menu->setDisplay(true);
  EXPECT_TRUE(menu->rootLayer()->isVisible());
  // Hiding the page is not the same as asking for its removal.
  EXPECT_FALSE(menu->isRemove());
}

// Opens the same notice twice: the first button must leave the table alone, the second must take
// out that one entry.
TEST_F(EtcMenu, DeletingANoticeRemovesOnlyItsRowAndRebuildsTheList) {
  GameStatus::getInstance().noticeTable = {
      {"一通目", "最初のお知らせ", 1, 0, 0, 0}, {"二通目", "二番目のお知らせ", 2, 0, 0, 0}, {"三通目", "三番目", 3, 0, 0, 0}};
  SceneEtcMenu* menu = open();
  tapButton(menu->menuList(), 0);
  EXPECT_EQ(rowTitles(menu->noticeList()), (std::vector<std::string>{"一通目", "二通目", "三通目"}));
  // The first row on top, 128 apart, inside a page of 128 per row.
  EXPECT_EQ(menu->noticeList()->page(0)->contentSize().h, 384);
  // The rows lie at 272, 144 and 16. The page is 3 * 128 = 384 high, so each row starts 16 above
  // the bottom of its 128 slot.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(menu->noticeList()->getButtonSprite(i)->position(), (engine::Vec2{48, 272.0f - 128 * i}));

  tapButton(menu->noticeList(), 1);
  DialogLayer* dialog = dialogOn(menu->rootLayer());
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(has(dialog, "二番目のお知らせ"));
  EXPECT_TRUE(has(dialog, SceneEtcMenu::kOkButton));
  EXPECT_TRUE(has(dialog, SceneEtcMenu::kDeleteButton));
  // "O　K" only closes.
  pressDialog(0);
  EXPECT_EQ(dialogOn(menu->rootLayer()), nullptr);
  EXPECT_EQ(GameStatus::getInstance().noticeTable.size(), 3u);

  tapButton(menu->noticeList(), 1);
  pressDialog(1);
  // The delete rebuilds the list in place, without a detour through the menu.
  EXPECT_EQ(menu->mode(), SceneEtcMenu::MODE_NOTICE);
  EXPECT_EQ(rowTitles(menu->noticeList()), (std::vector<std::string>{"一通目", "三通目"}));
  // The size is asserted first because entry 1 is read next. After the delete that entry is the
  // former third notice, id 3.
  ASSERT_EQ(GameStatus::getInstance().noticeTable.size(), 2u);
  EXPECT_EQ(GameStatus::getInstance().noticeTable[1].id, 3);
  // The rebuilt list answers its own rows.
  tapButton(menu->noticeList(), 1);
  // Row 1 opened the second notice before and must now open the third, so the rows have to follow
  // the shifted table.
  ASSERT_NE(dialogOn(menu->rootLayer()), nullptr);
  EXPECT_TRUE(has(dialogOn(menu->rootLayer()), "三番目"));
}

TEST_F(EtcMenu, AnEmptyListHasNoRowsAndAHelpRowOpensItsScrollableText) {
  SceneEtcMenu* menu = open();
  tapButton(menu->menuList(), 2);
  // An empty table must give a list without rows, not a blank row.
  EXPECT_EQ(menu->helpList()->getButtonSprite(0), nullptr);
  // Back to the menu before the table is filled: entering the help mode again is what rebuilds the
  // list.
  menu->Reflesh();

  std::string longText;
  // Forty lines make the text taller than the dialog's view, which the scrolling checks below
  // depend on.
  for (int i = 0; i < 40; ++i) longText += "ヘルプの説明文の一行です。\n";
  GameStatus::getInstance().helpTable = {{"遊び方", "短い説明"}, {"デッキ", longText}};
  tapButton(menu->menuList(), 2);
  EXPECT_EQ(rowTitles(menu->helpList()), (std::vector<std::string>{"遊び方", "デッキ"}));
  tapButton(menu->helpList(), 1);
  DialogLayer* dialog = dialogOn(menu->rootLayer());
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(has(dialog, longText));
  EXPECT_TRUE(has(dialog, SceneEtcMenu::kOkButton));
  // The delete button belongs to notices; help texts offer only the closing one.
  EXPECT_FALSE(has(dialog, SceneEtcMenu::kDeleteButton));
  PageAndScrollLayer* scroller = nullptr;
  // The scroller is nested somewhere inside the dialog, so the tree is searched by type;
  // std::function lets the lambda call itself.
  std::function<void(engine::Node*)> find = [&](engine::Node* n) {
    if (auto* s = dynamic_cast<PageAndScrollLayer*>(n)) scroller = s;
    for (const auto& child : n->children()) find(child.get());
  };
  find(dialog);
  ASSERT_NE(scroller, nullptr);
  EXPECT_EQ(scroller->clippingRect().h, 704 - 128);
  // The content is higher than the 704 - 128 = 576 of the clipped view, and that is when the side
  // bar has to show.
  EXPECT_GT(scroller->page(0)->contentSize().h, scroller->clippingRect().h);
  EXPECT_TRUE(scroller->sideBar()->isVisible());
  pressDialog(0);
  EXPECT_EQ(dialogOn(menu->rootLayer()), nullptr);
  EXPECT_EQ(menu->mode(), SceneEtcMenu::MODE_HELP);
}

TEST_F(EtcMenu, ThePictureBookShowsTheMasterInPagesOfThirty) {
  // The numbers below rest on this size: entry 0 is no unit, which leaves units 1 to 135.
  ASSERT_EQ(UnitData::getInstance().unitTable.size(), 136u);
  GameStatus& game = GameStatus::getInstance();
  game.unitRecode[5] = GameStatus::RECODE_SEEN;
  game.unitRecode[121] = GameStatus::RECODE_DETAIL;
  // Fewer states than units: the rest reads as unseen.
  game.unitRecode.resize(130);
  SceneEtcMenu* menu = open();
  tapButton(menu->menuList(), 1);
  PageAndScrollLayer* book = menu->bookPages();
  // 135 units in pages of 30 make four full pages and a fifth with 15.
  ASSERT_EQ(book->pageCount(), 5);
  // Ids outside 1 to 135 give null, at both ends.
  EXPECT_EQ(menu->bookSprite(0), nullptr);
  EXPECT_EQ(menu->bookSprite(136), nullptr);
  // Both sides of a page break: unit 30 is on page 29 / 30 = 0, unit 31 on page 30 / 30 = 1, while
  // 121 and 135 are on page 4.
  for (int u : {1, 30, 31, 121, 135}) {
    ASSERT_NE(menu->bookSprite(u), nullptr) << u;
    EXPECT_EQ(menu->bookSprite(u)->parent(), book->page((u - 1) / 30)) << u;
  }
  // Slot k of a page, moved down by 64.
  EXPECT_EQ(menu->bookSprite(1)->position(), (engine::Vec2{96, 480}));
  // Six columns by five rows, 96 apart. Unit 30 is slot 29, column 5 and row 4: x = 96 + 480 =
  // 576, y = 544 - 384 - 64 = 96.
  EXPECT_EQ(menu->bookSprite(30)->position(), (engine::Vec2{576, 96}));
  // Slot 134 % 30 = 14 is column 2 and row 2, so both x and y come to 288.
  EXPECT_EQ(menu->bookSprite(135)->position(), (engine::Vec2{96 + 96 * 2, 544 - 96 * 2 - 64}));
  // A seen unit is a medal; unseen ones and those beyond the states the blank face.
  EXPECT_EQ(menu->bookSprite(5)->texture(), nullptr);
  EXPECT_EQ(menu->bookSprite(5)->contentSize(), (engine::Size2{96, 96}));
  // A medal has no texture of its own; its picture is made up by its children.
  EXPECT_FALSE(menu->bookSprite(5)->children().empty());
  EXPECT_NE(menu->bookSprite(6)->texture(), nullptr);
  // Only 130 states are left, for indexes 0 to 129, so unit 131 has none and must not be read past
  // the end.
  EXPECT_NE(menu->bookSprite(131)->texture(), nullptr);
  EXPECT_FALSE(menu->detailButton()->isEnabled());
}

// Uses one unit in each state: 6 unseen, 5 seen and 7 with its detail open.
TEST_F(EtcMenu, ATapOnTheBookShowsASeenUnitAndItsDetailWhenReleased) {
  GameStatus& game = GameStatus::getInstance();
  game.unitRecode[5] = GameStatus::RECODE_SEEN;
  game.unitRecode[7] = GameStatus::RECODE_DETAIL;
  // Fetched before the page opens, so the file is already there when the detail of unit 7 is
  // shown.
  fetchIllustration(7);
  SceneEtcMenu* menu = open();
  tapButton(menu->menuList(), 1);
  const UnitData& units = UnitData::getInstance();

  // An unseen unit's placeholder changes nothing; the detail opens nothing.
  rig.h.tap(centreOf(menu->bookSprite(6)));
  rig.h.step();
  EXPECT_EQ(menu->selectedUnitId(), 0);
  // An empty label may yield no text at all or one empty text, and both count as blank.
  EXPECT_TRUE(textsIn(menu->detailName()).empty() || textsIn(menu->detailName()).front().empty());
  // Called directly because the disabled button cannot be tapped; with no unit chosen it must open
  // nothing.
  menu->OpenUnitinfo();
  EXPECT_EQ(dialogOn(menu->rootLayer()), nullptr);

  // A touch that moved more than 48 is no tap.
  const engine::Vec2 five = centreOf(menu->bookSprite(5));
  rig.h.touchBegin(0, five);
  rig.h.step();
  // 40 along each axis is about 56.6 in a straight line, over 48 although neither axis is. The
  // finger still ends on the 96 wide medal, so only the distance can reject the touch.
  rig.h.touchMove(0, {five.x + 40, five.y + 40});
  rig.h.step();
  rig.h.touchEnd(0, {five.x + 40, five.y + 40});
  rig.h.step();
  EXPECT_EQ(menu->selectedUnitId(), 0);

  // The same point without the move does select the unit, which shows that the position was not
  // the reason before.
  rig.h.tap(five);
  rig.h.step();
  EXPECT_EQ(menu->selectedUnitId(), 5);
  EXPECT_TRUE(has(menu->detailName(), units.getUnitStatus(5).name));
  EXPECT_TRUE(has(menu->detailDescription(), units.getUnitStatus(5).description));
  EXPECT_FALSE(menu->detailFace()->children().empty());
  // A unit that is merely seen gives name, description and face, but its detail stays locked and
  // the button is greyed to 128.
  EXPECT_FALSE(menu->detailButton()->isEnabled());
  EXPECT_EQ(menu->detailButton()->colour().r, 128);

  rig.h.tap(centreOf(menu->bookSprite(7)));
  rig.h.step();
  EXPECT_EQ(menu->selectedUnitId(), 7);
  EXPECT_TRUE(menu->detailButton()->isEnabled());
  EXPECT_EQ(menu->detailButton()->colour().r, 255);

  // The detail button opens the unit's view; any tap on it closes it.
  rig.h.audio().clearCalls();
  rig.h.tap(centreOf(menu->detailButton()));
  rig.h.step();
  DialogLayer* dialog = dialogOn(menu->rootLayer());
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->backkeyClose());
  EXPECT_TRUE(has(dialog, units.getUnitStatus(7).name));
  // The detail button plays no sound of its own.
  EXPECT_TRUE(std::none_of(rig.h.audio().calls().begin(), rig.h.audio().calls().end(),
                           [](const std::string& call) { return call.rfind("playEffect", 0) == 0; }));
  // A point away from the button that opened the view, as a tap anywhere has to close it.
  rig.h.tap({320, 480});
  rig.h.step();
  EXPECT_EQ(dialogOn(menu->rootLayer()), nullptr);
  // Closing the view keeps the choice; only entering the book again clears it.
  EXPECT_EQ(menu->selectedUnitId(), 7);

  // Entering the book again starts without a choice.
  menu->Reflesh();
  tapButton(menu->menuList(), 1);
  EXPECT_EQ(menu->selectedUnitId(), 0);
  EXPECT_FALSE(menu->detailButton()->isEnabled());
}

TEST_F(EtcMenu, BackToTheTitleStopsTheMusicAndShowsTheTitleAtOnce) {
  SceneEtcMenu* menu = open();
  // Some music has to be playing first, or there would be nothing to stop.
  SoundManager::GetInstance()->PlayBGM(SoundManager::BGM_TOP, true);
  // Leaves only the calls caused by the tap in the log, so the hub's own start is not mistaken for
  // them.
  rig.h.audio().clearCalls();
  tapButton(menu->menuList(), 3);
  EXPECT_EQ(menu->mode(), SceneEtcMenu::MODE_TITLE);
  EXPECT_TRUE(menu->menuPanel()->isVisible());
  // The hub's music stops before the title starts its own.
  const auto& calls = rig.h.audio().calls();
  const auto stop = std::find_if(calls.begin(), calls.end(),
                                 [](const std::string& call) { return call.rfind("stopMusic", 0) == 0; });
  const auto title = std::find(calls.begin(), calls.end(),
                               "playMusic " + SoundManager::BGMFile(SoundManager::BGM_TITLE) + " loop=1");
  // A missing stop would be end() and fail here. The comparison comes before the next step, as
  // further calls could make the iterators invalid.
  EXPECT_LT(stop, title);
  // The title becomes the running scene only with this step.
  rig.h.step();
  EXPECT_NE(rig.running<SceneTitle>(), nullptr);
  page.reset();
}

TEST_F(EtcMenu, TheHubShowsTheGamesOwnPageForItsButton) {
  useLocalServer();
  Api2::start(API_REGISTER_USER, "その他", "");
  ASSERT_TRUE(rig.h.advanceUntilReal([] { return Api2::statusOf(API_REGISTER_USER) == API_STATUS_FINISHED; }));
  // Decides the page on which the hub comes up.
  GameStatus::getInstance().returnPage = PAGE_OTHER;
  SceneTop* hub = startHubAt(rig, 99);
  ASSERT_NE(hub, nullptr);
  ASSERT_EQ(hub->currentPage(), PAGE_OTHER);
  auto* other = dynamic_cast<SceneEtcMenu*>(hub->page(PAGE_OTHER));
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(other->displayed());
  EXPECT_TRUE(other->rootLayer()->isVisible());
  EXPECT_EQ(other->rootLayer()->parent(), hub->baseLayer());
  // The book downloaded at the start fills the picture book.
  tapButton(other->menuList(), 1);
  EXPECT_EQ(other->mode(), SceneEtcMenu::MODE_BOOK);
  // The back key at the end of the tutorial returns it to its menu.
  rig.h.pressKey(engine::kKeyBack);
  EXPECT_EQ(other->mode(), SceneEtcMenu::MODE_MENU);

  // A deleted notice is gone only until the next hub start.
  const size_t notices = GameStatus::getInstance().noticeTable.size();
  // Row 0 is deleted next, so the server must have sent at least one notice.
  ASSERT_GE(notices, 1u);
  tapButton(other->menuList(), 0);
  tapButton(other->noticeList(), 0);
  DialogLayer* dialog = dialogOn(other->rootLayer());
  ASSERT_NE(dialog, nullptr);
  rig.seconds(0.2);
  // The same steps as pressDialog, which cannot be used here: it looks on the fixture's own page,
  // and in this test the page belongs to the hub.
  rig.h.tap(centreOf(dialog->menu()->children()[1].get()));
  rig.seconds(0.3);
  EXPECT_EQ(GameStatus::getInstance().noticeTable.size(), notices - 1);
  GameStatus::getInstance().returnPage = PAGE_OTHER;
  // The old hub is replaced, so `hub` and `other` must not be used any more; `hub` is fetched
  // again after the step.
  rig.h.stage().replace(SceneTop::createScene());
  rig.h.step();
  hub = rig.running<SceneTop>();
  // Waits for the switch lock as well as the page, so the new hub has finished its start before
  // the notices are counted.
  ASSERT_TRUE(rig.h.advanceUntilReal([&] { return hub->currentPage() == PAGE_OTHER && !hub->switchLocked(); }));
  // The full number is back, so the delete touched the local table and not the server's list.
  EXPECT_EQ(GameStatus::getInstance().noticeTable.size(), notices);
}

TEST_F(EtcMenu, Gallery) {
  rig.h.stage().setRenderer(std::make_unique<engine::OffscreenRenderer>(engine::Rgb{24, 28, 44}));
  GameStatus& game = GameStatus::getInstance();
  game.playerCards = {{1, 1, 0, 0, 0, 0, 1}, {2, 40, 0, 0, 0, 0, 1}, {3, 77, 0, 0, 0, 0, 1}};
  // Every odd unit up to 39 is seen, which mixes medals with blank faces in the picture. Unit 3 is
  // raised to the detail state afterwards, or the loop would overwrite it.
  for (int u = 1; u < 40; u += 2) game.unitRecode[static_cast<size_t>(u)] = GameStatus::RECODE_SEEN;
  game.unitRecode[3] = GameStatus::RECODE_DETAIL;
  fetchIllustration(3);
  game.noticeTable = {{"メンテナンスのお知らせ", "12月28日の午前2時から4時まで\nメンテナンスを行います。", 1, 0, 0, 0},
                      {"新ユニット追加", "新しいユニットが図鑑に加わりました。", 2, 0, 0, 0}};
  SceneEtcMenu* menu = open();
  EXPECT_TRUE(rig.h.screenshot(testres::galleryPath("etc_menu.png")));
  tapButton(menu->menuList(), 0);
  tapButton(menu->noticeList(), 0);
  rig.seconds(0.3);
  EXPECT_TRUE(rig.h.screenshot(testres::galleryPath("etc_notice.png")));
  pressDialog(0);
  // Goes straight from the notices to the book, without passing through the menu.
  menu->ModeChange(SceneEtcMenu::MODE_BOOK);
  rig.h.tap(centreOf(menu->bookSprite(3)));
  rig.h.step();
  EXPECT_TRUE(rig.h.screenshot(testres::galleryPath("etc_book.png")));
  menu->OpenUnitinfo();
  rig.h.step();
  EXPECT_TRUE(rig.h.screenshot(testres::galleryPath("etc_unit_detail.png")));
}
