// The deck page's two boxes: their windows and labels, the medals drawn from
// the editor's tabs and eased to their slots, paging, the front-box swap.
#include <cmath>

#include "data/GameStatus.h"
#include "data/UnitData.h"
#include "data/UnitDrawing.h"
#include "data/Utility.h"
#include "engine/act/Act.h"
#include "engine/base/Log.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "scenes/DeckNodes.h"
#include "scenes/DeckSlots.h"
#include "scenes/SceneDeck.h"
#include "ui/DecorateLabel.h"
#include "ui/SoundManager.h"

namespace {

using N = DeckNodes;

constexpr int kBackZ = 12;
constexpr int kFrontZ = 13;
// The leaving page's copy hangs on root_ beside the two box layers, so this value keeps it above
// both while it slides away.
constexpr int kSlideZ = 89;
// One box rises by this much while the other sinks by it, so they stand 300 further apart at the
// moment their z order changes.
constexpr float kSwapLift = 150;
constexpr double kSwapTime = 0.15;
constexpr double kSwapEaseRate = 0.12;
constexpr engine::Rgb kBackWindow{96, 96, 96};
// Measured down from the tab label inside the window: the upper box's number sits at 320 - 112 =
// 208, the lower one's at 164 - 112 = 52.
constexpr float kNumberDrop = 112;
constexpr float kArrowInset = 8;
// Above the window's middle, between the tab label and the number of either box.
constexpr float kArrowLift = 48;
constexpr engine::Vec2 kExpBarAt{16, 8};

// at is the window's middle in the box's layer, while labelAt is counted inside the window.
// slideLift is used only by the copy in slideOldPage.
struct BoxLook {
  const char* window;
  engine::Vec2 at;
  engine::Vec2 labelAt;
  float slideLift;
};
// Indexed by DeckEditor::Box: the upper box, then the lower.
constexpr BoxLook kBoxLooks[] = {{"window_deck_sub.png", {320, 384}, {22, 320}, 176},
                                 {"window_deck_main.png", {320, 256}, {22, 164}, 48}};

// The label pictures for one mode. subNumber tells whether the upper box shows a number beside its
// label.
struct ModeLabels {
  int mode;
  const char* main;
  const char* sub;
  bool subNumber;
};
// A mode without a row here, such as MODE_LIST or MODE_MENU, leaves the labels as the previous
// mode set them.
constexpr ModeLabels kModeLabels[] = {{SceneDeck::MODE_EDIT, "deck_txt_16.png", "deck_txt_10.png", true},
                                      {SceneDeck::MODE_COMPOSE, "deck_txt_16.png", "deck_txt_12.png", false},
                                      {SceneDeck::MODE_SELL, "deck_txt_16.png", "deck_txt_13.png", false},
                                      {SceneDeck::MODE_TRADE, "deck_txt_10.png", "deck_txt_14.png", false}};

// Pads to two digits, so 3 gives deck_txt_03.png.
std::string numberPicture(int n) { return engine::strf("deck_txt_%02d.png", n); }

engine::Sprite* child(engine::Node* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 at) {
  return N::placed(parent, N::picture(name), anchor, at);
}

}  // namespace

void SceneDeck::addBoxes() {
  addBox(DeckEditor::BOX_SUB);
  addBox(DeckEditor::BOX_MAIN);
}

// The medals are children of the window and the arrows of the layer, so the arrows are placed in
// layer coordinates, but moving the layer carries both along.
void SceneDeck::addBox(int which) {
  MedalBox& box = boxes_[which];
  const BoxLook& look = kBoxLooks[which];
  box.layer = N::plainLayer(root_->contentSize());
  // The lower box starts in front, in agreement with the initial value of frontBox_.
  root_->add(box.layer, which == DeckEditor::BOX_MAIN ? kFrontZ : kBackZ);
  box.window = N::placed(box.layer, N::picture(look.window), N::kMiddle, look.at);
  box.tabLabel = child(box.window, "deck_txt_16.png", N::kMiddle, look.labelAt);
  box.tabNumber = child(box.window, numberPicture(1), N::kMiddle, {look.labelAt.x, look.labelAt.y - kNumberDrop});
  const engine::Size2 window = box.window->contentSize();
  const float arrowY = look.at.y + kArrowLift;
  // Arrow 0 is the right one and arrow 1 the left one; each bounces with the opposite sign.
  box.arrows[0] = N::placed(box.layer, N::picture("icon_next_01.png"), N::kMiddle,
                            {look.at.x + window.w / 2 - kArrowInset, arrowY});
  box.arrows[1] = N::placed(box.layer, N::picture("icon_next_02.png"), N::kMiddle,
                            {look.at.x - window.w / 2 + kArrowInset, arrowY});
  N::bounce(box.arrows[0], 1);
  N::bounce(box.arrows[1], -1);
  // There is one set more than the page has slots. The modulo puts that last set on slot 0 for
  // now; setTabPage later moves its medal one page width to the right.
  for (int k = 0; k < kMedalSets; ++k) {
    box.medalSprites.push_back(makeMedalSprites(box.window));
    box.medalSprites.back().root->setPosition(DeckSlots::slot(k % DeckBox::kPageSlots));
  }
}

