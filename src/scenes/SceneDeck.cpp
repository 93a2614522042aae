/*
 * Runs the hub's deck page, where one root layer holds the menus, medal boxes, panels and action
 * buttons, and a mode number decides which of them show. The constructor builds all parts once;
 * Refresh and the menu buttons then go through ModeSet, which hides the mode's parts and shows the
 * new selection. The tutorial step read from GameStatus narrows what is offered. Each frame,
 * update either serves a pending network request or redraws the boxes and buttons from the
 * editor's state, never both.
 */
#include "scenes/SceneDeck.h"

#include "data/GameStatus.h"
#include "data/UnitData.h"
#include "data/UnitDrawing.h"
#include "data/Utility.h"
#include "engine/base/Log.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/MenuButton.h"
#include "engine/nodes/Sprite.h"
#include "engine/stage/Stage.h"
#include "scenes/DeckButtons.h"
#include "scenes/DeckNodes.h"
#include "scenes/TutorialStep.h"
#include "ui/DecorateLabel.h"
#include "ui/PageAndScrollLayer.h"
#include "ui/ScreenSize.h"
#include "ui/SoundManager.h"

namespace {

using N = DeckNodes;

constexpr int kDialogZ = 80;
constexpr int kMenuZ = 11;
constexpr float kLabelLift = 40;
constexpr float kMenuLift = 48;
constexpr engine::Vec2 kMiddleTop{0.5f, 1};
// The negative y puts the middle of the sort button below the root's bottom edge.
constexpr engine::Vec2 kSortButtonAt{544, -48};
constexpr engine::Vec2 kMenuButtonAt{32, 48};
constexpr float kArrowY = 295;
constexpr float kRightArrowX = 614;
constexpr float kLeftArrowX = 26;
enum Menus { MENU_DECK, MENU_COMPOSE, MENU_EDIT };
// Indexed by mode number, so a mode passed to addMenu needs its picture at that place.
constexpr const char* kMenuPictures[] = {"", "deck_menu_01.png", "deck_menu_02.png", "deck_menu_03.png"};
constexpr SoundManager::E_SE_TYPE kPreloaded[] = {SoundManager::SE_COMPOSE, SoundManager::SE_COMPOSE_RESULT,
                                                  SoundManager::SE_PAGE, SoundManager::SE_SLIDE,
                                                  SoundManager::SE_CANCEL};

// Read anew on each call, as the step can move on while the page is alive.
int tutorialStep() { return GameStatus::getInstance().playerStatus.tutorialProgress; }

}  // namespace

SceneDeck::SceneDeck(engine::Vec2 origin)
    : editor_(GameStatus::getInstance(), UnitData::getInstance()), sort_(UnitData::getInstance()) {
  engine::log("SceneDeck:Const");
  apiManager_.resetMember();
  const engine::Rect2 main = ScreenSize::getInstance().getRect(ScreenSize::LAYER_MAIN);
  root_ = N::plainLayer({main.w, main.h});
  root_->setPosition(origin);
  // This reference holds the root whether or not setParent has attached it; the destructor gives
  // it back through ReleaseLayer.
  root_->retain();
  dialogLayer_ = N::plainLayer(root_->contentSize());
  // At 80 the dialog layer stands above the menus at 11, so network dialogs cover them.
  root_->add(dialogLayer_, kDialogZ);
  addHeader();
  addPanels();
  addMenus();
  addBoxes();
  // Listeners are tied to the panels and the sort button, so those must exist by now.
  addListeners();
  frontBox_ = DeckEditor::BOX_MAIN;
  for (SoundManager::E_SE_TYPE effect : kPreloaded) SoundManager::GetInstance()->PreLoadSE(effect);
  // Comes last because it runs ModeSet, which touches the menus, boxes and buttons built above
  // without null checks.
  Refresh();
}

