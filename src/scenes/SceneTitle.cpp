/*
 * Runs the title screen as a small state machine kept in state_. init() builds the pictures,
 * queues the downloads and registers a touch listener that starts disabled; update() then drives
 * the queue frame by frame. Once the batch has ended, a detached worker fills the data tables and
 * posts its completion back to the main thread, which moves state_ on. The next update() closes
 * the waiting dialog and enables touch, and a tap opens registration or the hub, depending on the
 * progress checkTutorial() left in GameStatus.
 */
#include "scenes/SceneTitle.h"

#include <cstdlib>
#include <thread>

#include "api/Api.h"
#include "api/Api2.h"
#include "api/ApiCallType.h"
#include "data/DataSetting.h"
#include "data/GameStatus.h"
#include "engine/act/Act.h"
#include "engine/base/Log.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "engine/stage/Stage.h"
#include "scenes/SceneTop.h"
#include "scenes/SceneUserRegist.h"
#include "scenes/StoreKeys.h"
#include "scenes/TutorialStep.h"
#include "ui/DecorateLabel.h"
#include "ui/DialogLayer.h"
#include "ui/ScreenSize.h"
#include "ui/SoundManager.h"

namespace {

constexpr engine::Size2 kDialogSize{512, 256};
constexpr float kLogoY = 711;
constexpr float kTapTextY = 96;
constexpr float kIdBoxDrop = 16;
constexpr float kUserIdInset = 32;
constexpr float kUserIdLift = 6;
constexpr uint16_t kVersionSize = 18;
constexpr double kBlinkTime = 1.0;

constexpr int kDownloads[] = {API_GET_MASTER_VERSION, API_GET_HELP_MASTER, API_GET_NPC_UNITS, API_GET_CUTIN_IMAGES,
                              API_GET_FULL_SIZE_UNIT_IMAGES};

// Takes the extra reference that the destructor gives back through SpriteRelease, so the member
// pointer stays valid apart from the node tree. The sprite must not be null.
engine::Sprite* retained(engine::Sprite* sprite) {
  sprite->retain();
  return sprite;
}

engine::Vec2 centreOf(const engine::Node* node) { return {node->contentSize().w / 2, node->contentSize().h / 2}; }

}  // namespace

engine::Scene* SceneTitle::createScene() { return sceneWith<SceneTitle>(); }

SceneTitle* SceneTitle::create() { return engine::make<SceneTitle>(); }

SceneTitle::~SceneTitle() {
  SoundManager::GetInstance()->UnLoadSE(SoundManager::SE_DECIDE);
  // After a tap the listener is already removed and null, so this covers a title that goes away
  // before one.
  if (touchListener_) engine::Stage::instance().input().remove(touchListener_.get());
  engine::Signals::shared().removeSignalListener(apiErrorListener_);
  SpriteRelease(backgroundPicture_);
  SpriteRelease(logo_);
  SpriteRelease(idBox_);
  SpriteRelease(tapText_);
  LayerRelease(background_);
  LayerRelease(design_);
}

bool SceneTitle::init() {
  if (!SceneLayer::init()) return false;
  apiManager_.resetMember();
  addLayers();
  // The pictures, the dialogs and the download pump all use these layers, so a failure stops here,
  // before a listener or the ticker is registered.
  if (!background_ || !design_) return false;
  addPictures();
  engine::Files::shared().appendSearchPath(engine::Files::shared().writableDir());
  apiErrorListener_ = engine::Signals::shared().addSignalListener(
      Api::API_ERROR, Api::logApiError, 1);
  startDownloads();
  listenForTouches();
  SoundManager* sound = SoundManager::GetInstance();
  sound->PreLoadSE(SoundManager::SE_DECIDE);
  sound->PlayBGM(SoundManager::BGM_TITLE, true);
  // Must run before showUserId(): a reset overwrites the stored id, and the label would otherwise
  // show the old one.
  checkTutorial();
  showUserId();
  state_ = TITLE_DOWNLOADING;
  engine::Stage::instance().ticker().everyFrame(this);
  return true;
}

void SceneTitle::addLayers() {
  addMarginLayers();
  if ((background_ = engine::ColourLayer::create({0, 0, 0}, 255))) {
    ScreenSize::getInstance().setLayerRect(background_, ScreenSize::LAYER_SCREEN);
    keep(background_);
  }
  design_ = keep(layerOn(ScreenSize::LAYER_DESIGN));
}

