// The shop page's frame: the title and the marquee, the menu, the switch
// between its modes, the per-frame pump and the dialogs of its calls.
#include "scenes/SceneShop.h"

#include "data/GameStatus.h"
#include "data/Utility.h"
#include "engine/base/Log.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "scenes/DeckNodes.h"
#include "scenes/LotteryCrystal.h"
#include "scenes/LotteryReveal.h"
#include "scenes/TutorialStep.h"
#include "ui/DecorateLabel.h"
#include "ui/DialogLayer.h"
#include "ui/FlexibleWindow.h"
#include "ui/PageAndScrollLayer.h"
#include "ui/ScreenSize.h"
#include "ui/SoundManager.h"

namespace {

using N = DeckNodes;

// One list serves both the preload in the constructor and the unload in the destructor, so an
// effect added here is covered at both ends.
const std::vector<SoundManager::E_SE_TYPE> kEffects = {SoundManager::SE_GACHA_RESULT, SoundManager::SE_005,
                                                       SoundManager::SE_CRYSTAL_TAP, SoundManager::SE_013,
                                                       SoundManager::SE_BREAK};
constexpr engine::Vec2 kMiddleTop{0.5f, 1};
constexpr engine::Vec2 kMenuButtonAt{32, 48};
// The menu's container leaves the bottom frame free.
constexpr float kMenuListCut = 48;
constexpr float kArrowY = 295;
constexpr int kArrowZ = 50;
// Raises the text above the window's middle, as y grows upwards here.
constexpr float kDialogLabelLift = 32;
constexpr int kDialogLabelWidth = 448;
// Taller windows hold the explanations, which need a smaller text to fit;
// the longest line of a short message fits the label's width at this size.
constexpr float kQuestionHeight = 256;
constexpr uint16_t kMessageTextSize = 26;
constexpr uint16_t kExplanationTextSize = 18;

}  // namespace

// The order matters: root_ comes first because the frames and panels are added to it, menuPanel_
// must exist before addMenu fills it, and Reflesh comes last because ModeChange shows menuPanel_
// without a null check.
SceneShop::SceneShop(engine::Vec2 origin) {
  engine::log("SceneQuest:Shop");
  const engine::Rect2 main = ScreenSize::getInstance().getRect(ScreenSize::LAYER_MAIN);
  root_ = N::plainLayer({main.w, main.h});
  // The page keeps its own reference, since root_ has no parent until setParent adds it to one.
  root_->retain();
  root_->setPosition(origin);
  addFrames();
  const engine::Size2 rootSize = root_->contentSize();
  menuPanel_ = panel(rootSize);
  addMenu();
  addLotteryPanel();
  addTutorialPanel();
  addItemPanel();
  SoundManager::GetInstance()->PreLoadSE(kEffects);
  // A virtual call from a constructor runs this class's own version, so an override in a derived
  // class would not be reached here.
  Reflesh();
}

SceneShop::~SceneShop() {
  SoundManager::GetInstance()->UnLoadSE(kEffects);
  ReleaseLayer(root_);
}

void SceneShop::setParent(engine::Node* node, int z) {
  if (node && root_) node->add(root_, z);
}

// Showing the page also clears remove_; hiding it leaves that flag as it was.
void SceneShop::setDisplay(bool on) {
  if (!root_) return;
  root_->setVisible(on);
  if (on) remove_ = false;
}

// Drives the calls that purchases and lotteries hand to apiManager_. An idle manager is skipped.
void SceneShop::update(float) {
  if (apiManager_.getNetworkState() != NETWORK_IDLE) apiManager_.DownloadUpdata(root_);
}

// Each panel starts hidden, so that ModeChange alone decides which one is seen.
engine::Layer* SceneShop::panel(engine::Size2 size) {
  engine::Layer* layer = N::plainLayer(size);
  layer->setPosition(0, kPanelLift);
  layer->setVisible(false);
  root_->add(layer);
  return layer;
}

void SceneShop::addFrames() {
  const float rootHeight = root_->contentSize().h;
  titleFrame_ = N::picture("frame_title.png");
  // Anchored at its bottom left, the frame touches the root's top edge: a root 800 high and a
  // frame 80 high give y 720.
  N::placed(root_, titleFrame_, N::kBottomLeft, {0, rootHeight - titleFrame_->contentSize().h});
  N::label(titleFrame_, kMiddleTop, {320, kTitleLabelY}, kTitle);
  marqueeFrame_ = N::placed(root_, N::picture("frame_marquee.png"), N::kBottomLeft, N::kBottomLeft);
  // The label starts empty and gets its text from refreshMarquee, first through the constructor's
  // Reflesh.
  marqueeLabel_ = N::label(marqueeFrame_, kMiddleTop, {marqueeFrame_->contentSize().w / 2, kTitleLabelY}, "");
}