// Frame, stones and skill icon hang on the face, the badge on the root. The pictures chosen here
// only fill the sprites until DrawMedalFrame replaces them, so the set is handed back hidden.
SceneDeck::DrawMedalSprite SceneDeck::makeMedalSprites(engine::Node* parent) {
  DrawMedalSprite set;
  set.root = engine::Sprite::create();
  set.root->setContentSize(UnitDrawing::kMedalSize);
  set.root->setCascadeColour(true);
  parent->add(set.root);
  set.face = child(set.root, UnitDrawing::faceName(0), N::kBottomLeft, N::kBottomLeft);
  set.face->setCascadeColour(true);
  set.frame = child(set.face, UnitDrawing::frameName(1, 1), N::kBottomLeft, N::kBottomLeft);
  for (size_t i = 0; i < set.stones.size(); ++i)
    set.stones[i] = child(set.face, UnitDrawing::stoneName(1), N::kMiddle, UnitDrawing::kStoneSlots[i]);
  set.skillIcon = child(set.face, UnitDrawing::skillIconName(1), N::kMiddle, UnitDrawing::kSkillIconAt);
  set.protectBadge = child(set.root, "unit_favorite.png", N::kBottomLeft, N::kBottomLeft);
  hideMedal(set);
  return set;
}

// --- rebuilding

void SceneDeck::ReloadMedal(int mode) {
  // The rebuild comes first, because the pictures below are reset to match the editor's new tabs.
  editor_.rebuild(mode);
  if (mode == MODE_EDIT) engine::log("deck_now:%u", static_cast<unsigned>(editor_.mainBox.tabs.size()));
  for (const ModeLabels& labels : kModeLabels) {
    if (labels.mode != mode) continue;
    MedalBox& main = boxes_[DeckEditor::BOX_MAIN];
    MedalBox& sub = boxes_[DeckEditor::BOX_SUB];
    N::show(main.tabLabel, labels.main);
    N::show(sub.tabLabel, labels.sub);
    main.tabNumber->setVisible(true);
    sub.tabNumber->setVisible(labels.subNumber);
  }
  for (MedalBox& box : boxes_) {
    N::show(box.tabNumber, numberPicture(1));
    // Without this, DrawMedalFrame could take a set for unchanged and skip it.
    for (DrawMedalSprite& set : box.medalSprites) set.drawn = false;
  }
  sort_.clearHistory();
}

// Takes over fresh card data without rebuilding the tabs, so pages and positions are not reset
// here as ReloadMedal would. A status medal whose serial is no longer found keeps its old card.
void SceneDeck::TabRefresh() {
  if (marqueeLabel_) marqueeLabel_->setText(Utility::getPlayerUnitInfoString());
  editor_.refreshCards();
  GameStatus& game = GameStatus::getInstance();
  for (DeckMedal& m : statusBox_)
    if (const GameStatus::PlayerCardData* card = game.searchPlayerUnit(m.card.serial)) m.card = *card;
  for (MedalBox& box : boxes_)
    for (DrawMedalSprite& set : box.medalSprites) set.drawn = false;
  // The target and status medals are drawn right away. Their drawn flags are not cleared, so they
  // change only if sameCard finds a difference.
  if (!editor_.targetBox.empty()) DrawMedalFrame(targetMedal_, editor_.targetBox.front().card);
  if (!statusBox_.empty()) DrawMedalFrame(statusMedal_, statusBox_.front().card);
}