void SceneTitle::addPictures() {
  const engine::Size2 screen = background_->contentSize();
  backgroundPicture_ = retained(picture("top_bg.png"));
  backgroundPicture_->setPosition(centreOf(background_));
  background_->add(backgroundPicture_);

  // The version is carried but not shown.
  if (DecorateLabel* version = DecorateLabel::create()) {
    version->setTextSize(kVersionSize);
    version->setText(engine::strf("Ver : %s", GameStatus::getInstance().clientVersion.c_str()));
    version->setVisible(false);
    design_->add(version);
  }
  const float middle = design_->contentSize().w / 2;
  logo_ = retained(picture("title_logo.png"));
  logo_->setPosition(middle, kLogoY);
  design_->add(logo_);
  tapText_ = retained(picture("title_text.png"));
  tapText_->setPosition(middle, kTapTextY);
  design_->add(tapText_);
  // Stays hidden until update() reaches TITLE_WAITING_TAP. One blink lasts two seconds, one fading
  // in and one fading out.
  tapText_->setVisible(false);
  tapText_->run(engine::act::repeatForever(
      engine::act::sequence({engine::act::fadeIn(kBlinkTime), engine::act::fadeOut(kBlinkTime)})));

  idBox_ = retained(picture("box_id.png"));
  // Anchored at its far corner, the box ends flush with the screen's width and 16 short of its
  // height: a 640 x 1136 screen puts that corner at (640, 1120).
  idBox_->setAnchor({1, 1});
  idBox_->setPosition(screen.w, screen.h - kIdBoxDrop);
  background_->add(idBox_);
  engine::Sprite* copyright = picture("copyright_txt.png");
  copyright->setPosition(screen.w / 2, copyright->contentSize().h);
  background_->add(copyright);
}

void SceneTitle::startDownloads() {
  apiManager_.resetMember();
  for (int code : kDownloads) apiManager_.addApiProcess(code, "", "");
  // The callbacks may capture a bare this because the manager holding them is a member of the
  // title.
  apiManager_.setDLErrCallback([this] { onDownloadError(); });
  apiManager_.setDLEndCallback([this] { onDownloadEnd(); });
}

void SceneTitle::listenForTouches() {
  touchListener_ = engine::TouchListener::create();
  touchListener_->onBegan = [this](const engine::Touch& t) { return onTouchBegan(t); };
  touchListener_->onMoved = [this](const engine::Touch& t) { onTouchMoved(t); };
  touchListener_->onEnded = [this](const engine::Touch& t) { onTouchEnded(t); };
  touchListener_->onCancelled = [this](const engine::Touch& t) { onTouchCancelled(t); };
  // Taps stay off until the tables are filled; update() switches them on.
  touchListener_->setEnabled(false);
  engine::Stage::instance().input().addTouchListener(touchListener_.get(), this);
}

// Only a finished tutorial is ever stored; anything else starts the player
// over at registration, so nothing of the old user's decks or suspended
// battle may outlive the reset.
void SceneTitle::checkTutorial() {
  engine::Prefs& store = engine::Prefs::shared();
  // Empty or non-numeric text reads as 0, which is also what the empty string written by the reset
  // below gives at the next start.
  const long step = std::strtol(store.getString(kTutorialKey).c_str(), nullptr, 10);
  GameStatus& game = GameStatus::getInstance();
  PlayerStatus& player = game.playerStatus;
  // The narrowed value lasts only for a finished tutorial; every other step is replaced by
  // TUTORIAL_REGIST below. The test itself uses the full long.
  player.tutorialProgress = static_cast<uint8_t>(step);
  if (step == TUTORIAL_END) return;
  engine::log("--チュートリアル実行--");
  store.setString(kUserIdKey, kUnregistered);
  store.setString(kTutorialKey, "");
  for (const char* deck : kDeckKeys) store.setString(deck, "");
  game.setContinue(0);
  store.flush();
  // openNextScene() compares against this value to choose registration instead of the hub.
  player.tutorialProgress = TUTORIAL_REGIST;
}