PageAndScrollLayer* SceneShop::clippedList(engine::Node* parent, engine::Size2 size) {
  PageAndScrollLayer* list = PageAndScrollLayer::create();
  list->setContentSize(size);
  list->setPosition(0, 0);
  list->setCascadeOpacity(true);
  list->setClippingRect(size);
  parent->add(list);
  return list;
}

// The item page exists only in a shop built once the tutorial is over.
void SceneShop::addMenu() {
  const engine::Size2 size = menuPanel_->contentSize();
  menuList_ = clippedList(menuPanel_, {size.w, size.h - kMenuListCut});
  const bool withItems = GameStatus::getInstance().playerStatus.tutorialProgress == TUTORIAL_END;
  for (int page = 0; page < (withItems ? 2 : 1); ++page) {
    menuList_->addPageLayer(N::plainLayer(menuList_->contentSize()));
    const bool lotteries = page == 0;
    const char* image = lotteries ? "gacha_menu.png" : "shop_menu.png";
    const int mode = lotteries ? MODE_GACHA : MODE_ITEM;
    // The mode is captured by value because the handler outlives this pass of the loop.
    menuList_->addButton(page, image, image, kMenuButtonAt, [this, mode] { ModeChange(mode); });
  }
  // Without the item page there is a single page, so no arrows are needed.
  if (withItems) addArrows(menuPanel_);
}

void SceneShop::addArrows(engine::Node* parent) {
  const std::pair<const char*, float> arrows[] = {{"icon_next_01.png", 614}, {"icon_next_02.png", 26}};
  for (const auto& [file, x] : arrows) {
    engine::Sprite* arrow = N::picture(file);
    arrow->setPosition(x, kArrowY);
    parent->add(arrow, kArrowZ);
    // The sign follows the half of the parent the arrow stands in: with a width of 640, x 614 is
    // past 320 and gives 1, while x 26 gives -1.
    N::bounce(arrow, x > parent->contentSize().w / 2 ? 1 : -1);
  }
}

void SceneShop::refreshMarquee() {
  if (marqueeLabel_) marqueeLabel_->setText(Utility::getPlayerUnitInfoString());
}

// Also serves as the back key. The manager is reset before the menu returns, while results_,
// crystal_ and reveal_ are left alone.
void SceneShop::Reflesh() {
  mode_ = MODE_MENU;
  apiManager_.resetMember();
  refreshMarquee();
  ModeChange(mode_);
}

// Hides every panel before showing one, so two are never visible together; an unknown mode leaves
// them all hidden.
void SceneShop::ModeChange(int mode) {
  for (engine::Layer* layer : {menuPanel_, lotteryPanel_, tutorialPanel_, itemPanel_})
    if (layer) layer->setVisible(false);
  switch (mode) {
    case MODE_MENU: menuPanel_->setVisible(true); break;
    case MODE_GACHA:
      // The tutorial step is read before the event below advances it, so this visit gets the
      // tutorial panel with its explanation.
      if (tutorialShowsTutorialLottery(GameStatus::getInstance().playerStatus.tutorialProgress)) {
        tutorialPanel_->setVisible(true);
        showDialog({512, 352}, {kExplanationButton}, kLotteryText);
        tutorialAdvance(TutorialEvent::LOTTERY_TEXT_SHOWN);
      } else {
        lotteryPanel_->setVisible(true);
      }
      break;
    case MODE_ITEM: itemPanel_->setVisible(true); break;
    default: break;
  }
}

DialogLayer* SceneShop::showDialog(engine::Size2 size, const std::vector<std::string>& buttons, const std::string& text,
                                   std::function<void(int)> onButton) {
  return showDialogOn(root_, size, buttons, text, std::move(onButton));
}

// Answers null if the dialog or its window could not be made. If only the label fails, the dialog
// is still answered, without text.
DialogLayer* SceneShop::showDialogOn(engine::Node* parent, engine::Size2 size, const std::vector<std::string>& buttons,
                                     const std::string& text, std::function<void(int)> onButton) {
  DialogLayer* dialog = DialogLayer::create(true);
  if (!dialog) return nullptr;
  // The handler gets the pressed button's index in the order of the labels, so callers test for 0
  // to detect the first one, kYes.
  FlexibleWindow* window = dialog->makeTemplateDialog(parent, size, buttons, std::move(onButton));
  if (!window) return nullptr;
  const engine::Size2 area = window->contentSize();
  DecorateLabel* label = N::label(window, N::kMiddle, {area.w / 2, area.h / 2 + kDialogLabelLift}, "");
  if (!label) return dialog;
  label->setHorizon(engine::HAlign::Centre);
  label->setWidth(kDialogLabelWidth);
  // The limit itself counts as short: a window 256 high gets size 26, while the explanations at
  // 352 and 608 get 18.
  label->setTextSize(size.h > kQuestionHeight ? kExplanationTextSize : kMessageTextSize);
  label->setText(text);
  return dialog;
}
