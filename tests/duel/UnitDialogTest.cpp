// The unit window: its place, the copy of the card, the caller's buttons, opening, closing
// and which touches it keeps.
#include "duel/UnitDialog.h"

#include "UnitFixture.h"
#include "engine/act/Act.h"
#include "engine/input/InputHub.h"
#include "engine/nodes/MenuButton.h"

namespace {

using unitfixture::played;
using unitfixture::shows;

// Fixture with a closed unit window on the layer, created without a unit or buttons. The tests
// fill it through Setting and, where the touches or the animation matter, open it afterwards.
class UnitDialogTest : public unitfixture::UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    dialog = UnitDialog::create(-1, nullptr, 0);
    ASSERT_TRUE(dialog);
    layer->add(dialog, 15);
  }
  // Puts a face-up unit on the layer to serve as the original that Setting is given. The side is 0
  // unless a test needs the other one.
  Unit* card(int unitId, int side = 0) {
    Unit* unit = Unit::create();
    unit->SetUnitData(unitId, side, 3, true);
    unit->SetUnitVisible(true, true, true, true, false);
    layer->add(unit);
    return unit;
  }
  // A menu of n buttons whose taps are counted by index.
  engine::Menu* menuOf(int n) {
    engine::Menu* menu = engine::Menu::create();
    for (int i = 0; i < n; ++i) {
      // The index is captured by value, so each button keeps its own number after the loop has
      // moved on.
      menu->add(engine::MenuButton::fromSprites(engine::Sprite::createNamed("button_win_01_01.png"), nullptr, nullptr,
                                                [this, i](engine::MenuButton*) { pressed.push_back(i); }));
    }
    return menu;
  }
  // Twenty steps leave the window at full scale, which it reaches within seventeen.
  void open() {
    dialog->run(dialog->GetOpenAction());
    h.step(20);
  }

  UnitDialog* dialog = nullptr;
  // Indices in the order of the taps, so a test can check both which button answered and when.
  std::vector<int> pressed;
};

}  // namespace

TEST_F(UnitDialogTest, ItIsBuiltClosedWithItsWindowCardLabelsAndCloseButton) {
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(dialog->getTouchListener()->enabled());
  EXPECT_TRUE(dialog->getTouchListener()->swallows());
  EXPECT_EQ(dialog->getBaseZOrder(), 0);
  engine::Sprite* window = dialog->getWindow();
  EXPECT_EQ(window->parent(), dialog->get_Layer());
  EXPECT_TRUE(shows(window, "window_unit_info.png"));
  const engine::Size2 size = window->contentSize();
  EXPECT_EQ(dialog->getUnitData()->parent(), window);
  EXPECT_EQ(dialog->getNameLabel()->position(), engine::Vec2(122, size.h - 28));
  EXPECT_EQ(dialog->getInfoLabel()->position(), engine::Vec2(122, size.h - 64));
  EXPECT_EQ(dialog->getInfoLabel()->width(), 504);
  // The caller's buttons and the close button live in separate menus. Without a caller's menu the
  // first is empty while the close button is still there.
  EXPECT_TRUE(dialog->getButtons()->children().empty());
  ASSERT_EQ(dialog->getCloseButton()->children().size(), 1u);
  engine::Node* close = dialog->getCloseButton()->children()[0].get();
  const engine::Size2 button = close->contentSize();
  // The button sits flush in the upper right corner. In a window of 600 by 200, a button of 60 by
  // 40 would have its centre at (570, 180).
  EXPECT_EQ(close->position(), engine::Vec2(size.w - button.w / 2, size.h - button.h / 2));
}

