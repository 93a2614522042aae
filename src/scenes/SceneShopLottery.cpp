// The shop's lotteries: the pages of lottery buttons and the tutorial's one,
// the price question, the draw with its reload of the owned units, the
// charge once the server agrees, the crystal and the reveal.
#include <algorithm>
#include <string>

#include "api/Api2.h"
#include "api/ApiCallType.h"
#include "data/GameStatus.h"
#include "engine/base/Log.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "scenes/DeckNodes.h"
#include "scenes/LotteryCrystal.h"
#include "scenes/LotteryReveal.h"
#include "scenes/SceneShop.h"
#include "scenes/TutorialStep.h"
#include "ui/PageAndScrollLayer.h"
#include "ui/SoundManager.h"

namespace {

using N = DeckNodes;

constexpr engine::Size2 kMessageSize{512, 256};
constexpr engine::Size2 kUnitsAcquiredSize{512, 608};
constexpr engine::Vec2 kBackgroundAt{32, 48};
constexpr engine::Vec2 kLeftButtonAt{80, 72};
constexpr engine::Vec2 kRightButtonAt{368, 72};
constexpr engine::Vec2 kMiddleButtonAt{224, 72};
// The lottery containers leave the bottom frame free.
constexpr float kListCut = 48;
constexpr int kNormalPage = 1;
constexpr int kRarePage = 2;

GameStatus& game() { return GameStatus::getInstance(); }
int tutorialStep() { return game().playerStatus.tutorialProgress; }

}  // namespace

void SceneShop::addLotteryPanel() {
  lotteryPanel_ = panel(root_->contentSize());
  addArrows(lotteryPanel_);
  const engine::Size2 size = lotteryPanel_->contentSize();
  lotteryPages_ = clippedList(lotteryPanel_, {size.w, size.h - kListCut});
  for (int k = game().eventGachaPages + 2; k >= kNormalPage; --k) {
    const int page = addLotteryPage(lotteryPages_, k);
    if (k == kNormalPage) {
      addLotteryButton(lotteryPages_, page, "button_gacha_nomal_a", kLeftButtonAt, kNormalRow);
      addLotteryButton(lotteryPages_, page, "button_gacha_nomal_b", kRightButtonAt, kNormalTenRow);
    } else if (k == kRarePage) {
      addLotteryButton(lotteryPages_, page, "button_gacha_rare_b", kMiddleButtonAt, kRareRow);
    } else {
      addLotteryButton(lotteryPages_, page, "button_gacha_event_b", kMiddleButtonAt, kEventRow);
    }
  }
}

void SceneShop::addTutorialPanel() {
  tutorialPanel_ = panel(root_->contentSize());
  const engine::Size2 size = tutorialPanel_->contentSize();
  tutorialPages_ = clippedList(tutorialPanel_, {size.w, size.h - kListCut});
  addLotteryPage(tutorialPages_, kNormalPage);
  tutorialPages_->addButton(0, "button_gacha_nomal_b01.png", "button_gacha_nomal_b02.png", kMiddleButtonAt,
                            [this] { tapTutorialLottery(); });
}

// Answers the page's index in the container.
int SceneShop::addLotteryPage(PageAndScrollLayer* pages, int k) {
  engine::Layer* page = N::plainLayer(pages->contentSize());
  N::placed(page, N::picture(engine::strf("gacha_menu%02d.png", k)), N::kBottomLeft, kBackgroundAt);
  pages->addPageLayer(page);
  return pages->pageCount() - 1;
}

// A row the lottery table lacks gets no button.
void SceneShop::addLotteryButton(PageAndScrollLayer* pages, int page, const std::string& image, engine::Vec2 at,
                                 int row) {
  if (row < 1 || static_cast<size_t>(row) > game().lotteryTable.size()) return;
  pages->addButton(page, image + "01.png", image + "02.png", at, [this, row] { gachaDialog(row); });
}

void SceneShop::tapTutorialLottery() {
  if (tutorialStep() == TUTORIAL_COMPOSE_START) {
    showDialog(kMessageSize, {kDoneButton}, kSynthesisHint);
    return;
  }
  gachaDialog(game().starterChoice + kTutorialRowOffset);
}

std::string SceneShop::priceQuestion(int gold, int crystal) {
  std::string text;
  if (gold != 0) text += engine::strf("#{i34}を%u枚", static_cast<unsigned>(gold));
  if (gold != 0 && crystal != 0) text += "、";
  if (crystal != 0) text += engine::strf("#{i35}を%u個", static_cast<unsigned>(crystal));
  return text + "消費します\nよろしいですか？";
}

SceneShop::Prices SceneShop::pricesOf(int lotteryId) const {
  const auto& table = game().lotteryTable;
  if (lotteryId < 1 || static_cast<size_t>(lotteryId) > table.size()) return {};
  const GameStatus::LotteryItem& item = table[static_cast<size_t>(lotteryId - 1)];
  return {item.gold, item.crystal};
}

