// The registration's second half: the starter colour, its lottery, the
// leader, the crystal, the reveal and the hand-over to the hub.
#include <algorithm>
#include <string>

#include "api/Api.h"
#include "api/Api2.h"
#include "api/ApiCallType.h"
#include "data/GameStatus.h"
#include "engine/act/Act.h"
#include "engine/base/Log.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/nodes/Sprite.h"
#include "engine/stage/Stage.h"
#include "scenes/DeckNodes.h"
#include "scenes/LotteryCrystal.h"
#include "scenes/LotteryReveal.h"
#include "scenes/PageId.h"
#include "scenes/SceneTop.h"
#include "scenes/SceneUserRegist.h"
#include "scenes/TutorialStep.h"
#include "ui/PageAndScrollLayer.h"
#include "ui/SoundManager.h"

namespace {

// Sizes passed to showMessage: the tall one for the two explanations, the low one for the failure
// notice.
constexpr engine::Size2 kExplanationSize{512, 928};
constexpr engine::Size2 kMessageSize{512, 256};
// Measured from the middle of the page, so the button follows the page size: on a page 640 wide
// its x is 320 - 291 = 29.
constexpr engine::Vec2 kChoiceOffset{-291, -251};
constexpr float kArrowY = 439;
constexpr int kArrowZ = 50;
constexpr int kDialogZ = 90;
constexpr int kFadeZ = 1000;

}  // namespace

void SceneUserRegist::DeckSelect() {
  colourLayer_->setVisible(true);
  addColourPages();
  showColourText();
}

// Builds one page per colour, each with a single picture button. If the pager can't be created the
// method leaves early, and DeckSelect still shows the explanation.
void SceneUserRegist::addColourPages() {
  colourPages_ = PageAndScrollLayer::create();
  if (!colourPages_) return;
  const engine::Size2 size = colourLayer_->contentSize();
  colourPages_->setContentSize(size);
  colourPages_->setClippingRect(size);
  colourPages_->setPosition(0, 0);
  colourLayer_->add(colourPages_);
  for (int colour = 1; colour <= kColours; ++colour) {
    engine::Layer* page = engine::Layer::create();
    page->setAnchor({0, 0});
    page->setContentSize(size);
    colourPages_->addPageLayer(page);
    // Colours count from 1 and pages from 0: colour 1 shows tutorial_unit_01.png on page 0.
    const std::string image = engine::strf("tutorial_unit_%02d.png", colour);
    colourPages_->addButton(colour - 1, image, image, {size.w / 2 + kChoiceOffset.x, size.h / 2 + kChoiceOffset.y},
                            [this, colour] { chooseColour(colour); });
  }
}

// The arrows are added from the message's callback, so they don't invite swiping while the
// explanation is still up.
void SceneUserRegist::showColourText() {
  showMessage(colourLayer_, kExplanationSize, kColourButton, kColourText, [this] { addArrows(); });
}

void SceneUserRegist::addArrows() {
  const std::pair<const char*, float> arrows[] = {{"icon_next_01.png", 614}, {"icon_next_02.png", 26}};
  for (const auto& [file, x] : arrows) {
    engine::Sprite* arrow = picture(file);
    arrow->setPosition(x, kArrowY);
    colourLayer_->add(arrow, kArrowZ);
    // The sign sends each arrow towards its own edge: on a layer 640 wide, 614 lies right of the
    // middle at 320 and gives 1, while 26 gives -1.
    DeckNodes::bounce(arrow, x > colourLayer_->contentSize().w / 2 ? 1 : -1);
  }
}

// One colour only: once chosen, the pages take no more taps, so the starters
// are never drawn twice.
void SceneUserRegist::chooseColour(int colour) {
  if (colour_ != 0) return;
  // Only the choice is stored here. The guard above reads colour_, which checkNetWork sets, so
  // setting colour_ here would make checkNetWork return at once.
  GameStatus::getInstance().starterChoice = static_cast<uint8_t>(colour);
  checkNetWork(colour);
}

// Starts the chain of calls: lottery, unit list, leader. colour_ stays set after a failure, so a
// retry can't come through here and goes through runStarterCall instead.
void SceneUserRegist::checkNetWork(int colour) {
  if (colour_ != 0) return;
  colour_ = colour;
  results_.clear();
  starterCall_ = STARTER_LOTTERY;
  runStarterCall();
}

// Sends the call that starterCall_ names. Each success handler moves starterCall_ on before coming
// back here, so after a failure it still names the call to repeat.
void SceneUserRegist::runStarterCall() {
  switch (starterCall_) {
    case STARTER_LOTTERY:
      startBatch(API_DO_LOTTERY, std::to_string(colour_), &SceneUserRegist::onLotteryDrawn,
                 &SceneUserRegist::onStarterFailed);
      break;
    case STARTER_UNITS:
      startBatch(API_GET_USER_UNITS, "", &SceneUserRegist::onUnitsLoaded, &SceneUserRegist::onStarterFailed);
      break;
    case STARTER_LEADER: setLeaderUnit(colour_); break;
  }
}

std::vector<int> SceneUserRegist::drawnUnits() { return LotteryScreen::unitsOf(Api::readLotteryRewards()); }

// A lottery that gave no unit leaves nothing to reveal: it failed.
void SceneUserRegist::onLotteryDrawn() {
  // Assigned, not appended, so a repeated lottery leaves no units of an earlier answer behind.
  results_ = drawnUnits();
  if (results_.empty()) {
    // starterCall_ is still STARTER_LOTTERY at this point, so the message's button draws again.
    onStarterFailed();
    return;
  }
  starterCall_ = STARTER_UNITS;
  runStarterCall();
}

