// The tutorial page: its six titles and texts, the frame that fits the text, opening,
// closing with "O　K" and the touches it keeps from the board while open.
#include "duel/DuelTutorialDialog.h"

#include "DuelDialogFixture.h"
#include "engine/input/InputHub.h"

namespace {

using duelfixture::centreOf;
using unitfixture::played;
using Page = DuelTutorialDialog::E_TEXT_TYPE;

// Fixture with a freshly created, still closed page on the layer and a listener behind it that
// stands in for the board. A touch the page keeps leaves boardTouches unchanged, and one it lets
// through raises it by one.
class DuelTutorialDialogTest : public duelfixture::DuelDialogFixture {
 protected:
  void SetUp() override {
    // The base fixture has to be set up first, since layer and h, used from here on, belong to it.
    DuelDialogFixture::SetUp();
    page = DuelTutorialDialog::create(DuelTutorialDialog::TEXT_BATTLE_END, 1000);
    ASSERT_TRUE(page);
    layer->add(page, 100);
    board = engine::TouchListener::create();
    // Returning true claims the touch, as a real board would. The count rises only for touches
    // that got past the page.
    board->onBegan = [this](const engine::Touch&) {
      ++boardTouches;
      return true;
    };
    h.stage().input().addTouchListener(board.get(), layer);
  }
  void TearDown() override {
    // The listener's callback captures this fixture, so it is taken off the input hub before the
    // base is torn down, while h still gives access to the stage.
    h.stage().input().remove(board.get());
    DuelDialogFixture::TearDown();
  }
  // Ten steps are enough for the opening scale to reach 1, so callers start from a page that is at
  // rest.
  void open() {
    page->run(page->GetOpenAction());
    h.step(10);
  }
  std::string infoShown() const { return page->getInfoLabel()->label()->text(); }

  DuelTutorialDialog* page = nullptr;
  engine::RcPtr<engine::TouchListener> board;
  int boardTouches = 0;
};

TEST_F(DuelTutorialDialogTest, EachPageHasItsTitleAndTextAndOtherValuesNone) {
  struct Case {
    // A plain int, so that the last two rows can hold 6 and -1, which lie just outside the six
    // pages and must give an empty title.
    int page;
    const char* title;
    const char* textStart;
  };
  const Case cases[] = {
      {0, "-召喚と攻撃-", "画面の最下部にある\n#{i30}(手札)の#{i16}"},
      {1, "-バトルの終了と報酬-", "#{i30}、#{i28}(山札)を含む敵軍の\n"},
      {2, "-防御とダメージ-", "相手の場に存在する#{i16}属性と\n"},
      {3, "-スキルを持ったユニット-", "報酬としてスキルが使用可能となる#{i01}と\n"},
      {4, "-スキル使用ユニットの登場-", "スキルが使用できる#{i16}は場に召喚することで\n"},
      {5, "-「はじまりの導き」クリア-", "以上で、クエスト1はクリアとなり\n"},
      {6, "", ""},
      {-1, "", ""},
  };
  for (const Case& c : cases) {
    const std::string text = DuelTutorialDialog::GetText(Page(c.page));
    EXPECT_EQ(DuelTutorialDialog::GetTitle(Page(c.page)), c.title) << c.page;
    // A search backwards from position 0 can match only at index 0, so this is a test for how the
    // text starts.
    EXPECT_EQ(text.rfind(c.textStart, 0), 0u) << c.page;
    // Calling back() on an empty string is undefined, so the check for the closing newline is
    // limited to pages that have text.
    if (!text.empty()) {
      EXPECT_EQ(text.back(), '\n') << c.page;
    }
  }
  const std::string clear = DuelTutorialDialog::GetText(DuelTutorialDialog::TEXT_QUEST_CLEAR);
  const std::string ending = "「澄環のクイルマー」の世界を\nお楽しみください！！\n";
  // Both sizes are in bytes, so the multi-byte characters do not disturb the cut: the substring is
  // exactly as long as the expected ending.
  EXPECT_EQ(clear.substr(clear.size() - ending.size()), ending);
}

TEST_F(DuelTutorialDialogTest, ItIsBuiltClosedWithTheFrameFittedToTheText) {
  EXPECT_FALSE(page->isVisible());
  EXPECT_FALSE(page->getfShowReserve());
  EXPECT_FALSE(page->getListener()->enabled());
  EXPECT_TRUE(page->getListener()->swallows());
  EXPECT_FALSE(page->getButtons()->isEnabled());
  EXPECT_EQ(page->getTextType(), DuelTutorialDialog::TEXT_BATTLE_END);
  EXPECT_EQ(page->get_Layer()->opacity(), 128);
  EXPECT_TRUE(page->getFrameSprite()->slice(0)->texture()) << "window_00.png of the menu sheet";
  EXPECT_EQ(page->getTitleLabel()->textSize(), 35);
  // This width holds only for the text given at creation. A later SetText lays the label out at
  // 510, so it has to be checked before the loop below.
  EXPECT_EQ(page->getInfoLabel()->width(), 470);
  // Every page, with its button, stays on the screen.
  for (int type = 0; type < 6; ++type) {
    page->SetText(Page(type));
    // With 180 units of the height taken by title, button and margins, a text may be at most 780
    // high to pass.
    EXPECT_LE(page->getFrameSprite()->contentSize().h, 960) << type;
  }
  // The loop left the last page showing, so the first one is put back before the layout is
  // measured.
  page->SetText(DuelTutorialDialog::TEXT_BATTLE_END);

  const engine::Size2 frame = page->getFrameSprite()->contentSize();
  EXPECT_EQ(frame.w, 580);
  // The height follows the text. For a label 300 high the frame is 480, which puts the title at y
  // 430 and the text at y 390, while the button stays at y 50. The x of 290 is half the width of
  // 580.
  EXPECT_FLOAT_EQ(frame.h, page->getInfoLabel()->contentSize().h + 180);
  EXPECT_EQ(page->getFrameSprite()->position(), engine::Vec2(320, 480));
  EXPECT_EQ(page->getTitleLabel()->position(), engine::Vec2(290, frame.h - 50));
  EXPECT_EQ(page->getInfoLabel()->position(), engine::Vec2(290, frame.h - 90));
  engine::MenuButton* ok = duelfixture::buttonLabelled(page, "O　K");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->position(), engine::Vec2(290, 50));
}