SceneDeck::~SceneDeck() {
  for (SoundManager::E_SE_TYPE effect : kPreloaded) SoundManager::GetInstance()->UnLoadSE(effect);
  engine::InputHub& input = engine::Stage::instance().input();
  // The listeners' callbacks hold this and the root's nodes, so they leave the input hub before
  // the root is released.
  for (auto* listener : {statusListener_.get(), targetListener_.get(), sortListener_.get()})
    if (listener) input.remove(listener);
  ReleaseLayer(root_);
}

void SceneDeck::addHeader() {
  const float rootHeight = root_->contentSize().h;
  marqueeFrame_ = N::placed(root_, N::picture("frame_marquee.png"), N::kBottomLeft, N::kBottomLeft);
  // The text stays empty here; Refresh fills in the player's unit information.
  marqueeLabel_ = N::label(marqueeFrame_, kMiddleTop, {marqueeFrame_->contentSize().w / 2, kLabelLift}, "");
  titleFrame_ = N::picture("frame_title.png");
  // Taking the frame's height off the root's puts the title against the top edge.
  N::placed(root_, titleFrame_, N::kBottomLeft, {0, rootHeight - titleFrame_->contentSize().h});
  titleLabel_ = N::label(titleFrame_, kMiddleTop, {320, kLabelLift}, kTitle);
  sortButton_ = N::placed(root_, N::picture("button_sort_01.png"), N::kMiddle, kSortButtonAt);
  sortButton_->setVisible(false);
}

void SceneDeck::addMenus() {
  addMenu(MENU_DECK, {MODE_EDIT, MODE_COMPOSE, MODE_SELL});
  addMenu(MENU_COMPOSE, {MODE_COMPOSE});
  addMenu(MENU_EDIT, {MODE_EDIT});
  tradeListLayer_ = N::plainLayer(root_->contentSize());
  // Not part of menus_: it has the same lift and order, but only MODE_TRADE_LIST shows it.
  N::placed(root_, tradeListLayer_, N::kBottomLeft, {0, kMenuLift}, kMenuZ);
}

// Builds one swipeable menu with a page per mode, in the order given, each page with one button
// that enters its mode.
void SceneDeck::addMenu(int which, const std::vector<int>& modes) {
  engine::Layer* layer = N::plainLayer(root_->contentSize());
  menus_[which] = N::placed(root_, layer, N::kBottomLeft, {0, kMenuLift}, kMenuZ);
  N::bounce(N::placed(layer, N::picture("icon_next_01.png"), N::kMiddle, {kRightArrowX, kArrowY}), 1);
  N::bounce(N::placed(layer, N::picture("icon_next_02.png"), N::kMiddle, {kLeftArrowX, kArrowY}), -1);
  // The layer is raised by kMenuLift, so its area loses the same height and its top stays level
  // with the root's.
  const engine::Size2 area{layer->contentSize().w, layer->contentSize().h - kMenuLift};
  PageAndScrollLayer* pages = PageAndScrollLayer::create();
  pages->setContentSize(area);
  pages->setCascadeOpacity(true);
  pages->setClippingRect(area);
  layer->add(pages);
  for (size_t k = 0; k < modes.size(); ++k) {
    engine::Layer* page = N::plainLayer(area);
    pages->addPageLayer(page);
    const int mode = modes[k];
    // The mode is captured by value because the tap comes long after the loop has ended.
    pages->addButton(static_cast<int>(k), kMenuPictures[mode], kMenuPictures[mode], kMenuButtonAt,
                     [this, mode] { ModeSet(mode); });
  }
}

void SceneDeck::setParent(engine::Node* node, int z) {
  if (node) node->add(root_, z);
}

void SceneDeck::setDisplay(bool on) {
  displayed_ = on;
  root_->setVisible(on);
  if (on) remove_ = false;
}

// --- refresh and modes

