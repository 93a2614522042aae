// The result dialog: the rewards applied once at creation, the frame-by-frame reveal with
// its count-ups, EXP bar, rank-ups and notices, the buttons and what the duel does with
// them, the stage strip, and the continue pages.
#include "duel/DuelResultDialog.h"

#include <limits>

#include "DuelDialogFixture.h"
#include "duel/DuelResultAnswer.h"
#include "duel/Unit.h"
#include "engine/fx/Rig.h"
#include "engine/fx/RigLibrary.h"
#include "engine/input/KeyCode.h"
#include "engine/nodes/TextLabel.h"
#include "engine/stage/Stage.h"

namespace {

using duelfixture::textOf;
using Reward = DuelResultDialog::_REWARD_LIST;

// Fills the fields that the dialog's tests tell battles apart by; quest and stage names are the
// same in all rows.
QuestData::QesStatus_Data battle(int id, int quest, int stage, int leader) {
  QuestData::QesStatus_Data row;
  row.battleId = id;
  row.questId = quest;
  row.stageNo = stage;
  row.leaderUnitId = leader;
  row.questName = "はじまりの森";
  row.stageName = "森の入口";
  return row;
}

class DuelResultDialogTest : public duelfixture::DuelDialogFixture {
 protected:
  // The base SetUp comes first and the game state is written over it. Quest 1 has three battles in
  // stage 1 and one in stage 2, and the current battle is the middle one of the three, so there is
  // a battle before it and one after it.
  void SetUp() override {
    DuelDialogFixture::SetUp();
    GameStatus& game = GameStatus::getInstance();
    // Spans of 100, 150, 200 and 300 EXP.
    game.rankTable = {{1, 100, 1, 0, 180, 0}, {2, 150, 2, 100, 185, 0}, {3, 200, 3, 250, 190, 0}, {4, 300, 4, 450, 195, 0}};
    game.questData.rows = {battle(11, 1, 1, 17), battle(12, 1, 1, 40), battle(13, 1, 1, 100), battle(14, 1, 2, 40),
                           battle(15, 2, 1, 17)};
    game.currentBattle = game.questData.rows[1];
    game.playerStatus.rank = 1;
    game.playerStatus.exp = 0;
  }
  PlayerStatus& player() { return GameStatus::getInstance().playerStatus; }
  DuelResultDialog* open(const Reward& reward, DuelResultDialog::E_DIALOG_TYPE type = DuelResultDialog::E_DIALOG_QUEST_RESULT,
                         bool won = true) {
    // create() already adds the rewards to the player; the opening action only shows the dialog.
    // Player values such as gold or EXP must therefore be set before open() is called.
    dialog = DuelResultDialog::create(type, reward, 410, won);
    layer->add(dialog, 90);
    dialog->run(dialog->GetOpenAction());
    return dialog;
  }
  engine::Menu* buttons() const { return dialog->getQuestButton(); }
  // Steps until the state is reached; the frames it took.
  int stepsTo(int state, int most = 400) {
    // A frame is stepped before the state is read, so the result is at least 1. When the state
    // does not come up within the limit the result is -1, which is why callers compare it with 0.
    for (int n = 1; n <= most; ++n) {
      h.step();
      if (dialog->getUpdateState() == state) return n;
    }
    return -1;
  }
  // Presses "O　K" on the front notice of the dialog.
  void closeNotice() {
    engine::MenuButton* ok = nullptr;
    for (const auto& child : dialog->get_Layer()->children()) {
      if (auto* found = duelfixture::buttonLabelled(child.get(), "O　K"); found && child.get() != buttons()->parent()) ok = found;
    }
    ASSERT_TRUE(ok);
    h.tap(duelfixture::centreOf(ok));
  }
  std::string nextExpText() const { return textOf(dialog->getnextExpLabel()); }

  DuelResultDialog* dialog = nullptr;
};

}  // namespace

