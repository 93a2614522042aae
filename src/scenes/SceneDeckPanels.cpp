// The deck page's two panels: the target panel above the boxes with its
// seven action buttons, and the unit panel that slides in over it.
#include "data/GameStatus.h"
#include "data/UnitData.h"
#include "data/UnitDrawing.h"
#include "engine/act/Act.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuButton.h"
#include "engine/nodes/Sprite.h"
#include "scenes/DeckNodes.h"
#include "scenes/SceneDeck.h"
#include "ui/DecorateLabel.h"

namespace {

using N = DeckNodes;

constexpr engine::Size2 kPanelSize{640, 272};
// The middle of the panel, 640 / 2 and 272 / 2, where the window picture is centred. It has to
// follow a change of kPanelSize.
constexpr engine::Vec2 kWindowAt{320, 136};
constexpr engine::Vec2 kMedalAt{64, 208};
constexpr engine::Vec2 kTargetAt{0, 592};
constexpr int kTargetZ = 14;
// One above the target panel, so the unit panel covers it when it comes to rest at the same
// height.
constexpr int kStatusZ = 15;
constexpr engine::Vec2 kLabelAnchor{0, 0.5f};
// The description runs down from its line.
constexpr engine::Vec2 kDescriptionAnchor{0, 1};
constexpr float kDescriptionLift = 16;
// From the top: the name, then the description or, in compose mode, the gauge, then the gauge left
// and the cost. The unit panel borrows the first two places for its own name and description.
constexpr engine::Vec2 kTargetLabels[] = {{112, 248}, {112, 208}, {112, 176}, {112, 112}};
constexpr int kDescriptionWidth = 496;
constexpr engine::Vec2 kTargetRarityAt{64, 112};
constexpr engine::Vec2 kTargetGaugeAt{288, 128};
constexpr engine::Vec2 kStatusGaugeAt{440, 40};
constexpr engine::Vec2 kStatusRarityAt{104, 40};
constexpr engine::Vec2 kCloseAt{616, 248};
// The unit panel starts here and slides down 368 units, from 960 to the target panel's 592.
constexpr float kStatusStartY = 960;
constexpr double kPanelTime = 0.3;
constexpr double kPanelEaseRate = 0.3;
constexpr float kTargetStartScale = 0.8f;
constexpr float kPopScaleX = 0.2f;
constexpr float kPopScaleY = 0.7f;
constexpr double kPopTime = 0.2;
constexpr const char* kBlankFace = "unit_face_00000.png";

// A row that gives no textSize takes the default; the favourite button is the one that sets its
// own.
struct ActionLook {
  const char* text;
  engine::Vec2 at;
  uint16_t textSize = DecorateLabel::kDefaultSize;
};
// In SceneDeck::Action order.
constexpr ActionLook kActions[SceneDeck::ACTION_COUNT] = {
    {"リーダー", {192, 40}}, {"お気に入り", {448, 40}, DecorateLabel::kFiveLetterButtonSize},
    {"合　成", {128, 40}},   {"進　化", {320, 40}},
    {"ス キ ル", {512, 40}}, {"売　却", {320, 40}},
    {"交　換", {320, 40}}};

// Cascading opacity lets a fade of the panel reach everything placed on it, so the pictures and
// labels need no fades of their own.
engine::Node* panel(engine::Node* parent, engine::Vec2 at, int z) {
  engine::Node* node = engine::Node::create();
  node->setContentSize(kPanelSize);
  node->setCascadeOpacity(true);
  return N::placed(parent, node, N::kBottomLeft, at, z);
}

// Turns a one-line label into a wrapped block hanging from its top edge. With the line at y 208
// and a lift of 16 the text starts at 224 and grows downwards, so a longer description does not
// push up into the name. Both panels use it, and a null label is passed over.
void describeBelowName(DecorateLabel* label) {
  if (!label) return;
  label->setWidth(kDescriptionWidth);
  label->setAnchorPoint(kDescriptionAnchor);
  label->setPosition(kTargetLabels[1].x, kTargetLabels[1].y + kDescriptionLift);
}

}  // namespace

void SceneDeck::addPanels() {
  addTargetPanel();
  addStatusPanel();
}