void SceneDeck::Refresh() {
  // Both sheets are added before ModeSet, because edit mode reloads the medals straight away.
  engine::Stage::instance().frames().addSheet(UnitDrawing::kFaceSheet, UnitDrawing::kFacePicture);
  engine::Stage::instance().frames().addSheet(UnitDrawing::kFrameSheet, UnitDrawing::kFramePicture);
  if (marqueeLabel_) marqueeLabel_->setText(Utility::getPlayerUnitInfoString());
  // The tutorial's first deck step skips the menu and opens editing directly.
  ModeSet(tutorialStep() == TUTORIAL_DECK_START ? MODE_EDIT : MODE_MENU);
  editor_.targetSlotOpen = false;
  swipeDone_ = false;
  swapRunning_ = false;
  touchedSlot_ = 0;
  sortButton_->setVisible(false);
  for (DeckBox* box : {&editor_.mainBox, &editor_.subBox}) box->page = box->tab = 0;
  // Set after ModeSet, which clears it at its end; the other way round the mark would be lost
  // before the player chose a mode.
  firstEntry_ = true;
  apiManager_.resetMember();
}

// Clears what ModeSet switches on by selection. The sort button and the status and target panels
// are not touched, so they keep their state unless a mode sets them.
void SceneDeck::hideModeParts() {
  for (engine::Layer* menu : menus_) menu->setVisible(false);
  for (MedalBox& box : boxes_) box.layer->setVisible(false);
  tradeListLayer_->setVisible(false);
  for (engine::MenuButton* button : actions_) button->setVisible(false);
}

void SceneDeck::ModeSet(int mode) {
  hideModeParts();
  // Taken once at the start, so the checks further down still see the step as it was on entry,
  // even after tutorialAdvance.
  const int step = tutorialStep();
  const auto showBoxes = [this](bool main, bool sub) {
    boxes_[DeckEditor::BOX_MAIN].layer->setVisible(main);
    boxes_[DeckEditor::BOX_SUB].layer->setVisible(sub);
  };
  const auto showActions = [this](std::initializer_list<int> shown) {
    for (int action : shown) actions_[action]->setVisible(true);
  };
  switch (mode) {
    case MODE_EDIT:
      ReloadMedal(mode);
      showBoxes(true, true);
      setTargetView(false);
      showActions({ACTION_LEADER, ACTION_FAVORITE});
      sortButton_->setVisible(true);
      tutorialAdvance(TutorialEvent::DECK_EDIT_ENTERED);
      break;
    case MODE_COMPOSE:
      ReloadMedal(mode);
      showBoxes(true, true);
      // The first mode chosen after a refresh opens composing with the target view off; coming
      // back to it from another mode turns the view on.
      setTargetView(!firstEntry_);
      sortButton_->setVisible(true);
      showActions({ACTION_COMPOSE, ACTION_EVOLVE, ACTION_SKILL});
      setStatusView(false);
      setFrontTab(DeckEditor::BOX_MAIN, false);
      if (step == TUTORIAL_COMPOSE_START || step == TUTORIAL_SKILL_START) showTutorialText(step);
      break;
    case MODE_SELL:
      ReloadMedal(mode);
      showBoxes(true, true);
      sortButton_->setVisible(true);
      showActions({ACTION_SELL});
      setTargetView(false);
      setStatusView(false);
      setFrontTab(DeckEditor::BOX_MAIN, false);
      break;
    case MODE_LIST:
      ReloadMedal(mode);
      showBoxes(true, false);
      setFrontTab(DeckEditor::BOX_MAIN, false);
      setTargetView(false);
      sortButton_->setVisible(true);
      break;
    case MODE_TRADE:
      ReloadMedal(mode);
      showBoxes(true, true);
      setFrontTab(DeckEditor::BOX_MAIN, false);
      setTargetView(true);
      showActions({ACTION_TRADE});
      sortButton_->setVisible(true);
      break;
    case MODE_TRADE_LIST:
      // This mode reloads no medals, so the editor's mode number is set directly.
      editor_.mode = mode;
      setTargetView(false);
      targetPanel_->setVisible(false);
      tradeListLayer_->setVisible(true);
      TradeLayerInit();
      break;
    case MODE_MENU:
      editor_.mode = MODE_MENU;
      setStatusView(false);
      targetPanel_->setVisible(false);
      showMenuFor(step);
      sortButton_->setVisible(false);
      break;
    // An unknown number leaves the mode's parts hidden and counts as the menu.
    default: editor_.mode = MODE_MENU; break;
  }
  // Overrides the choice made above: until the tutorial has ended, the sort button stays hidden in
  // every mode.
  if (step != TUTORIAL_END) sortButton_->setVisible(false);
  firstEntry_ = false;
}