TEST_F(DuelResultDialogTest, AnEmptyWinRevealsOneStepAFrameAfterHalfACountAndThenEnablesItsButtons) {
  open(Reward{});
  EXPECT_FALSE(buttons()->isEnabled());
  EXPECT_EQ(buttons()->children()[0]->displayedColour(), engine::Rgb(166, 166, 166));
  EXPECT_EQ(stepsTo(1), 30);
  std::vector<int> states;
  for (int i = 0; i < 7; ++i) {
    h.step();
    states.push_back(dialog->getUpdateState());
  }
  // One state passes per frame when there is nothing to count. State 4 is the rank-up notice and 7
  // the picture-book notice; neither has a reason to appear, so both are skipped. State 9 is the
  // last and stays.
  EXPECT_EQ(states, (std::vector<int>{2, 3, 5, 6, 8, 9, 9}));
  EXPECT_TRUE(buttons()->isEnabled());
  EXPECT_EQ(buttons()->children()[0]->displayedColour(), engine::Rgb(255, 255, 255));
  EXPECT_EQ(textOf(dialog->getQuestGoldLabel()), "0枚");
  EXPECT_FALSE(duelfixture::labelsReading(dialog, "なし").empty());
}

// While the reveal runs a button reads as out of use letters and all; no label reaches the
// rim of its button.
TEST_F(DuelResultDialogTest, TheButtonsLettersGreyWithThemAndStayClearOfTheRim) {
  constexpr float kRoom = 16;  // on either side, past the button's rim
  open(Reward{});
  // Finds the text inside a button's DecorateLabel, or null if it has none. The grey is read as
  // the displayed colour, so it counts whether it was set on the letters or passed down from the
  // button.
  auto lettersOf = [](const engine::Node* button) -> const engine::TextLabel* {
    for (const auto& child : button->children())
      if (const auto* label = dynamic_cast<const DecorateLabel*>(child.get())) return label->label();
    return nullptr;
  };
  ASSERT_EQ(buttons()->children().size(), 2u);
  for (const auto& button : buttons()->children()) {
    const engine::TextLabel* letters = lettersOf(button.get());
    ASSERT_TRUE(letters);
    EXPECT_EQ(letters->displayedColour(), DuelResultDialog::kGrey) << letters->text();
    EXPECT_LE(letters->contentSize().w, button->contentSize().w - 2 * kRoom) << letters->text();
  }
  ASSERT_GT(stepsTo(9), 0);
  for (const auto& button : buttons()->children())
    EXPECT_EQ(lettersOf(button.get())->displayedColour(), DuelResultDialog::kWhite) << lettersOf(button.get())->text();
}

TEST_F(DuelResultDialogTest, TheCountUpsAndTheBarFollowTheFrames) {
  player().exp = 20;
  Reward reward;
  reward.goldNum = 120;
  reward.expNum = 30;
  open(reward);
  // The player's EXP is 20 + 30 = 50 at once, while the dialog still shows the 20 from before: 20
  // of a span of 100 fills 20 percent and leaves 80.
  EXPECT_EQ(player().exp, 50);
  EXPECT_EQ(dialog->getQuestBeforeExpNum(), 20);
  EXPECT_EQ(dialog->getQuestTargetExpNum(), 100);
  EXPECT_FLOAT_EQ(dialog->getExpBarTimer()->percent(), 20);
  EXPECT_EQ(nextExpText(), "あと80");
  ASSERT_EQ(stepsTo(1), 30);
  // The first frame of a count-up shows 0 and the 61st the full amount, so frame n shows 120 * (n
  // - 1) / 60: 30 at frame 16, 60 at frame 31 and 118 at frame 60. The frame numbers are totals,
  // which is why the loop steps only the difference.
  const std::pair<int, std::string> gold[] = {{1, "0枚"}, {16, "30枚"}, {31, "60枚"}, {60, "118枚"}};
  int done = 0;
  for (auto [frames, text] : gold) {
    h.step(frames - done);
    done = frames;
    EXPECT_EQ(textOf(dialog->getQuestGoldLabel()), text) << frames;
    EXPECT_EQ(dialog->getUpdateState(), 1);
  }
  h.step();
  EXPECT_EQ(textOf(dialog->getQuestGoldLabel()), "120枚");
  EXPECT_EQ(dialog->getUpdateState(), 2);
  h.step(31);
  EXPECT_EQ(textOf(dialog->getQuestExpLabel()), "15");
  // The EXP count-up ends at its 61st frame, so the last of these 31 already belongs to the bar.
  // Thirty more bring the bar to its 31st frame, where half of the 30 EXP has moved: 20 + 15 = 35
  // percent, with 65 left.
  h.step(31);
  EXPECT_EQ(textOf(dialog->getQuestExpLabel()), "30");
  EXPECT_EQ(dialog->getUpdateState(), 3);
  h.step(30);
  EXPECT_EQ(nextExpText(), "あと65");
  EXPECT_FLOAT_EQ(dialog->getExpBarTimer()->percent(), 35);
  // The bar needs 30 more frames, and then the states after it take one frame each.
  EXPECT_EQ(stepsTo(9), 33);
  EXPECT_EQ(nextExpText(), "あと50");
  EXPECT_FLOAT_EQ(dialog->getExpBarTimer()->percent(), 50);
  EXPECT_EQ(player().rank, 1);
  EXPECT_EQ(player().exp, 50);  // added once, at creation
}