// --- drawing

void SceneDeck::DrawTabMedals(int which) {
  MedalBox& box = boxes_[which];
  DeckBox& state = editor_.box(which);
  for (int k = 0; k < kMedalSets; ++k) {
    DrawMedalSprite& set = box.medalSprites[k];
    const DeckMedal* medal = state.medalAt(k);
    // A medal with unit id 0 counts as an empty slot, just like a missing one.
    if (!medal || medal->card.unitId == 0) {
      hideMedal(set);
      continue;
    }
    DrawMedalFrame(set, medal->card);
    // The position is set on every call, even when the picture is unchanged, since this is what
    // makes the easing visible.
    set.root->setPosition(medal->position);
    set.root->setVisible(true);
    set.face->setVisible(true);
  }
}

// Clearing drawn matters: if the same card came back to this set, DrawMedalFrame would otherwise
// return early and leave its stones and badge hidden.
void SceneDeck::hideMedal(DrawMedalSprite& set) {
  set.face->setVisible(false);
  set.protectBadge->setVisible(false);
  for (engine::Sprite* stone : set.stones) stone->setVisible(false);
  set.drawn = false;
}

namespace {

// Compares the serial and the fields the medal's picture depends on. currentCost is left out
// because a medal does not show it. A further card field drawn by DrawMedalFrame has to be added
// here, or its change would not appear.
bool sameCard(const GameStatus::PlayerCardData& a, const GameStatus::PlayerCardData& b) {
  return a.serial == b.serial && a.unitId == b.unitId && a.currentGrade == b.currentGrade &&
         a.skillOpenFlag == b.skillOpenFlag && a.protect == b.protect;
}

}  // namespace

void SceneDeck::DrawMedalFrame(DrawMedalSprite& set, const GameStatus::PlayerCardData& card) {
  if (set.drawn && sameCard(set.shown, card)) return;
  set.shown = card;
  set.drawn = true;
  const UnitData::UnitStatus2& unit = UnitData::getInstance().getUnitStatus(card.unitId);
  // The root has no picture of its own; with cascading off, its zero opacity does not reach the
  // face and the badge.
  set.root->setOpacity(0);
  set.root->setCascadeOpacity(false);
  const bool leader = (card.protect & GameStatus::PROTECT_LEADER) != 0;
  // Leader is tested as a bit but favourite as the whole value, so a card carrying both marks gets
  // the leader badge.
  const bool favourite = card.protect == GameStatus::PROTECT_FAVORITE;
  set.protectBadge->setVisible(leader || favourite);
  if (leader || favourite) N::show(set.protectBadge, leader ? "unit_leader.png" : "unit_favorite.png");
  N::show(set.face, UnitDrawing::faceName(card.unitId));
  set.face->setVisible(true);
  N::show(set.frame, UnitDrawing::frameName(unit.colorId, unit.grade));
  set.frame->setVisible(true);
  // The set may have shown a card with more stones before, so all are hidden first.
  for (engine::Sprite* stone : set.stones) stone->setVisible(false);
  // Stones shown are the smallest of the current grade, the unit's grade and the three sprites:
  // current grade 2 on a grade 3 unit lights stones 0 and 1, placed for a layout of three.
  for (int i = 0; i < card.currentGrade && i < unit.grade && i < 3; ++i) {
    engine::Sprite* stone = set.stones[i];
    stone->setPosition(UnitDrawing::stoneSlot(unit.grade, i));
    N::show(stone, UnitDrawing::stoneName(unit.attackColorId[i]));
    stone->setVisible(true);
  }
  // Icon id 5 gives unit_skill_05_01.png when the skill is open and unit_skill_05_02.png
  // otherwise; id 0 means no icon.
  set.skillIcon->setVisible(unit.skillIconId != 0);
  if (unit.skillIconId != 0)
    N::show(set.skillIcon, engine::strf("unit_skill_%02d_%02d.png", unit.skillIconId, card.skillOpenFlag == 1 ? 1 : 2));
}