// The composing and skill steps offer only the compose page and the editing step only the edit
// page, so the player cannot swipe elsewhere; otherwise all three pages show.
void SceneDeck::showMenuFor(int step) {
  const bool compose = step == TUTORIAL_COMPOSE_START || step == TUTORIAL_SKILL_START;
  const bool edit = step == TUTORIAL_DECK_EDIT_START;
  menus_[compose ? MENU_COMPOSE : edit ? MENU_EDIT : MENU_DECK]->setVisible(true);
}

void SceneDeck::addListeners() {
  engine::InputHub& input = engine::Stage::instance().input();
  statusListener_ = engine::TouchListener::create();
  statusListener_->setSwallow(true);
  statusListener_->onBegan = [this](const engine::Touch& t) { return onPanelTouchBegan(statusWindow_, t); };
  input.addTouchListener(statusListener_.get(), statusPanel_);

  targetListener_ = engine::TouchListener::create();
  targetListener_->setSwallow(true);
  targetListener_->onBegan = [this](const engine::Touch& t) { return onPanelTouchBegan(targetWindow_, t); };
  targetListener_->onMoved = [this](const engine::Touch& t) { onTouchMoved_Targetview(t); };
  // Ends the current swipe, so the next touch on the target panel starts with a clear mark.
  targetListener_->onEnded = [this](const engine::Touch&) { swipeDone_ = false; };
  input.addTouchListener(targetListener_.get(), targetPanel_);

  sortListener_ = engine::TouchListener::create();
  sortListener_->setSwallow(true);
  // The root is asked too, because setDisplay hides the page without changing the button's own
  // visible flag.
  sortListener_->onBegan = [this](const engine::Touch& t) { return root_->isVisible() && touchSprite(sortButton_, t); };
  sortListener_->onEnded = [this](const engine::Touch& t) { onTouchEnded_SortButton(t); };
  input.addTouchListener(sortListener_.get(), sortButton_);
}

// --- per frame

void SceneDeck::update(float) {
  // While a request is under way only its step runs: boxes and buttons stand still and the
  // tutorial does not advance.
  if (apiManager_.getNetworkState() != NETWORK_IDLE) {
    apiManager_.DownloadUpdata(dialogLayer_);
    return;
  }
  updateIdle();
  advanceTutorial();
}

void SceneDeck::updateIdle() {
  updataButton();
  DrawTabMedals(DeckEditor::BOX_MAIN);
  DrawTabMedals(DeckEditor::BOX_SUB);
  setMedalMoveStop();
  tintWindows();
  easeMedals();
  placeTargetMedal();
  showArrows();
}

void SceneDeck::updataButton() {
  // Decided afresh each idle frame from the target box, the open tab of the sub box and the
  // tutorial step, so changes there need no call to update the buttons.
  const DeckButtons decided =
      DeckButtons::decide(editor_.targetBox, editor_.subBox.currentTab(), tutorialStep(), UnitData::getInstance());
  N::enable(actions_[ACTION_COMPOSE], decided.compose);
  N::enable(actions_[ACTION_EVOLVE], decided.evolve);
  N::enable(actions_[ACTION_SKILL], decided.skill);
  N::enable(actions_[ACTION_TRADE], decided.trade);
  // Sell changes only when a decision was made; otherwise the button keeps its earlier state.
  if (decided.sellDecided) N::enable(actions_[ACTION_SELL], decided.sell);
}