TEST_F(DuelResultDialogTest, EnoughExpForTwoRanksFillsTheBarTwiceWithANoticeEach) {
  player().stamina = 3;
  player().crystal = 5;
  Reward reward;
  reward.expNum = 260;
  open(reward);
  ASSERT_GT(stepsTo(4), 0);
  EXPECT_EQ(player().rank, 2);
  EXPECT_EQ(player().crystal, 6);
  EXPECT_EQ(player().stamina, player().staminaMax);
  EXPECT_TRUE(dialog->getfRanckUpDialog());
  EXPECT_FALSE(duelfixture::labelsReading(dialog, "ランクアップ！").empty());
  h.step(30);
  EXPECT_EQ(dialog->getUpdateState(), 4);  // waits for the notice
  // Stamina was refilled by the first rank-up. It is lowered again so that the check after the
  // second one proves a refill of its own.
  player().stamina = 3;
  closeNotice();
  h.step(10);
  EXPECT_FALSE(dialog->getfRanckUpDialog());
  EXPECT_EQ(dialog->getQuestTargetExpNum(), 150);
  // 260 EXP less the first span of 100 leaves 160, which is more than the second span of 150, so
  // another rank-up follows. The last 10 are shown against the third span of 200: 5 percent, with
  // 190 to go.
  EXPECT_EQ(dialog->getQuestExpNum(), 160);
  ASSERT_GT(stepsTo(4), 0);
  EXPECT_EQ(player().rank, 3);
  EXPECT_EQ(player().crystal, 7);
  EXPECT_EQ(player().stamina, player().staminaMax);
  closeNotice();
  ASSERT_GT(stepsTo(9), 0);
  EXPECT_EQ(player().rank, 3);
  EXPECT_EQ(dialog->getQuestExpNum(), 10);
  EXPECT_EQ(nextExpText(), "あと190");
  EXPECT_FLOAT_EQ(dialog->getExpBarTimer()->percent(), 5);
  EXPECT_EQ(player().exp, 260);
}

TEST_F(DuelResultDialogTest, ExpThatExactlyReachesTheSpanRanksUpAndStartsTheNextSpanEmpty) {
  player().exp = 40;
  Reward reward;
  // 40 + 60 meets the span of 100 exactly. Reaching the span is enough for the rank-up, and
  // nothing is carried over into the next span of 150.
  reward.expNum = 60;
  open(reward);
  ASSERT_GT(stepsTo(4), 0);
  EXPECT_EQ(player().rank, 2);
  closeNotice();
  ASSERT_GT(stepsTo(5), 0);
  EXPECT_EQ(dialog->getQuestExpNum(), 0);
  EXPECT_EQ(dialog->getQuestBeforeExpNum(), 0);
  EXPECT_EQ(nextExpText(), "あと150");
  EXPECT_FLOAT_EQ(dialog->getExpBarTimer()->percent(), 0);
  EXPECT_GT(stepsTo(9), 0);
  EXPECT_EQ(player().rank, 2);
}

