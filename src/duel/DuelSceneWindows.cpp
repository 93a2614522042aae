// The duel's windows over the board: the grave and deck lists, and the unit
// window with its two buttons.
#include "duel/DeckDialog.h"
#include "duel/DuelScene.h"
#include "duel/GraveDialog.h"
#include "engine/base/Log.h"
#include "engine/nodes/MenuButton.h"
#include "ui/DecorateLabel.h"

namespace {

constexpr float kButtonLabelShift = 12.5f;
constexpr float kSummonLabelSize = 23;

// kind picks the picture set: 1 gives button_win_duel_01_01.png, _02.png and _03.png. A textSize
// of 0 leaves the label at its own default size, which the field buttons rely on.
engine::MenuButton* windowButton(int kind, const char* text, float textSize, std::function<void()> press) {
  const std::string base = engine::strf("button_win_duel_0%d_0", kind);
  engine::MenuButton* button = engine::MenuButton::fromSprites(
      engine::Sprite::createNamed(base + "1.png"), engine::Sprite::createNamed(base + "2.png"),
      engine::Sprite::createNamed(base + "3.png"), [press](engine::MenuButton*) { press(); });
  if (DecorateLabel* label = DecorateLabel::create()) {
    if (textSize > 0) label->setTextSize(textSize);
    label->setAnchorPoint({0.5f, 0.5f});
    // The label is a child of the button, so this is in button space: the middle, moved 12.5 to
    // the right.
    label->setPosition(button->contentSize().w / 2 + kButtonLabelShift, button->contentSize().h / 2);
    label->setText(text);
    button->add(label);
  }
  return button;
}

}  // namespace

// The two lists exclude each other: while either tag is in the dialog layer, a further call
// returns without building anything.
void DuelScene::openGraveList(int side) {
  if (getDialogLayer()->childByTag(kGraveListTag) || getDialogLayer()->childByTag(kDeckListTag)) return;
  std::vector<Unit*> grave;
  for (int card : board().GraveIds[side]) grave.push_back(getCard(side, card));
  // Stays empty for side 1, so only the player's own grave list is given a way to pass.
  GraveDialog::PassFunction pass;
  if (side == 0) pass = [this] { PassByPlayer(); };
  GraveDialog* list = GraveDialog::create(grave, kListZ, pass);
  if (!list) return;
  getDialogLayer()->add(list, 0, kGraveListTag);
  list->run(list->GetOpenAction());
}

void DuelScene::openDeckList(int side) {
  if (getDialogLayer()->childByTag(kGraveListTag) || getDialogLayer()->childByTag(kDeckListTag)) return;
  // The dialog gets only the number of cards left, not which cards they are.
  DeckDialog* list = DeckDialog::create(static_cast<int>(board().DeckIds[side].size()), kListZ);
  if (!list) return;
  getDialogLayer()->add(list, 0, kDeckListTag);
  list->run(list->GetOpenAction());
}

void DuelScene::closeLists() {
  for (int tag : {kGraveListTag, kDeckListTag}) {
    if (auto* list = dynamic_cast<DuelPileDialog*>(getDialogLayer()->childByTag(tag))) list->run(list->GetCloseAction());
  }
}

// Works as a toggle: the card already shown closes the window, while another card refills the open
// window in place without a second opening action.
void DuelScene::openUnitWindow(int side, int card, bool hand) {
  UnitDialog* window = getUnitDialogLayer();
  const bool open = window->isVisible();
  if (open && windowSide_ == side && windowCard_ == card) {
    closeUnitWindow();
  } else {
    window->Setting(getCard(side, card), side == 0 ? unitButtons(card, hand) : nullptr,
                    side == 0 ? UnitDialog::POSITION_UPPER : UnitDialog::POSITION_LOWER, 0);
    windowSide_ = side;
    windowCard_ = card;
    if (!open) window->run(window->GetOpenAction());
  }
  // Cleared on both paths, so the tap that opened or closed the window is not left behind as a
  // held card.
  TouchCardId = -1;
  TouchStartArea = E_TOUCH_AREA_NONE;
  TouchStartPoint = {-100, -100};
  HideControlArrow();
}

// Reads side 0 only, so call it for the player's cards. The enabled states are worked out once
// here, and the presses copy card and hand, so a different card needs a new menu.
engine::Menu* DuelScene::unitButtons(int card, bool hand) {
  engine::Menu* menu = engine::Menu::create();
  const bool playerTurn = Phase == E_PHASE_PLAYER_TURN;
  const Unit* unit = getCard(0, card);
  engine::MenuButton* first = windowButton(1, hand ? "召喚" : "攻撃", hand ? kSummonLabelSize : 0,
                                           [this, card, hand] { pressUnitButton(card, hand, true); });
  engine::MenuButton* second = windowButton(2, hand ? "特殊召喚" : "スキル", hand ? kSummonLabelSize : 0,
                                            [this, card, hand] { pressUnitButton(card, hand, false); });
  if (hand) {
    // -1 from either summon check means that way is not possible now. The checks are independent,
    // so both buttons can be enabled at once.
    first->setEnabled(playerTurn && IsSummonNormal(0, card) != -1);
    second->setEnabled(playerTurn && IsSummonAddress(0, card) != -1);
  } else {
    const bool active = unit->getState() == Unit::STATE_ACTIVE;
    const bool hasSkill = unit->getSkillType() != UnitState::SKILL_TYPE_NONE;
    first->setEnabled(playerTurn && active && unit->IsAttack());
    second->setEnabled(playerTurn && active && hasSkill && SkillUsable(0, card));
    second->setVisible(hasSkill);
  }
  menu->add(first);
  menu->add(second);
  return menu;
}

void DuelScene::closeUnitWindow() {
  UnitDialog* window = getUnitDialogLayer();
  // The running-action test keeps two quick calls from stacking two closing actions. The
  // remembered card is cleared either way.
  if (window->isVisible() && window->runningActionCount() == 0) window->run(window->GetCloseAction());
  windowSide_ = windowCard_ = -1;
}