void SceneDeck::DrawExpBer(engine::Sprite* frame, const GameStatus::PlayerCardData& card) {
  // Old bars are removed first, so repeated calls do not stack them, and a unit without a maximum
  // ends up with none.
  frame->clearChildren();
  const int maximum = UnitData::getInstance().getLevelMaxCost(card.unitId);
  if (maximum == 0) return;
  // The casts avoid integer division: 30 of 120 gives 0.25, a quarter of the bar's width. Exactly
  // 1 selects the second picture, unscaled.
  const float ratio = static_cast<float>(card.currentCost) / static_cast<float>(maximum);
  engine::Sprite* bar = N::picture(ratio != 1.0f ? "unit_expbar_01.png" : "unit_expbar_02.png");
  if (ratio != 1.0f) bar->setScaleX(ratio);
  N::placed(frame, bar, N::kBottomLeft, kExpBarAt);
}

// --- locks, easing and arrows

void SceneDeck::setMedalMoveStop() {
  editor_.setMoveLocks(GameStatus::getInstance().playerStatus.tutorialProgress);
  for (int which : {DeckEditor::BOX_MAIN, DeckEditor::BOX_SUB}) {
    DeckBox& state = editor_.box(which);
    for (int k = 0; k < DeckBox::kPageSlots; ++k) {
      const DeckMedal* medal = state.medalAt(k);
      if (!medal) continue;
      const bool denied = medal->moveLock == DeckMedal::LOCK_DENIED;
      // The colour stays with the slot's sprite set, not with the medal. It must be set again,
      // white included, whenever another medal takes the slot.
      boxes_[which].medalSprites[k].face->setColour(denied ? N::kGrey : N::kWhite);
    }
  }
}

// Follows frontBox_, which setFrontTab changes at the start of a swap, before the layers change
// their z order.
void SceneDeck::tintWindows() {
  for (int which : {DeckEditor::BOX_MAIN, DeckEditor::BOX_SUB})
    boxes_[which].window->setColour(which == frontBox_ ? N::kWhite : kBackWindow);
}

void SceneDeck::easeMedals() {
  const float pageWidth = root_->contentSize().w;
  for (DeckBox* state : {&editor_.mainBox, &editor_.subBox}) {
    // Targets are set before the step below, so each medal moves towards its current slot. Only
    // the shown tab's medals are moved.
    state->aimMedals(pageWidth);
    if (DeckTab* shown = state->currentTab())
      for (DeckMedal& medal : shown->medals) setMedalPosition(medal);
  }
  for (DeckMedal& medal : editor_.targetBox) {
    medal.targetPosition = DeckEditor::kTargetSlot;
    setMedalPosition(medal);
  }
}

// Each call lowers the square root of the distance by one: from 100 away the medal goes to 81,
// then 64, and arrives on the tenth call. It starts fast and slows down, by calls and not by
// elapsed time.
void SceneDeck::setMedalPosition(DeckMedal& medal) {
  const engine::Vec2 gap = medal.targetPosition - medal.position;
  const float distance = std::sqrt(gap.x * gap.x + gap.y * gap.y);
  // Snapping ends the motion. At a distance of 0.25 the formula would give 0.25 again, and at 0 it
  // would divide by zero.
  if (distance < kEaseStep) {
    medal.position = medal.targetPosition;
    return;
  }
  const float root = std::sqrt(distance) - kEaseStep;
  const float left = root * root;
  medal.position = medal.targetPosition - gap * (left / distance);
}

void SceneDeck::placeTargetMedal() {
  const bool empty = editor_.targetBox.empty();
  targetMedal_.root->setPosition(empty ? DeckEditor::kTargetSlot : editor_.targetBox.front().position);
}

void SceneDeck::showArrows() {
  for (int which : {DeckEditor::BOX_MAIN, DeckEditor::BOX_SUB}) {
    const bool shown = editor_.box(which).arrowsShown();
    for (engine::Sprite* arrow : boxes_[which].arrows) arrow->setVisible(shown);
  }
}

// --- paging and the front box