TEST_F(DuelResultDialogTest, TicketsBeyondTheCapAreHeldAndNoticedBeforeThePictureBook) {
  player().ticket = 4;
  Reward reward;
  reward.ticketNum = 3;
  reward.coinNum = 50;
  reward.expNum = 10;
  reward.releaseBookUnitId = 40;
  open(reward);
  // 4 + 3 tickets are held at the cap of 5, and the notice flag is set at creation although the
  // notice itself comes later. The coins are not added, because tickets are the kind of reward
  // that is given here.
  EXPECT_EQ(player().ticket, 5);
  EXPECT_EQ(player().gold, 0);
  EXPECT_TRUE(dialog->getfTicketOverDialog());
  EXPECT_FALSE(duelfixture::labelsReading(dialog, "獲得アイテム").empty());
  EXPECT_FALSE(duelfixture::labelsReading(dialog, "3枚").empty());
  const auto notice = [this] { return duelfixture::labelsReading(dialog, "対戦チケットをこれ以上所持することができません"); };
  ASSERT_GT(stepsTo(5), 0);
  EXPECT_TRUE(notice().empty());  // not before the EXP reveal has ended
  // The notice appears in the frame after state 5, and the reveal then stays in state 6 until it
  // is closed. The picture-book notice follows only after that, so the two do not lie over each
  // other.
  h.step();
  EXPECT_EQ(notice().size(), 1u);
  h.step(20);
  EXPECT_EQ(dialog->getUpdateState(), 6);
  closeNotice();
  ASSERT_EQ(stepsTo(7), 7);  // the tap and the notice's shrink
  EXPECT_TRUE(dialog->getfReleaseUnitDialog());
  EXPECT_FALSE(duelfixture::labelsReading(dialog, "- 図鑑解放 -").empty());
  auto* book = duelfixture::findNode<DialogLayer>(dialog, [](DialogLayer*) { return true; });
  ASSERT_TRUE(book);
  EXPECT_EQ(book->windowLayer()->childByName("frame")->contentSize(), engine::Size2(512, 390));
  h.step(10);
  tapButton(book, "O　K");
  EXPECT_FALSE(dialog->getfReleaseUnitDialog());
  EXPECT_GT(stepsTo(9), 0);
}

TEST_F(DuelResultDialogTest, ThePictureBookNoticeWaitsForItsButtonWhateverTheBackKey) {
  Reward reward;
  reward.releaseBookUnitId = 40;
  open(reward);
  ASSERT_GT(stepsTo(7), 0);
  auto* book = duelfixture::findNode<DialogLayer>(dialog, [](DialogLayer*) { return true; });
  ASSERT_TRUE(book);
  // The back key must neither close the notice nor move the reveal on. The child count is what
  // shows that the notice is still open.
  h.pressKey(engine::kKeyBack);
  h.step(10);
  EXPECT_FALSE(book->children().empty());  // still open
  EXPECT_EQ(dialog->getUpdateState(), 7);
  tapButton(book, "O　K");
  EXPECT_GT(stepsTo(9), 0);
}

TEST_F(DuelResultDialogTest, ASpanOfZeroOrLessEndsTheRankUps) {
  struct Case {
    int secondSpan;
    int exp;
    int rank;
    int crystal;
  };
  // Rank 1 spans 100; a second rank of span 0 or less gives no further rank for nothing.
  for (const Case& c : {Case{0, 260, 2, 1}, Case{-50, 260, 2, 1}, Case{0, 100, 2, 1}, Case{150, 260, 3, 2}}) {
    GameStatus::getInstance().rankTable[1].exp = c.secondSpan;
    player().rank = 1;
    player().exp = 0;
    player().crystal = 0;
    Reward reward;
    reward.expNum = c.exp;
    open(reward);
    // The loop ends when no further notice comes within stepsTo's 400 frames, which is also time
    // enough to reach the final state. The limit of 4 keeps the test finite if the ranks did not
    // stop.
    for (int notices = 0; notices < 4 && stepsTo(4) > 0; ++notices) {
      closeNotice();
      h.step(10);
    }
    EXPECT_EQ(dialog->getUpdateState(), 9) << c.secondSpan;
    EXPECT_EQ(player().rank, c.rank) << c.secondSpan;
    EXPECT_EQ(player().crystal, c.crystal) << c.secondSpan;
    dialog->detach();
  }
}

