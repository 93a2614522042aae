// Renders the duel menu and the result dialog's pages off screen into
// ${build}/duel-gallery, to be looked at.
#include <memory>

#include "DuelDialogFixture.h"
#include "duel/DeckDialog.h"
#include "duel/DuelMenu.h"
#include "duel/DuelResultDialog.h"
#include "duel/DuelTutorialDialog.h"
#include "duel/GraveDialog.h"
#include "engine/fx/RigLibrary.h"
#include "engine/gfx/OffscreenRenderer.h"

namespace {

using unitfixture::galleryPath;

// Drives the duel's dialogs into chosen states and saves a screenshot of each. The checks mostly
// ask only whether the picture could be taken, so its look is left to the eye. SetUp puts a real
// unit table, an off-screen renderer and a small quest and rank state in place. Each test then
// adds a dialog to the layer, runs its open action and steps frames until the state it wants is on
// screen.
class DuelDialogGallery : public duelfixture::DuelDialogFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first because it replaces the GameStatus with a fresh one, and
    // everything filled in below would be lost after it.
    DuelDialogFixture::SetUp();
    UnitData::getInstance().loadCsvText(engine::Files::shared().readText(UnitData::kLocalTable));
    h.stage().setRenderer(std::make_unique<engine::OffscreenRenderer>(engine::Rgb{24, 28, 44}));
    GameStatus& game = GameStatus::getInstance();
    game.rankTable = {{1, 100, 1, 0, 180, 0}, {2, 150, 2, 100, 185, 0}};
    for (int i = 0; i < 4; ++i) {
      QuestData::QesStatus_Data row;
      row.battleId = 21 + i;
      row.questId = 2;
      row.stageNo = 1;
      // The four rows get leaders 30, 37, 44 and 51, so each stage shows a different unit.
      row.leaderUnitId = 30 + 7 * i;
      row.questName = "灼熱の火山";
      row.stageName = "ふもとの村";
      game.questData.rows.push_back(row);
    }
    // The second of four rows (battle 22) is the current one, so the strip has a stage before it
    // and two after it.
    game.currentBattle = game.questData.rows[1];
    // From 40, the reward of 80 reaches 120 and passes the 100 in the rank table, which brings the
    // rank-up dialog. The reward of 20 stops at 60.
    game.playerStatus.exp = 40;
    // The stage strip's arrow, which the duel loads with its armatures.
    ASSERT_TRUE(engine::RigLibrary::shared().loadFile("icon_quest_next/icon_quest_next.ExportJson"));
  }
  DuelResultDialog* open(const DuelResultDialog::_REWARD_LIST& reward, DuelResultDialog::E_DIALOG_TYPE type) {
    DuelResultDialog* dialog = DuelResultDialog::create(type, reward, 410, true);
    layer->add(dialog, 90);
    dialog->run(dialog->GetOpenAction());
    return dialog;
  }
};

}  // namespace

TEST_F(DuelDialogGallery, TheMenuPulledOutOverTheBoard) {
  DuelMenu* menu = DuelMenu::create(10, 50, [] {});
  layer->add(menu);
  // Read before the touch, because the tab moves with the finger and the later points are measured
  // from where it began.
  const engine::Vec2 tab = duelfixture::centreOf(menu->getOpenSprite());
  h.touchBegin(0, tab);
  h.step();
  h.touchMove(0, {tab.x + 200, tab.y});
  h.step();
  h.touchMove(0, {tab.x + 460, tab.y});
  h.step();
  h.touchEnd(0, {tab.x + 460, tab.y});
  h.step(20);
  EXPECT_TRUE(h.screenshot(galleryPath("menu_open.png")));
  menu->HelpDialog(60);
  h.step(2);
  EXPECT_TRUE(h.screenshot(galleryPath("menu_help.png")));
  // A tap removes the help page, which would otherwise still cover the retire question in the next
  // picture.
  h.tap({320, 480});
  menu->RetireDialog(50);
  h.step(20);
  EXPECT_TRUE(h.screenshot(galleryPath("menu_retire.png")));
}

TEST_F(DuelDialogGallery, AQuestResultWithUnitsAndARankUp) {
  DuelResultDialog::_REWARD_LIST reward;
  reward.goldNum = 120;
  reward.expNum = 80;
  reward.unitIds = {52, 100};
  DuelResultDialog* dialog = open(reward, DuelResultDialog::E_DIALOG_QUEST_RESULT);
  h.step(120);
  EXPECT_TRUE(h.screenshot(galleryPath("result_counting.png")));
  h.advanceUntil([dialog] { return dialog->getfRanckUpDialog(); }, 300);
  h.step(10);
  EXPECT_TRUE(h.screenshot(galleryPath("result_rank_up.png")));
}