void SceneDeck::addTargetPanel() {
  targetPanel_ = panel(root_, kTargetAt, kTargetZ);
  targetWindow_ = N::placed(targetPanel_, N::picture("window_unit_info.png"), N::kMiddle, kWindowAt);
  targetMedal_ = makeMedalSprites(targetPanel_);
  targetMedal_.root->setPosition(kMedalAt);
  targetRarity_ = N::placed(targetPanel_, N::picture("unit_rarity_01.png"), N::kMiddle, kTargetRarityAt);
  targetGauge_ = N::placed(targetPanel_, N::picture("unit_expframe.png"), N::kMiddle, kTargetGaugeAt);
  // The index runs over targetLabels_ but also reads kTargetLabels, which has four places, so the
  // two must keep the same length.
  for (size_t i = 0; i < targetLabels_.size(); ++i)
    targetLabels_[i] = N::label(targetPanel_, kLabelAnchor, kTargetLabels[i], "");
  describeBelowName(targetLabels_[1]);
  // The synthesis cost runs down from its line, below the gauge it would cut.
  if (targetLabels_[3]) targetLabels_[3]->setAnchorPoint(kDescriptionAnchor);
  addActionButtons(targetPanel_);
}

void SceneDeck::addActionButtons(engine::Node* parent) {
  engine::Menu* menu = N::placed(parent, engine::Menu::create(), N::kBottomLeft, N::kBottomLeft);
  // The trade button has no action.
  const auto choose = [this](bool leader) {
    // The target is looked up at the moment of the tap, so the buttons act on whichever unit is
    // chosen then. With no target the tap does nothing.
    if (!editor_.targetBox.empty()) setLeader(editor_.targetBox.front().card.serial, leader);
  };
  for (int k = 0; k < ACTION_COUNT; ++k) {
    std::function<void()> action;
    // choose is a local of this method, so the button keeps a copy of it. A reference would dangle
    // as soon as the method returned.
    if (k == ACTION_LEADER) action = [choose] { choose(true); };
    if (k == ACTION_FAVORITE) action = [choose] { choose(false); };
    if (k == ACTION_COMPOSE) action = [this] { CallBack_UnitCompose(); };
    if (k == ACTION_EVOLVE) action = [this] { CallBack_UnitEvolution(); };
    if (k == ACTION_SKILL) action = [this] { CallBack_UnitSkill(); };
    if (k == ACTION_SELL) action = [this] { CallBack_UnitSell(); };
    engine::MenuButton* button = N::button("button_win_01_01.png", "button_win_01_02.png", action);
    // Evolve, sell and trade share the spot {320, 40}, and so do not fit on the panel side by
    // side: two of them shown together would lie on top of each other.
    button->setPosition(kActions[k].at);
    menu->add(button);
    DecorateLabel* label = N::label(button, N::kMiddle, {button->contentSize().w / 2, button->contentSize().h / 2}, "");
    if (label) {
      label->setTextSize(kActions[k].textSize);
      label->setText(kActions[k].text);
    }
    // Kept under the action's number, so other methods can reach a button by its SceneDeck::Action
    // value.
    actions_[k] = button;
  }
}

void SceneDeck::addStatusPanel() {
  statusPanel_ = panel(root_, N::kBottomLeft, kStatusZ);
  // Hidden counts as closed: setStatusView takes the first show on a hidden panel as the opening
  // and starts the slide then.
  statusPanel_->setVisible(false);
  statusWindow_ = N::placed(statusPanel_, N::picture("window_unit_info.png"), N::kMiddle, kWindowAt);
  statusMedal_ = makeMedalSprites(statusPanel_);
  statusMedal_.root->setPosition(kMedalAt);
  statusGauge_ = N::placed(statusPanel_, N::picture("unit_expframe.png"), N::kMiddle, kStatusGaugeAt);
  statusRarity_ = N::placed(statusPanel_, N::picture("unit_rarity_01.png"), N::kMiddle, kStatusRarityAt);
  statusName_ = N::label(statusPanel_, kLabelAnchor, kTargetLabels[0], "");
  statusDescription_ = N::label(statusPanel_, kLabelAnchor, kTargetLabels[1], "");
  describeBelowName(statusDescription_);
  engine::Menu* menu = N::placed(statusPanel_, engine::Menu::create(), N::kBottomLeft, N::kBottomLeft);
  engine::MenuButton* close =
      N::button("button_win_close_01.png", "button_win_close_02.png", [this] { setStatusView(false); });
  close->setPosition(kCloseAt);
  menu->add(close);
}

// The panel is the window's parent, and its visibility is asked for separately because a picture
// on a hidden panel can still be marked visible itself. The window must therefore already be
// attached to its panel.
bool SceneDeck::onPanelTouchBegan(engine::Node* window, const engine::Touch& touch) {
  const auto* sprite = dynamic_cast<const engine::Sprite*>(window);
  return root_->isVisibleInTree() && window->parent()->isVisible() && touchSprite(sprite, touch);
}

// --- showing