TEST_F(DuelResultDialogTest, OneKindOfRewardIsAddedUnitsBeforeTicketsBeforeCoins) {
  struct Case {
    std::vector<int> units;
    int tickets;
    int coins;
    size_t cards;
    int ticket;
    int gold;
    const char* title;
  };
  // The first kind that is present wins and the others are dropped: with units the tickets stay at
  // 0 and the gold at 9990. Gold is held at 9999 and tickets at 5. Adding the largest int to 9990
  // would overflow a plain int sum, so that case also guards the order of adding and limiting.
  const Case cases[] = {
      {{17, 100}, 2, 100, 2, 0, 9990, "獲得ユニット"},
      {{}, 2, 100, 0, 2, 9990, "獲得アイテム"},
      {{}, 0, 100, 0, 0, 9999, "獲得コイン"},
      {{}, 40000, 0, 0, 5, 9990, "獲得アイテム"},
      {{}, 0, std::numeric_limits<int>::max(), 0, 0, 9999, "獲得コイン"},
  };
  for (const Case& c : cases) {
    GameStatus::getInstance().playerCards.clear();
    player().ticket = 0;
    player().gold = 9990;
    Reward reward;
    reward.unitIds = c.units;
    reward.ticketNum = c.tickets;
    reward.coinNum = c.coins;
    open(reward);
    h.step(200);
    EXPECT_EQ(GameStatus::getInstance().playerCards.size(), c.cards) << c.title;
    EXPECT_EQ(player().ticket, c.ticket) << c.title;
    EXPECT_EQ(player().gold, c.gold) << c.title;
    EXPECT_EQ(duelfixture::labelsReading(dialog, c.title).size(), 1u) << c.title;
    dialog->detach();
  }
  const auto& cards = GameStatus::getInstance().playerCards;
  ASSERT_EQ(cards.size(), 0u);
}

TEST_F(DuelResultDialogTest, WonUnitsAreShownAsCardsSpreadOverTheRewardPlace) {
  Reward reward;
  reward.unitIds = {17, 100};
  open(reward);
  std::vector<Unit*> shown;
  // The lambda takes itself as a parameter because it cannot call itself by name. It collects the
  // units in tree order, and the checks below rely on that order matching the rewards.
  auto walk = [&](auto& self, engine::Node* node) -> void {
    if (auto* unit = dynamic_cast<Unit*>(node)) shown.push_back(unit);
    for (const auto& child : node->children()) self(self, child.get());
  };
  walk(walk, dialog);
  ASSERT_EQ(shown.size(), 2u);
  const engine::Size2 w = shown[0]->parent()->contentSize();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(shown[size_t(i)]->getUnitId(), i == 0 ? 17 : 100);
    // The first card stands 65 left of three quarters of the width and the next one 100 further
    // right, both 50 below the middle.
    EXPECT_EQ(shown[size_t(i)]->position(), engine::Vec2(w.w * 3 / 4 - 100 + 50 - 15 + 100.0f * float(i), w.h / 2 - 50));
    EXPECT_TRUE(shown[size_t(i)]->isVisible());
    EXPECT_FALSE(shown[size_t(i)]->getLockArmature()->isVisible());
    EXPECT_EQ(shown[size_t(i)]->getReleaseGrade(), 1);
  }
  const auto& cards = GameStatus::getInstance().playerCards;
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].unitId, 17);
  EXPECT_EQ(cards[1].unitId, 100);
  EXPECT_EQ(cards[1].serial, 2u);
}