void SceneDeck::setTabPage(int page, int direction, int which) {
  DeckBox& state = editor_.box(which);
  // The cards are copied before turnTo, because afterwards medalAt answers for the new page.
  std::vector<GameStatus::PlayerCardData> leaving;
  for (int k = 0; k < DeckBox::kPageSlots; ++k)
    if (const DeckMedal* medal = state.medalAt(k)) leaving.push_back(medal->card);
  // If the page does not turn, nothing is animated and no sound is played.
  if (!state.turnTo(page)) return;
  slideOldPage(which, direction, leaving);
  const float width = root_->contentSize().w;
  for (int k = 0; k < kMedalSets; ++k) {
    DeckMedal* medal = state.medalAt(k);
    if (!medal) continue;
    // The new medals start on their slots, since the whole layer slides in and they should not
    // ease as well.
    medal->position = DeckSlots::slot(k % DeckBox::kPageSlots);
    if (k == DeckBox::kPageSlots) medal->position.x += width;
  }
  engine::Layer* layer = boxes_[which].layer;
  using namespace engine::act;
  // Direction 1 brings the new page in from the right while the old one leaves to the left; any
  // other value does the reverse.
  layer->setPosition(direction == 1 ? width : -width, 0);
  layer->run(sequence({moveTo(kBoxSlideTime, {0, 0}), place({0, 0})}));
  showTabLabels(which);
  SoundManager::GetInstance()->PlaySE(SoundManager::SE_PAGE);
}

// The box's own layer already holds the new page, so the old one is shown by a temporary window
// with its own medals, which removes itself after the slide.
void SceneDeck::slideOldPage(int which, int direction, const std::vector<GameStatus::PlayerCardData>& cards) {
  const BoxLook& look = kBoxLooks[which];
  engine::Sprite* copy = N::placed(root_, N::picture(look.window), N::kMiddle, look.at, kSlideZ);
  for (size_t k = 0; k < cards.size(); ++k) {
    DrawMedalSprite set = makeMedalSprites(copy);
    DrawMedalFrame(set, cards[k]);
    set.root->setPosition(DeckSlots::slot(static_cast<int>(k)));
  }
  const engine::Size2 size = copy->contentSize();
  const float width = root_->contentSize().w;
  // The copy's middle travels one page width from a centred position: with window and page both
  // 640 wide it ends at -320 or at 960.
  const float x = direction == 1 ? size.w / 2 - width : width + size.w / 2;
  using namespace engine::act;
  // The slide is level only if half the window's height plus slideLift equals the look's y. Both
  // boxes need a half height of 208 for that: 384 - 176 and 256 - 48.
  copy->run(sequence({moveTo(kBoxSlideTime, {x, size.h / 2 + look.slideLift}), removeSelf()}));
}

void SceneDeck::showTabLabels(int which) {
  const DeckBox& state = editor_.box(which);
  const DeckTab* shown = state.currentTab();
  if (!shown) return;
  MedalBox& box = boxes_[which];
  // A tab without a limit is numbered by its page, a limited one by its tab, both counted from 1:
  // tab index 2 shows deck_txt_03.png.
  const bool unlimited = shown->capacity == DeckTab::kNoLimit;
  N::show(box.tabLabel, unlimited ? "deck_txt_10.png" : "deck_txt_16.png");
  N::show(box.tabNumber, numberPicture(unlimited ? state.page + 1 : state.tab + 1));
}

// frontBox_ changes at once, but the z order only halfway through the animation; swapRunning_
// stays true until the boxes are back. The other box is found as 1 - which, so which must be 0 or
// 1.
void SceneDeck::setFrontTab(int which, bool animate) {
  swapRunning_ = true;
  frontBox_ = which;
  engine::Layer* sub = boxes_[DeckEditor::BOX_SUB].layer;
  engine::Layer* main = boxes_[DeckEditor::BOX_MAIN].layer;
  const auto swap = [this, which] {
    boxes_[which].layer->setZ(kFrontZ);
    boxes_[1 - which].layer->setZ(kBackZ);
  };
  if (!animate) {
    swap();
    swapRunning_ = false;
    return;
  }
  using namespace engine::act;
  const auto half = [](float dy, bool in) {
    engine::TimedAction* move = moveBy(kSwapTime, {0, dy});
    return in ? easeIn(move, kSwapEaseRate) : easeOut(move, kSwapEaseRate);
  };
  // Only this sequence carries the callbacks, so each runs once per swap. Both layers use the same
  // times and opposite lifts, so they part and return together, 0.3 seconds in all, with no net
  // shift.
  sub->run(sequence({half(kSwapLift, true), call(swap), half(-kSwapLift, false), call([this] { swapRunning_ = false; })}));
  main->run(sequence({half(-kSwapLift, true), half(kSwapLift, false)}));
}