TEST_F(DuelDialogGallery, AQuestResultWithCoinsAtTheEnd) {
  DuelResultDialog::_REWARD_LIST reward;
  reward.goldNum = 60;
  reward.expNum = 20;
  reward.coinNum = 300;
  DuelResultDialog* dialog = open(reward, DuelResultDialog::E_DIALOG_QUEST_RESULT);
  // Waiting for the state rather than for a fixed number of frames lets the counting take as long
  // as the reward needs.
  h.advanceUntil([dialog] { return dialog->getUpdateState() == 9; }, 400);
  h.step(5);
  EXPECT_TRUE(h.screenshot(galleryPath("result_done.png")));
}

TEST_F(DuelDialogGallery, TheContinueOfferAndTheNormalDuelPage) {
  DuelResultDialog* offer = open({}, DuelResultDialog::E_DIALOG_QUEST_CONTINUE);
  h.step(10);
  EXPECT_TRUE(h.screenshot(galleryPath("result_continue.png")));
  // Each page is detached before the next is added, so that the pictures don't show one on top of
  // another.
  offer->detach();
  DuelResultDialog::_REWARD_LIST reward;
  reward.goldNum = 40;
  DuelResultDialog* won = open(reward, DuelResultDialog::E_DIALOG_NORMAL_DUEL);
  h.step(150);
  EXPECT_TRUE(h.screenshot(galleryPath("result_normal_duel.png")));
  won->detach();
  reward.tradeRank = 5;
  // Made by hand because open() passes true as the last argument and this page needs false.
  DuelResultDialog* lost = DuelResultDialog::create(DuelResultDialog::E_DIALOG_NORMAL_DUEL, reward, 410, false);
  layer->add(lost, 90);
  lost->run(lost->GetOpenAction());
  h.step(150);
  EXPECT_TRUE(h.screenshot(galleryPath("result_normal_duel_trade.png")));
}

TEST_F(DuelDialogGallery, TheGraveListWithAUnitWindowAndTheDeckList) {
  // The dialog is given raw pointers, so this second list holds the references that keep the units
  // alive while it is used.
  std::vector<engine::RcPtr<Unit>> kept;
  std::vector<Unit*> grave;
  for (int id : {3, 17, 30, 41, 52, 64, 77, 100}) {
    kept.emplace_back(Unit::create());
    kept.back()->SetUnitData(id, 1, 3, true);
    grave.push_back(kept.back().get());
  }
  GraveDialog* list = GraveDialog::create(grave, 120, [] {});
  layer->add(list);
  list->run(list->GetOpenAction());
  h.step(20);
  // The list shows the newest card first, so index 2 is the third from the end of the grave, unit
  // 64.
  h.tap(duelfixture::centreOf(list->getpUnits()[2]->getUnitSprite()));
  h.step(20);
  EXPECT_TRUE(h.screenshot(galleryPath("grave_list.png")));
  list->detach();

  DeckDialog* deck = DeckDialog::create(14, 120);
  layer->add(deck);
  deck->run(deck->GetOpenAction());
  h.step(20);
  EXPECT_TRUE(h.screenshot(galleryPath("deck_list.png")));
}

TEST_F(DuelDialogGallery, TutorialPages) {
  DuelTutorialDialog* page = DuelTutorialDialog::create(DuelTutorialDialog::TEXT_BATTLE_END, 1000);
  layer->add(page, 100);
  // One dialog serves all three pages: the text is swapped while it is closed, and the close
  // action runs before the next swap.
  for (auto [type, file] : {std::pair{DuelTutorialDialog::TEXT_SUMMON_ATTACK, "tutorial_summon_attack.png"},
                            std::pair{DuelTutorialDialog::TEXT_BATTLE_END, "tutorial_battle_end.png"},
                            std::pair{DuelTutorialDialog::TEXT_DEFENCE_DAMAGE, "tutorial_defence_damage.png"}}) {
    page->SetText(type);
    page->run(page->GetOpenAction());
    h.step(10);
    EXPECT_TRUE(h.screenshot(galleryPath(file)));
    page->run(page->GetCloseAction());
    h.step(10);
  }
}