TEST_F(DuelResultDialogTest, TheButtonsWorkOnlyAfterTheRevealAndTheDuelAnswersThem) {
  int left = 0, next = 0;
  const DuelResultAnswer::SceneSide side{[&] { ++left; }, [&] { ++next; }, nullptr};
  open(Reward{});
  ASSERT_EQ(buttons()->children().size(), 2u);
  const float w = buttons()->parent()->contentSize().w;
  EXPECT_EQ(duelfixture::buttonLabelled(dialog, "デッキ編集")->position(), engine::Vec2(w / 4, -320));
  EXPECT_EQ(duelfixture::buttonLabelled(dialog, "次へ")->position(), engine::Vec2(w * 3 / 4, -320));
  h.step(10);
  // A tap during the reveal must leave no trace: nothing is recorded as pressed, so the answer has
  // nothing to act on and returns false.
  tapButton(dialog, "デッキ編集");
  EXPECT_EQ(dialog->getPushNum(), DuelResultDialog::E_PUSH_NONE);
  EXPECT_FALSE(DuelResultAnswer::answer(*dialog, side));
  ASSERT_GT(stepsTo(9), 0);

  // Too many owned units: the limit's refusal, and nothing pressed.
  GameStatus::getInstance().playerCards.resize(size_t(player().unitNumber) + 1);
  tapButton(dialog, "次へ");
  EXPECT_EQ(refusals.size(), 1u);
  EXPECT_EQ(dialog->getPushNum(), DuelResultDialog::E_PUSH_NONE);
  GameStatus::getInstance().playerCards.clear();
  h.audio().clearCalls();
  tapButton(dialog, "次へ");
  EXPECT_TRUE(unitfixture::played(h.audio(), "se_009"));
  EXPECT_EQ(dialog->getPushNum(), DuelResultDialog::E_PUSH_NEXT);
  // Answering uses up the push: the matching callback runs once and the push goes back to none.
  // The dialog stays open here because the callback only counts, so the second button can be tried
  // on the same dialog.
  EXPECT_TRUE(DuelResultAnswer::answer(*dialog, side));
  EXPECT_EQ(next, 1);
  EXPECT_EQ(dialog->getPushNum(), DuelResultDialog::E_PUSH_NONE);

  tapButton(dialog, "デッキ編集");
  EXPECT_EQ(dialog->getPushNum(), DuelResultDialog::E_PUSH_DECK_EDIT);
  EXPECT_TRUE(DuelResultAnswer::answer(*dialog, side));
  EXPECT_EQ(left, 1);
  // The hub page is made at the end of the closing action, not in the answer itself. Nine frames
  // later the dialog is hidden and the hub is there, with page 4 for the deck edit.
  EXPECT_EQ(hubsMade, 0);  // after the close action
  h.step(9);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(hubsMade, 1);
  EXPECT_EQ(GameStatus::getInstance().returnPage, 4);
  EXPECT_FALSE(DuelResultAnswer::answer(*dialog, side));
}

TEST_F(DuelResultDialogTest, TheStagesLastBattleOffersOneOkBackToTheQuestPage) {
  // Battle 13 is the last row of quest 1, stage 1. No battle follows it, so the single button
  // takes the place of the pair and leads to page 2.
  GameStatus::getInstance().currentBattle = GameStatus::getInstance().questData.rows[2];
  open(Reward{});
  ASSERT_EQ(buttons()->children().size(), 1u);
  EXPECT_EQ(duelfixture::buttonLabelled(dialog, "O　K")->position(), engine::Vec2(buttons()->parent()->contentSize().w / 2, -320));
  ASSERT_GT(stepsTo(9), 0);
  tapButton(dialog, "O　K");
  EXPECT_EQ(dialog->getPushNum(), DuelResultDialog::E_PUSH_QUEST_OK);
  EXPECT_TRUE(DuelResultAnswer::answer(*dialog, {}));
  h.step(9);
  EXPECT_EQ(hubsMade, 1);
  EXPECT_EQ(GameStatus::getInstance().returnPage, 2);
}