void SceneDeck::setStatusView(bool show) {
  // Closing also empties statusBox_. Otherwise pickMedal would find the same serial still there
  // and take the next tap on that medal as another wish to close. On a panel that is already
  // hidden nothing is touched, which lets callers close without asking first.
  if (!show) {
    if (!statusPanel_->isVisible()) return;
    statusPanel_->setVisible(false);
    statusBox_.clear();
    return;
  }
  using namespace engine::act;
  // The slide belongs to the opening alone. When the panel is already up, a newly picked medal
  // just replaces the contents in place.
  if (!statusPanel_->isVisible()) {
    // A panel closed halfway through its slide may still hold the old move, which would compete
    // with the new one.
    statusPanel_->stopActions();
    statusPanel_->setVisible(true);
    statusPanel_->setPosition(0, kStatusStartY);
    statusPanel_->run(easeIn(moveTo(kPanelTime, {0, kTargetAt.y}), kPanelEaseRate));
  }
  if (statusBox_.empty()) return;
  // The front entry is the latest pick, since pickMedal inserts there.
  const GameStatus::PlayerCardData& card = statusBox_.front().card;
  // The medal springs from a narrow 0.2 by 0.7 to full size in 0.2 seconds, which marks the change
  // of unit even when the panel itself does not move.
  statusMedal_.root->setScale(kPopScaleX, kPopScaleY);
  statusMedal_.root->run(backOut(scaleTo(kPopTime, 1.0f)));
  DrawMedalFrame(statusMedal_, card);
  const UnitData& units = UnitData::getInstance();
  const std::string rarity = UnitDrawing::rarityName(units.getUnitStatus(card.unitId).rarity);
  // An empty name is caught first, so no picture is asked for without a name. The sprite stays
  // hidden too when the picture could not be shown.
  statusRarity_->setVisible(!rarity.empty() && N::show(statusRarity_, rarity));
  DrawExpBer(statusGauge_, card);
  if (statusName_) statusName_->setText(units.getName(card.unitId));
  if (statusDescription_) statusDescription_->setText(units.getSmallDes(card.unitId));
}

// Passing true with an empty target box ends the same way as passing false: the panel itself
// remains visible but blank. Hiding the panel is not done here.
void SceneDeck::setTargetView(bool show) {
  using namespace engine::act;
  if (!targetPanel_->isVisible()) {
    targetPanel_->setVisible(true);
    targetPanel_->setScale(kTargetStartScale);
    targetPanel_->run(easeIn(scaleTo(kPanelTime, 1.0f), kPanelEaseRate));
    // The first appearance in compose mode opens the target slot; in the other modes it is closed.
    // flickFromMain reads this flag to tell whether a medal is headed for the target.
    editor_.targetSlotOpen = editor_.mode == MODE_COMPOSE;
  }
  if (show && !editor_.targetBox.empty()) {
    showTargetTexts(editor_.targetBox.front().card);
    return;
  }
  hideMedal(targetMedal_);
  // hideMedal runs before this, so the face has to be switched on again to carry the blank picture
  // that marks the empty place.
  targetMedal_.face->setVisible(true);
  N::show(targetMedal_.face, kBlankFace);
  targetMedal_.frame->setVisible(false);
  targetMedal_.skillIcon->setVisible(false);
  for (DecorateLabel* label : targetLabels_)
    if (label) label->setVisible(false);
  targetRarity_->setVisible(false);
  targetGauge_->setVisible(false);
  // The blank view also drops the target itself, so a caller that still needs the unit must read
  // it before calling with false.
  editor_.targetBox.clear();
}

void SceneDeck::showTargetTexts(const GameStatus::PlayerCardData& card) {
  DrawMedalFrame(targetMedal_, card);
  const UnitData& units = UnitData::getInstance();
  const std::string rarity = UnitDrawing::rarityName(units.getUnitStatus(card.unitId).rarity);
  targetRarity_->setVisible(!rarity.empty() && N::show(targetRarity_, rarity));
  // Compose mode uses the four labels for its own figures and shows the gauge, so it branches off
  // before the name and description are written.
  if (editor_.mode == MODE_COMPOSE) {
    showComposeFigures(card);
    return;
  }
  const std::string texts[] = {units.getName(card.unitId), units.getSmallDes(card.unitId)};
  for (size_t i = 0; i < targetLabels_.size(); ++i) {
    if (!targetLabels_[i]) continue;
    // Labels 2 and 3 belong to compose mode and are hidden here. The same limit keeps the index
    // inside texts, which has two entries.
    targetLabels_[i]->setVisible(i < 2);
    if (i < 2) targetLabels_[i]->setText(texts[i]);
  }
}