TEST_F(UnitDialogTest, ThePlaceSetsTheWindowsCentre) {
  // Within this test h is the window's height and hides the fixture's member of the same name.
  const float h = dialog->getWindow()->contentSize().h;
  const float x = dialog->get_Layer()->contentSize().w / 2;
  // The upper place keeps the window's lower edge at 560 and the lower place keeps its top edge at
  // 464, whatever the height. For a height of 200 the centres are at 660, 364 and, for the grave,
  // 722. A value that is no known place gives the origin.
  const std::pair<int, engine::Vec2> cases[] = {
      {UnitDialog::POSITION_UPPER, {x, 560 + h / 2}},
      {UnitDialog::POSITION_LOWER, {x, 464 - h / 2}},
      {UnitDialog::POSITION_GRAVE, {x, 522 + h}},
      {7, {0, 0}},
  };
  for (auto [place, centre] : cases) {
    // No unit and no menu are needed here: the place alone decides the position.
    dialog->Setting(nullptr, nullptr, UnitDialog::E_POSITION_TYPE(place), 0);
    EXPECT_EQ(dialog->GetPosition(), centre) << "place " << place;
  }
}

TEST_F(UnitDialogTest, TheCallersButtonsAreLaidOutInARowAndCallBack) {
  const float middle = dialog->getWindow()->contentSize().w / 2;
  // The spacing depends on the count. With the middle at 320, two buttons stand at 144 and 496,
  // and three at 128, 320 and 512.
  const std::vector<std::vector<float>> rows = {{middle}, {middle - 176, middle + 176}, {middle - 192, middle, middle + 192}};
  Unit* unit = card(100);
  for (size_t n = 1; n <= 3; ++n) {
    engine::Menu* menu = menuOf(int(n));
    dialog->Setting(unit, menu, UnitDialog::POSITION_UPPER, 0);
    // Setting moves the buttons out of the caller's menu into the window's own, so the menu passed
    // in ends up empty.
    EXPECT_TRUE(menu->children().empty());
    const auto& buttons = dialog->getButtons()->children();
    // The size is n and not a running total, so each call also drops the buttons of the call
    // before.
    ASSERT_EQ(buttons.size(), n);
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(buttons[i]->position(), engine::Vec2(rows[n - 1][i], 40));
  }
  // The loop ended with three buttons, and those are the ones tapped below.
  open();
  const auto& buttons = dialog->getButtons()->children();
  // The button's centre is given in its own coordinates and converted, because a tap takes a point
  // on the screen.
  h.tap(buttons[2]->toWorld({buttons[2]->contentSize().w / 2, buttons[2]->contentSize().h / 2}));
  h.tap(buttons[0]->toWorld({buttons[0]->contentSize().w / 2, buttons[0]->contentSize().h / 2}));
  // Tapping the last button before the first shows that each one kept its own callback after being
  // moved.
  EXPECT_EQ(pressed, (std::vector<int>{2, 0}));

  dialog->Setting(unit, nullptr, UnitDialog::POSITION_UPPER, 0);
  EXPECT_TRUE(dialog->getButtons()->children().empty());
}