TEST_F(DuelResultDialogTest, TheStageStripShowsTheBattlesSoFarAndMovesTheNextArrow) {
  // The duel loads the arrow with its armatures; this dialog stands alone here.
  ASSERT_TRUE(engine::RigLibrary::shared().loadFile("icon_quest_next/icon_quest_next.ExportJson"));
  open(Reward{});
  engine::Node* strip = nullptr;
  for (const auto& child : dialog->get_Layer()->children()) {
    if (unitfixture::shows(child.get(), "window_quest_now.png")) strip = child.get();
  }
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->position(), engine::Vec2(320, 480 - 200));
  std::vector<engine::Node*> faces;
  std::vector<engine::Rig*> arrows;
  for (const auto& child : strip->children()) {
    // The strip mixes faces and arrows among its children. Rigs are taken as arrows and the rest
    // as faces, each in the order they were added.
    if (auto* rig = dynamic_cast<engine::Rig*>(child.get())) arrows.push_back(rig);
    else faces.push_back(child.get());
  }
  ASSERT_EQ(faces.size(), 3u);
  // With these numbers x0 is 64 + 48 = 112 and the step (512 - 224) / 2 = 144, so the three faces
  // stand at 112, 256 and 400.
  const float x0 = (256 >> 2) + 48, step = float(int((512 - 2 * x0) / 2));
  const char* shown[] = {"unit_face_00017.png", "unit_face_00040.png", "unit_face_00000.png"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(faces[i]->position(), engine::Vec2(x0 + step * float(i), 80)) << i;
    EXPECT_TRUE(unitfixture::shows(faces[i], shown[i])) << i;
    // Only the current battle's face, the middle one, carries a child. The battle after it is
    // shown with the picture of unit 0 and not with its own leader.
    EXPECT_EQ(faces[i]->children().size(), i == 1 ? 1u : 0u) << i;
  }
  ASSERT_EQ(arrows.size(), 2u);
  h.step(5);
  // The arrow to the battle already reached has moved to x 177 and rests at frame 15. The arrow to
  // the next battle, at 328, is still running.
  EXPECT_EQ(arrows[0]->position(), engine::Vec2(x0 + step / 2 - 7, 80));
  EXPECT_TRUE(arrows[0]->isPaused());
  EXPECT_EQ(arrows[0]->currentFrame(), 15);
  EXPECT_EQ(arrows[1]->position(), engine::Vec2(x0 + step * 1.5f, 80));
  EXPECT_FALSE(arrows[1]->isPaused());
}

TEST_F(DuelResultDialogTest, AStageOfOneBattleShowsOneFaceCentredAndNoArrow) {
  // Battle 14 is alone in its stage. With one face there is no distance to divide, so it is placed
  // at half the strip's width.
  GameStatus::getInstance().currentBattle = GameStatus::getInstance().questData.rows[3];
  open(Reward{});
  engine::Node* strip = dialog->get_Layer()->children().back().get();
  ASSERT_TRUE(unitfixture::shows(strip, "window_quest_now.png"));
  ASSERT_EQ(strip->children().size(), 1u);
  EXPECT_EQ(strip->children()[0]->position(), engine::Vec2(strip->contentSize().w / 2, 80));
  EXPECT_TRUE(unitfixture::shows(strip->children()[0].get(), "unit_face_00040.png"));
}

TEST_F(DuelResultDialogTest, OpeningAndClosingScaleTheDialogWhichKeepsTouchesOnlyWhileShown) {
  unitfixture::BoardTouches board(layer);
  const int& reachedBoard = board.count;
  dialog = DuelResultDialog::create(DuelResultDialog::E_DIALOG_QUEST_RESULT, Reward{}, 410, true);
  layer->add(dialog, 90);
  // The dialog is already on the layer but not shown, so the tap goes through to the board. It is
  // held back while the dialog is open and goes through again after closing.
  h.tap({320, 100});
  EXPECT_EQ(reachedBoard, 1);
  dialog->run(dialog->GetOpenAction());
  // The opening action does not show the dialog until its first frame has run.
  EXPECT_FALSE(dialog->isVisible());
  h.step(1);
  EXPECT_TRUE(dialog->isVisible());
  h.step(5);
  EXPECT_EQ(dialog->scale(), 1);
  h.tap({320, 100});
  EXPECT_EQ(reachedBoard, 1);
  // With false the dialog is hidden but stays on its layer, so it can be opened again below. With
  // true it is also taken off its parent.
  dialog->run(dialog->GetCloseAction(false));
  h.step(10);
  EXPECT_FALSE(dialog->isVisible());
  h.tap({320, 100});
  EXPECT_EQ(reachedBoard, 2);
  dialog->run(dialog->GetOpenAction());
  h.step(6);
  // Holds a reference of its own, because the close below removes the dialog from the layer and
  // its visibility and parent are still read afterwards.
  const engine::RcPtr<DuelResultDialog> held(dialog);
  dialog->run(dialog->GetCloseAction(true));
  h.step(10);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->parent(), nullptr);
}