void SceneTitle::showUserId() {
  userIdLabel_ = DecorateLabel::create();
  if (!userIdLabel_) return;
  // Anchored at its right edge, so a longer id grows to the left and keeps its 32 units from the
  // box's edge: a box 300 wide puts that edge at 268.
  userIdLabel_->setAnchorPoint({1, 0.5f});
  userIdLabel_->setPosition(idBox_->contentSize().w - kUserIdInset, idBox_->contentSize().h / 2 + kUserIdLift);
  idBox_->add(userIdLabel_);
  userIdLabel_->setText(engine::Prefs::shared().getString(kUserIdKey, kUnregistered));
}

void SceneTitle::update(float) {
  if (parent() && !parent()->isVisible()) return;
  // While the network is busy state_ is not looked at, so a finished batch is acted on only once
  // the manager is idle again.
  if (apiManager_.getNetworkState() != NETWORK_IDLE) {
    apiManager_.DownloadUpdata(design_);
    return;
  }
  switch (state_) {
    case TITLE_DOWNLOADED: DateMasterSet(); break;
    case TITLE_DATA_READY:
      // The dialog may be missing, since onDownloadEnd() keeps it only when its window could be
      // built.
      if (settingDialog_) settingDialog_->CloseDialog();
      settingDialog_ = nullptr;
      touchListener_->setEnabled(true);
      tapText_->setVisible(true);
      state_ = TITLE_WAITING_TAP;
      break;
    default: break;
  }
}

void SceneTitle::onDownloadEnd() {
  DialogLayer* dialog = DialogLayer::create(true);
  if (dialog && dialog->makeTemplateDialogWithText(design_, kDialogSize, kSettingText)) settingDialog_ = dialog;
  // Set even without a dialog, so the tables are filled either way.
  state_ = TITLE_DOWNLOADED;
}

// Nothing is retried: the player restarts the application.
void SceneTitle::onDownloadError() {
  // state_ stays TITLE_DOWNLOADING, for which update() has no step, so the touch listener is never
  // enabled after a failure.
  if (DialogLayer* dialog = DialogLayer::create(true))
    dialog->makeTemplateDialogWithText(design_, kDialogSize, kFailureButton, kFailureText, [](int) {});
}

// The worker holds a reference to the title until its completion has run on
// the main thread, so the title outlives it whatever happens meanwhile.
void SceneTitle::DateMasterSet() {
  retain();
  std::thread([this] { setMasterTables(); }).detach();
  // Written after the thread has started, yet it cannot overwrite TITLE_DATA_READY: the worker
  // only posts that change to the main thread, which is still busy here. Leaving TITLE_DOWNLOADED
  // also keeps update() from starting a second worker.
  state_ = TITLE_SETTING_DATA;
}

void SceneTitle::setMasterTables() {
  {
    // The lock ends with this block, before the completion is posted, because that completion may
    // drop the last reference and destroy the mutex along with the title.
    std::lock_guard<std::mutex> lock(mutex_);
    DataSetting::setMasters();
  }
  engine::Ticker::postToMain([this] {
    onDataReady();
    // Must come last, as the title may be gone after it.
    release();
  });
}

void SceneTitle::onDataReady() { state_ = TITLE_DATA_READY; }

bool SceneTitle::onTouchBegan(const engine::Touch&) { return true; }
void SceneTitle::onTouchMoved(const engine::Touch&) {}
void SceneTitle::onTouchCancelled(const engine::Touch&) {}

void SceneTitle::onTouchEnded(const engine::Touch&) {
  // state_ does not change after a tap, so the null listener is what stops a second touch from
  // opening the next scene twice.
  if (state_ != TITLE_WAITING_TAP || !touchListener_) return;
  engine::Stage::instance().input().remove(touchListener_.get());
  touchListener_ = nullptr;
  SoundManager* sound = SoundManager::GetInstance();
  sound->PlaySE(SoundManager::SE_DECIDE);
  sound->StopBGM();
  openNextScene();
}

void SceneTitle::openNextScene() {
  const bool newPlayer = GameStatus::getInstance().playerStatus.tutorialProgress == TUTORIAL_REGIST;
  engine::Scene* next = newPlayer ? SceneUserRegist::createScene() : SceneTop::createScene();
  engine::Stage::instance().replaceWithFade(next, kFadeTime, {255, 255, 255});
}