TEST_F(DuelTutorialDialogTest, SettingAnotherPageShowsItAndRefitsTheFrame) {
  // Taken before any SetText, so it is the height of the page as it was created.
  const float shortHeight = page->getFrameSprite()->contentSize().h;
  page->SetText(DuelTutorialDialog::TEXT_QUEST_CLEAR);
  EXPECT_EQ(duelfixture::textOf(page->getTitleLabel()), "-「はじまりの導き」クリア-");
  EXPECT_NE(infoShown().find("以上で、クエスト1はクリアとなり"), std::string::npos);
  const engine::Size2 frame = page->getFrameSprite()->contentSize();
  EXPECT_GT(frame.h, shortHeight) << "the quest-clear text is longer";
  EXPECT_FLOAT_EQ(frame.h, page->getInfoLabel()->contentSize().h + 180);
  // Positions count upwards from the frame's lower edge, so a taller frame leaves the button where
  // it was and moves the title up.
  EXPECT_EQ(duelfixture::buttonLabelled(page, "O　K")->position(), engine::Vec2(290, 50));
  EXPECT_EQ(page->getTitleLabel()->position(), engine::Vec2(290, frame.h - 50));
  EXPECT_EQ(page->getInfoLabel()->width(), 510) << "from the next page on";
}

TEST_F(DuelTutorialDialogTest, WhileOpenItKeepsEveryTouchAndOKClosesIt) {
  page->SetText(DuelTutorialDialog::TEXT_SUMMON_ATTACK);
  page->run(page->GetOpenAction());
  // A single step catches the page in the middle of opening: already flagged as shown and visible,
  // but not yet at full scale.
  h.step();
  EXPECT_TRUE(page->getfShowReserve());
  EXPECT_TRUE(page->isVisible());
  EXPECT_LT(page->getFrameSprite()->scale(), 1);
  h.step(10);
  EXPECT_FLOAT_EQ(page->getFrameSprite()->scale(), 1);

  // This point is outside the frame, which spans x 30 to 610 when 580 wide and centred on 320. The
  // page must hold back touches beside its frame as well.
  h.tap({20, 20});
  EXPECT_EQ(boardTouches, 0);

  // Clearing the record first means the sound found below can only come from the tap on the
  // button.
  h.audio().clearCalls();
  // A fatal failure inside a helper only leaves that helper. The wrapper ends the test too.
  ASSERT_NO_FATAL_FAILURE(tapButton(page, "O　K"));
  EXPECT_TRUE(played(h.audio(), "se_009"));
  // Closing drops the flag and the listener at once, while the page itself is hidden only after
  // the shrinking has finished.
  EXPECT_FALSE(page->getfShowReserve());
  EXPECT_FALSE(page->getListener()->enabled());
  EXPECT_TRUE(page->isVisible()) << "still shrinking";
  h.step(10);
  EXPECT_FALSE(page->isVisible());
  EXPECT_FLOAT_EQ(page->getFrameSprite()->scale(), 0);

  // The same point as before now reaches the board, which shows that it was the open page that
  // held the earlier tap back.
  h.tap({20, 20});
  EXPECT_EQ(boardTouches, 1);
  // Opening again after a close must bring back both the full scale and the enabled buttons.
  open();
  EXPECT_FLOAT_EQ(page->getFrameSprite()->scale(), 1);
  EXPECT_TRUE(page->getButtons()->isEnabled());
}

}  // namespace