TEST_F(UnitDialogTest, TheShownCardIsACopyInNormalColoursWithTheOriginalsMarks) {
  Unit* unit = card(100, 1);
  unit->setColour({200, 180, 160});
  // The action runs for one step so that the original has the disabled look, which the copy must
  // not take over.
  layer->run(unit->GetBreakAction(layer, {0, 0}, false));  // disabled look
  h.step(1);
  // Hiding just one of the attack marks makes the copy's marks differ from each other, so a copy
  // that ignored the original would be noticed.
  unit->getAtkSprite()[1]->setVisible(false);
  unit->setfSkillNerf(true);
  unit->getSkillNerfSprite()->setVisible(true);
  dialog->Setting(unit, nullptr, UnitDialog::POSITION_LOWER, 0);

  EXPECT_EQ(dialog->GetNowUnitId(), 100);
  Unit* shown = dialog->getUnitData();
  EXPECT_NE(shown, unit);
  EXPECT_TRUE(shown->isVisible());
  EXPECT_EQ(shown->position(), engine::Vec2(64, dialog->getWindow()->contentSize().h - 64));
  EXPECT_EQ(shown->getUnitSide(), 1);
  // The colour set on the unit itself is carried over, while the sprites inside it are shown in
  // plain white, without the disabled tint.
  EXPECT_EQ(shown->colour(), engine::Rgb(200, 180, 160));
  EXPECT_EQ(shown->getUnitSprite()->colour(), engine::Rgb(255, 255, 255));
  EXPECT_EQ(shown->getDefSprite()->colour(), engine::Rgb(255, 255, 255));
  EXPECT_FALSE(shown->getLockArmature()->isVisible());
  EXPECT_FALSE(shown->getDefArmature()->isVisible());
  EXPECT_TRUE(shown->getAtkSprite()[0]->isVisible());
  EXPECT_FALSE(shown->getAtkSprite()[1]->isVisible());
  EXPECT_TRUE(shown->getSkillNerfSprite()->isVisible());
  EXPECT_EQ(dialog->getNameLabel()->label() != nullptr, true);
  EXPECT_EQ(dialog->getInfoLabel()->colour(), engine::Rgb(255, 255, 255));

  Unit* other = card(17);
  dialog->Setting(other, nullptr, UnitDialog::POSITION_UPPER, 0);
  EXPECT_EQ(dialog->GetNowUnitId(), 17);
  // The window keeps one Unit for display and refills it on each Setting, so marks of the previous
  // card have to be reset: the nerf mark is gone for the second card.
  EXPECT_EQ(dialog->getUnitData(), shown);
  EXPECT_FALSE(shown->getSkillNerfSprite()->isVisible());
}

TEST_F(UnitDialogTest, OpeningAndClosingScaleTheWindowInAQuarterSecond) {
  dialog->Setting(card(40), nullptr, UnitDialog::POSITION_UPPER, 0);
  dialog->run(dialog->GetOpenAction());
  h.step(1);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->getTouchListener()->enabled());
  // The bounds follow the growth: below 0.2 after one step, between 0.2 and 1 after nine, and
  // exactly 1 after seventeen.
  EXPECT_LT(dialog->getWindow()->scale(), 0.2f);
  h.step(8);
  EXPECT_GT(dialog->getWindow()->scale(), 0.2f);
  EXPECT_LT(dialog->getWindow()->scale(), 1);
  h.step(8);
  EXPECT_EQ(dialog->getWindow()->scale(), 1);

  engine::Node* close = dialog->getCloseButton()->children()[0].get();
  h.audio().clearCalls();
  h.tap(close->toWorld({close->contentSize().w / 2, close->contentSize().h / 2}));
  EXPECT_TRUE(played(h.audio(), "se_010"));
  // The tap only starts the closing. The window stays visible until the shrinking has ended,
  // sixteen steps later at the latest.
  EXPECT_TRUE(dialog->isVisible());
  h.step(16);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(dialog->getTouchListener()->enabled());
  EXPECT_EQ(dialog->getWindow()->scale(), 0);
}

TEST_F(UnitDialogTest, OnlyTouchesOnTheOpenWindowAreKept) {
  unitfixture::BoardTouches board(layer);
  // A reference, so each check below reads the current count.
  const int& reachedBoard = board.count;
  dialog->Setting(card(17), nullptr, UnitDialog::POSITION_UPPER, 0);
  const engine::Vec2 inside = dialog->getWindow()->toWorld({20, 20});
  h.tap(inside);
  EXPECT_EQ(reachedBoard, 1);  // closed: the window keeps nothing
  open();
  h.tap(inside);
  // The count stays at 1 from the earlier tap, which means the open window kept this one.
  EXPECT_EQ(reachedBoard, 1);
  // In the upper place the window begins at y 560, so a tap at y 100 is well below it and passes
  // on to the board although the window is open.
  h.tap({320, 100});
  EXPECT_EQ(reachedBoard, 2);
}