void SceneShop::gachaDialog(int row) {
  GameStatus& status = game();
  if (row < 1 || static_cast<size_t>(row) > status.lotteryTable.size()) return;
  if (status.playerCards.size() >= static_cast<size_t>(std::max(0, status.playerStatus.unitNumber))) {
    showDialog(kMessageSize, {kDoneButton}, kSlotsFullText);
    return;
  }
  const GameStatus::LotteryItem item = status.lotteryTable[static_cast<size_t>(row - 1)];
  showDialog(kMessageSize, {kYes, kNo}, priceQuestion(item.gold, item.crystal), [this, item](int button) {
    if (button == 0 && canPay({item.gold, item.crystal})) checkNetWork(item.index);
  });
}

// The wallet is checked, not spent: the price goes once the server has drawn.
bool SceneShop::canPay(const Prices& prices) {
  PlayerStatus& me = game().playerStatus;
  return me.checkMoney(root_, prices.gold) && me.checkStone(root_, prices.crystal);
}

// The draw and the reload of the owned units run one after the other, each
// alone, so that a failure tells which of them the server has made.
void SceneShop::checkNetWork(int lotteryId) {
  results_.clear();
  crystal_ = nullptr;
  reveal_ = nullptr;
  apiManager_.resetMember();
  apiManager_.addApiProcess(API_DO_LOTTERY, std::to_string(lotteryId), "");
  apiManager_.setDLErrCallback([this] { showDialog(kMessageSize, {kFailureButton}, kFailureText); });
  apiManager_.setDLEndCallback([this, lotteryId] { onLotteryAnswered(lotteryId); });
}

// A draw that gave no unit leaves nothing to show: it failed.
void SceneShop::onLotteryAnswered(int lotteryId) {
  std::vector<int> units = LotteryScreen::unitsOf(Api2::readLotteryRewards());
  if (units.empty()) {
    showDialog(kMessageSize, {kFailureButton}, kFailureText);
    return;
  }
  GameStatus& status = game();
  for (int unitId : units) {
    if (status.getUnitRecode(unitId) == GameStatus::RECODE_UNSEEN) status.setUnitRecode(unitId, GameStatus::RECODE_SEEN);
  }
  results_ = std::move(units);
  apiManager_.resetMember();
  apiManager_.addApiProcess(API_GET_USER_UNITS, "", "");
  apiManager_.setDLErrCallback([this, lotteryId] { onReloadFailed(lotteryId); });
  apiManager_.setDLEndCallback([this, lotteryId] { onLotteryDrawn(lotteryId); });
}

// The server has charged and granted by now, so whatever the local wallet
// says, the price goes (held at 0) and every drawn unit is shown and owned.
void SceneShop::onLotteryDrawn(int lotteryId) {
  charge(pricesOf(lotteryId));
  engine::log("_putunit:%u", static_cast<unsigned>(results_.size()));
  game().setUserUnitMaster(Api2::readUserUnits());
  tutorialAdvance(TutorialEvent::LOTTERY_DRAWN);
  addCard(0, lotteryId);
  refreshMarquee();
}

// The draw was made and charged: the wallet follows the server's, and the
// units come with the hub's next start.
void SceneShop::onReloadFailed(int lotteryId) {
  charge(pricesOf(lotteryId));
  showDialog(kMessageSize, {kFailureButton}, kFailureText);
  refreshMarquee();
}

void SceneShop::charge(const Prices& prices) {
  PlayerStatus& me = game().playerStatus;
  me.gold = std::max(0, me.gold - prices.gold);
  me.crystal = std::max(0, me.crystal - prices.crystal);
}

void SceneShop::addCard(int, int lotteryId) {
  LotteryCrystal::Options options;
  options.parent = root_;
  options.z = kDialogZ;
  options.armatureName = LotteryCrystal::shopArmature(lotteryId);
  options.armatureFile = LotteryCrystal::armatureFileOf(options.armatureName);
  options.medalsShown = true;
  options.onBroken = [this] { CardResult(); };
  crystal_ = LotteryCrystal::open(results_, std::move(options));
  if (!crystal_) CardResult();
}

void SceneShop::CardResult() {
  LotteryReveal::Options options;
  options.parent = root_;
  options.z = kDialogZ;
  options.readIllustration = [](int unitId) {
    return Api2::readImage("FullSizeUnit", engine::strf("unit_illust_%05d.enc", unitId));
  };
  options.onClosingTap = [this](LotteryReveal& reveal) { closeReveal(reveal); };
  reveal_ = LotteryReveal::open(results_, std::move(options));
}

// At the tutorial's result the explanation comes first, over the reveal.
void SceneShop::closeReveal(LotteryReveal& reveal) {
  if (tutorialStep() == TUTORIAL_GACHA_RESULT) {
    showDialogOn(&reveal, kUnitsAcquiredSize, {kExplanationButton}, kUnitsAcquiredText);
    tutorialAdvance(TutorialEvent::LOTTERY_RESULT_TAPPED);
    return;
  }
  SoundManager* sound = SoundManager::GetInstance();
  sound->StopSE(SoundManager::SE_CRYSTAL_TAP);
  sound->PlayBGM(SoundManager::BGM_TOP, true);
  reveal.close();
}