// Takes over the unit list from the server and makes its first card the leader locally. An empty
// list counts as a failure, because front() needs at least one card, and the retry loads the units
// again.
void SceneUserRegist::onUnitsLoaded() {
  GameStatus& game = GameStatus::getInstance();
  game.setUserUnitMaster(Api2::readUserUnits());
  if (game.playerCards.empty()) {
    onStarterFailed();
    return;
  }
  game.leaderSerial = game.playerCards.front().serial;
  starterCall_ = STARTER_LEADER;
  runStarterCall();
}

// Builds the request text from the first cards of the list, as serial|flag pairs joined by commas.
// The first card, which onUnitsLoaded made leader, gets 2 and the others 0: serials 7, 8 and 9
// with a count of 3 give "7|2,8|0,9|0".
std::string SceneUserRegist::protectText(size_t count) {
  const auto& cards = GameStatus::getInstance().playerCards;
  std::string text;
  // The smaller number wins, so a list shorter than the lottery result is not read past its end.
  // With no cards the text is empty.
  for (size_t i = 0; i < std::min(count, cards.size()); ++i) {
    if (!text.empty()) text += ",";
    text += std::to_string(cards[i].serial) + "|" + (i == 0 ? "2" : "0");
  }
  return text;
}

// The drawn units only supply the count; the serials come from the player's card list, which must
// therefore be loaded first.
void SceneUserRegist::setLeaderUnit(int) {
  startBatch(API_SET_PROTECT, protectText(results_.size()), &SceneUserRegist::onLeaderSet,
             &SceneUserRegist::onStarterFailed);
}

void SceneUserRegist::onLeaderSet() { GachaEff(colour_); }

// Its button sends again only the call that failed.
void SceneUserRegist::onStarterFailed() {
  showMessage(colourLayer_, kMessageSize, kOkButton, kFailureText, [this] { runStarterCall(); });
}

// Plays the crystal over the colour page and goes on to the reveal once it breaks. If the crystal
// can't be opened, the same two steps run at once, so the registration doesn't stop here.
void SceneUserRegist::GachaEff(int colour) {
  LotteryCrystal::Options options;
  options.parent = colourLayer_;
  options.z = kDialogZ;
  options.armatureName = LotteryCrystal::starterArmature(colour);
  // Derived from the armature name, so that has to be set first.
  options.armatureFile = LotteryCrystal::armatureFileOf(options.armatureName);
  options.medalsShown = false;
  options.onBroken = [this] {
    colourLayer_->setVisible(false);
    GachaResult();
  };
  crystal_ = LotteryCrystal::open(results_, std::move(options));
  if (!crystal_) {
    colourLayer_->setVisible(false);
    GachaResult();
  }
}

void SceneUserRegist::GachaResult() {
  // Shown before the reveal opens, since both the reveal and the fallback text use this layer as
  // parent.
  resultLayer_->setVisible(true);
  LotteryReveal::Options options;
  options.parent = resultLayer_;
  options.z = kDialogZ;
  options.readIllustration = [](int unitId) {
    // The id is padded to five digits: unit 56 reads unit_illust_00056.enc.
    return Api::readImage("FullSizeUnit", engine::strf("unit_illust_%05d.enc", unitId));
  };
  options.onClosingTap = [this](LotteryReveal&) { showStarterText(); };
  reveal_ = LotteryReveal::open(results_, std::move(options));
  if (!reveal_) showStarterText();
}

// Over the reveal, which stays behind it.
void SceneUserRegist::showStarterText() {
  // Reached from the closing tap or directly from GachaResult; the flag keeps a second tap from
  // stacking another explanation.
  if (starterShown_) return;
  starterShown_ = true;
  // Taken out of the input while the pointer still names the listener; after the next line it
  // could no longer be found.
  if (touchListener_) engine::Stage::instance().input().remove(touchListener_.get());
  touchListener_ = nullptr;
  // Without a reveal the text goes on the result layer. The cast gives both branches the same
  // pointer type.
  engine::Node* parent = reveal_ ? static_cast<engine::Node*>(reveal_.get()) : resultLayer_;
  showMessage(parent, kExplanationSize, kEndButton, kStarterText, [this] {
    // Moves the step from 0 to 10 before the hub is created, because the hub's routing depends on
    // it.
    tutorialAdvance(TutorialEvent::REGISTERED);
    SoundManager* sound = SoundManager::GetInstance();
    sound->PlaySE(SoundManager::SE_DECIDE);
    sound->StopBGM();
    LoadingStart();
  });
}

// Fades a white layer in over everything, then opens the hub. Without that layer the hub opens
// straight away.
void SceneUserRegist::LoadingStart() {
  using namespace engine::act;
  engine::ColourLayer* white = engine::ColourLayer::create({255, 255, 255}, 0, background_->contentSize());
  if (!white) {
    openHub();
    return;
  }
  // Over the reveal and its explanation, which lie above the background.
  white->setPosition(background_->position());
  add(white, kFadeZ);
  // The action holds a reference to the scene, so the scene outlives openHub, which replaces it on
  // the stage while its own method is still running.
  engine::RcPtr<SceneUserRegist> self(this);
  white->run(sequence({fadeIn(kEndFadeTime), call([self] { self->openHub(); })}));
}

// The hub's own routing opens the deck page again at step 10.
void SceneUserRegist::openHub() {
  engine::Scene* scene = SceneTop::createScene();
  // The hub layer is looked for as the scene's first child. If it is missing or of another type,
  // the scene is still shown, just without the page request.
  if (!scene->children().empty())
    if (auto* hub = dynamic_cast<SceneTop*>(scene->children().front().get())) hub->SceneIDChanger(PAGE_DECK);
  engine::Stage::instance().replace(scene);
}