TEST_F(DuelResultDialogTest, TheQuestContinueAnswersAtOnceAndItsNoGivesTheBattleUp) {
  int continues = 0;
  DuelResultAnswer::SceneSide side;
  side.continueQuest = [&] { ++continues; };
  GameStatus::getInstance().setContinue(12);
  open(Reward{}, DuelResultDialog::E_DIALOG_QUEST_CONTINUE, false);
  // This page has no reveal to wait for, so its buttons work after a few frames.
  h.step(5);
  EXPECT_FALSE(duelfixture::labelsReading(dialog, "コンティニュー").empty());
  tapButton(dialog, "はい");
  EXPECT_EQ(dialog->getPushNum(), DuelResultDialog::E_PUSH_CONTINUE_YES);
  EXPECT_TRUE(DuelResultAnswer::answer(*dialog, side));
  EXPECT_EQ(continues, 1);
  // Yes has only run the counting callback and left the dialog open, so No can be pressed next. No
  // clears the stored battle 12 to 0 and goes back to the quest page.
  tapButton(dialog, "いいえ");
  EXPECT_EQ(dialog->getPushNum(), DuelResultDialog::E_PUSH_CONTINUE_NO);
  EXPECT_TRUE(DuelResultAnswer::answer(*dialog, side));
  EXPECT_EQ(GameStatus::getInstance().getContinue(), 0);
  h.step(9);
  EXPECT_EQ(hubsMade, 1);
  EXPECT_EQ(GameStatus::getInstance().returnPage, 2);
}

TEST_F(DuelResultDialogTest, TheDuelContinueRetrySpendsThreeCrystals) {
  const DuelResultAnswer::SceneSide side;
  // Two crystals are one short of the price, so the retry is refused and nothing is taken. With 4
  // the price of 3 is paid as the button is pressed, before any answer is given.
  player().crystal = 2;
  open(Reward{}, DuelResultDialog::E_DIALOG_DUEL_CONTINUE, false);
  h.step(5);
  tapButton(dialog, "再挑戦");
  EXPECT_EQ(refusals.size(), 1u);
  EXPECT_EQ(dialog->getPushNum(), DuelResultDialog::E_PUSH_NONE);
  EXPECT_EQ(player().crystal, 2);
  player().crystal = 4;
  tapButton(dialog, "再挑戦");
  EXPECT_EQ(dialog->getPushNum(), DuelResultDialog::E_PUSH_DUEL_RETRY);
  EXPECT_EQ(player().crystal, 1);
  // An answer of false leaves the push as it was, so that its proper receiver can still read it.
  EXPECT_FALSE(DuelResultAnswer::answer(*dialog, side));  // the duel lobby's, not a quest page's
  EXPECT_EQ(dialog->getPushNum(), DuelResultDialog::E_PUSH_DUEL_RETRY);
}

TEST_F(DuelResultDialogTest, TheNormalDuelPageCountsItsRewardAndEnablesOk) {
  Reward reward;
  reward.goldNum = 60;
  open(reward, DuelResultDialog::E_DIALOG_NORMAL_DUEL, false);
  EXPECT_FALSE(duelfixture::labelsReading(dialog, "結果：敗北").empty());
  EXPECT_EQ(duelfixture::labelsReading(dialog, "なし").size(), 1u);  // no tradeable rank
  // 30 frames of waiting, 61 for the gold to count up, and one more for the step that follows it.
  EXPECT_EQ(stepsTo(3), 30 + 61 + 1);
  EXPECT_EQ(textOf(dialog->getQuestGoldLabel()), "60枚");
  // The gold is only displayed on this page; the player's own amount is not changed by it.
  EXPECT_EQ(player().gold, 0);
  tapButton(dialog, "O　K");
  EXPECT_EQ(dialog->getPushNum(), DuelResultDialog::E_PUSH_DUEL_OK);
}
