// Renders duel cards and an open unit window off screen into ${build}/duel-gallery, to be
// looked at.
#include <memory>

#include "UnitFixture.h"
#include "duel/UnitDialog.h"
#include "engine/base/Log.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/nodes/MenuButton.h"
#include "engine/nodes/TextLabel.h"

namespace {

using unitfixture::galleryPath;

// Draws from the full generated table rather than the three rows of the base fixture, and with a
// renderer that yields real pixels, so that a screenshot has something to show.
class UnitGallery : public unitfixture::UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    // This has to follow the base SetUp, which saves the previous table before swapping in its own
    // rows; TearDown then restores that saved one and drops whatever is loaded here.
    UnitData::getInstance().loadCsvText(engine::Files::shared().readText(UnitData::kLocalTable));
    ASSERT_EQ(UnitData::getInstance().unitTable.size(), 136u) << "the generated unit table";
    h.stage().setRenderer(std::make_unique<engine::OffscreenRenderer>(engine::Rgb{24, 28, 44}));
  }
  // SetUnitData leaves a card hidden, so the node and its parts are both switched on here. The
  // last flag keeps the glow off until ChangeAwake turns it on.
  Unit* card(int unitId, int side, engine::Vec2 at, int releaseGrade = 3) {
    Unit* unit = Unit::create();
    unit->SetUnitData(unitId, side, releaseGrade, true);
    unit->setPosition(at);
    unit->setVisible(true);
    unit->SetUnitVisible(true, true, true, true, false);
    layer->add(unit);
    return unit;
  }
  engine::MenuButton* button(int kind, const std::string& text, bool enabled) {
    // Kind and state are padded to two digits: kind 2 in state 3 gives button_win_duel_02_03.png.
    auto name = [kind](int state) { return engine::strf("button_win_duel_%02d_%02d.png", kind, state); };
    engine::MenuButton* item = engine::MenuButton::fromSprites(engine::Sprite::createNamed(name(1)),
                                                               engine::Sprite::createNamed(name(2)),
                                                               engine::Sprite::createNamed(name(3)), nullptr);
    engine::TextLabel* label = engine::TextLabel::create(text, "fonts/" + std::string(DecorateLabel::kDefaultFont), 23);
    label->setAnchor({0.5f, 0.5f});  // where the duel's own buttons write theirs
    label->setPosition(item->contentSize().w / 2 + 12.5f, item->contentSize().h / 2);
    item->add(label);
    item->setEnabled(enabled);
    return item;
  }
};

}  // namespace

TEST_F(UnitGallery, HandAndFieldCardsOfBothSides) {
  // Top row: the computer's cards in the field look; then its locked hand cards, the
  // player's hand cards (one with a stone unreleased, one sealed), and the player's field.
  const int ids[] = {17, 40, 100, 125};
  for (int i = 0; i < 4; ++i) card(ids[i], 1, {90 + 150.0f * i, 860})->ChangeAwake();
  for (int i = 0; i < 4; ++i) card(ids[i], 1, {90 + 150.0f * i, 700});
  for (int i = 0; i < 4; ++i) {
    // Release grade 1 leaves the third card with its first stone only. The ids here are 20, 43,
    // 103 and 128.
    Unit* unit = card(ids[i] + 3, 0, {90 + 150.0f * i, 540}, i == 2 ? 1 : 3);
    if (i == 3) {
      unit->getAtkNerfSprite()[0]->setVisible(true);
      unit->getSkillNerfSprite()->setVisible(true);
    }
  }
  for (int i = 0; i < 4; ++i) {
    Unit* unit = card(ids[i] + 6, 0, {90 + 150.0f * i, 380});
    unit->ChangeAwake();
    // With false as the last argument the card stays in its place and turns dark instead of
    // shattering.
    if (i == 1) layer->run(unit->GetBreakAction(layer, {0, 0}, false));
  }
  Unit* summoned = card(52, 0, {90, 120});
  summoned->getBackSprite()->setVisible(true);
  layer->run(summoned->GetSummonAction(layer, {390, 200}, 0.5f, 42));
  // The summon lasts half a second, about 30 steps, so the picture catches that card in flight,
  // with its back already hidden by GetSummonAction.
  h.step(20);
  EXPECT_TRUE(h.screenshot(galleryPath("cards.png")));
}

TEST_F(UnitGallery, AnOpenUnitWindowWithTwoButtons) {
  Unit* unit = card(100, 0, {320, 300});
  unit->ChangeAwake();
  UnitDialog* dialog = UnitDialog::create(-1, nullptr, 0);
  layer->add(dialog, 15);
  engine::Menu* menu = engine::Menu::create();
  menu->add(button(1, "攻撃", true));
  // Disabled on purpose, so that the picture holds both button looks.
  menu->add(button(2, "スキル", false));
  dialog->Setting(unit, menu, UnitDialog::POSITION_UPPER, 0);
  dialog->run(dialog->GetOpenAction());
  // The window is photographed 20 steps into its opening action.
  h.step(20);
  EXPECT_TRUE(h.screenshot(galleryPath("unit_window.png")));
}
