/*
 * Builds a test scene whose buttons send requests through Api, erase the local user data or
 * restart the game. ButtonSet first collects titles and callbacks in buttons_, and buildList then
 * turns that list into rows, so init must call them in this order. Opening the scene also changes
 * shared state: it becomes the layer Api points to, and it overwrites parts of GameStatus with
 * fixed values. The destructor takes back the listeners and the layer, while the test data stays.
 */
#include "scenes/developer/ApiDebug.h"

#include "api/Api.h"
#include "data/GameStatus.h"
#include "data/Utility.h"
#include "engine/base/Log.h"
#include "engine/base/Variant.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "engine/stage/Stage.h"
#include "scenes/SceneLogo.h"
#include "scenes/StoreKeys.h"
#include "ui/DialogLayer.h"
#include "ui/PageAndScrollLayer.h"
#include "ui/ScreenSize.h"

namespace {

constexpr engine::Size2 kDialogSize{512, 256};
constexpr const char* kRowButton = "button_menu_01.png";
constexpr const char* kRowButtonPressed = "button_menu_02.png";
constexpr uint64_t kTestLeaderSerial = 2;
constexpr uint32_t kTradeUnitIds[] = {1, 22, 47, 71, 96};
constexpr int kSeenUnitIds[] = {1, 5, 14, 22};
constexpr int kDetailUnitId = 56;
constexpr const char* kDuelRecordText =
    "・総対戦回数\n・総勝利回数\n・最大連勝数\n・一番使ったカード\n・一番倒したユニット種類\n・総対戦時間\n"
    "・累計デュエルポイント\n・段位\n・スキルの総使用回数";
constexpr const char* kWinStreakRewardText =
    "・１連勝\n・２連勝\n・３連勝\n・４連勝\n・５連勝\n・６連勝\n・７連勝\n・８連勝\n・９連勝\n・１０連勝";

// The callbacks handed to the client may run after the scene is gone, so they
// hold nothing of it.
void ignoreStatus(long) {}
void ignoreRows(long, const TableRows&) {}

// An empty answer has no row "0": the name is then empty, not a throw.
void readUserName(long status, const TableRows& rows) {
  if (status != 200) return;
  const auto row = rows.find("0");
  if (row == rows.end() || row->second.count("name") == 0) return;
  Utility::getMasterItemStr(rows, "0", "name");
}

// The step is written before the logo scene is created, so the new start already sees it. The
// value must fit the 8-bit step field; 0 and 99 do.
void restartAt(int tutorialStep) {
  GameStatus::getInstance().playerStatus.tutorialProgress = tutorialStep;
  engine::Stage::instance().replace(SceneLogo::createScene());
}

// The format must hold exactly one %s. A null value is logged as an empty text.
void logValue(const char* format, engine::Variant* value) {
  const std::string text = value ? value->asString() : "";
  engine::log(format, text.c_str());
}

}  // namespace

engine::Scene* ApiDebug::createScene() { return sceneWith<ApiDebug>(); }

// Signals is shared and outlives the scene, so the ids kept by listen are removed here. The layer
// is cleared only while it is still this scene; another one may have registered itself since.
ApiDebug::~ApiDebug() {
  for (engine::Signals::Id id : listeners_) engine::Signals::shared().removeSignalListener(id);
  if (Api::apiLayer == this) Api::setLayer(nullptr);
}

bool ApiDebug::init() {
  if (!SceneLayer::init()) return false;
  const ScreenSize& screen = ScreenSize::getInstance();
  background_ = engine::ColourLayer::create({255, 255, 255}, 255);
  screen.setLayerRect(background_, ScreenSize::LAYER_SCREEN);
  add(background_);
  content_ = engine::Layer::create();
  screen.setLayerRect(content_, ScreenSize::LAYER_MAIN);
  background_->add(content_);
  // Fills buttons_, whose size buildList needs for the page height.
  ButtonSet();
  buildList();
  return true;
}

// Lays the collected buttons out on one scrolling page, one row of 128 each.
void ApiDebug::buildList() {
  const engine::Size2 size = background_->contentSize();
  list_ = PageAndScrollLayer::create();
  list_->setContentSize(size);
  list_->setClippingRect(size);
  list_->setPosition(0, 0);
  list_->setCascadeOpacity(true);
  background_->add(list_);
  // The nine buttons make a page 9 * 128 = 1152 high.
  const float height = kRowHeight * static_cast<float>(buttons_.size());
  engine::Layer* page = engine::Layer::create();
  page->setCascadeOpacity(true);
  page->setContentSize({0, height});
  // Lines the page's far edge up with the list's: in a list 960 high the page starts at 960 - 1152
  // = -192, and the rest is reached by scrolling.
  page->setPosition(0, list_->contentSize().h - height);
  list_->addPageLayer(page);
  for (std::size_t n = 0; n < buttons_.size(); ++n) {
    // Row n sits at 16 + 128 * n, so the first button has y = 16 and the ninth y = 1040.
    list_->addButton(kRowButton, kRowButtonPressed, buttons_[n].title,
                     {kRowX, kRowLift + kRowHeight * static_cast<float>(n)}, buttons_[n].callback);
  }
}

// The order of the add calls is the order of the rows.
void ApiDebug::ButtonSet() {
  Api::setLayer(this);
  listen();
  addRequestButtons();
  addTestData();
  addRestartButtons();
  engine::Files::shared().appendSearchPath(engine::Files::shared().writableDir());
}

// Only stores the entry. A button added after buildList has run gets no row, as the list is read
// once.
void ApiDebug::addButton(const std::string& title, std::function<void()> callback) {
  buttons_.push_back({title, std::move(callback)});
}

// These handlers only log and hold nothing of the scene. Their ids go into listeners_ for the
// destructor; the client's master listeners set up at the end are not among them.
void ApiDebug::listen() {
  engine::Signals& signals = engine::Signals::shared();
  listeners_.push_back(signals.addSignalListener(Api::API_ERROR, &Api::logApiError, 1));
  listeners_.push_back(
      signals.addSignalListener("get_image", [](engine::Variant* v) { logValue("get_image ok %s", v); }, 1));
  listeners_.push_back(
      signals.addSignalListener("get_image_error", [](engine::Variant* v) { logValue("get_image ng %s", v); }, 1));
  Api::setEventDispatcher(&signals);
  Api::setGetMasterListener();
  Api::setGetMasterErrorListenr();
  Api::setGetMasterFinishListener();
}

// The scene itself is passed along with each request, but the answer callbacks are free functions
// that keep no pointer to it.
void ApiDebug::addRequestButtons() {
  addButton("getMaster", [this] { Api::getMasterVersion(this, &ignoreStatus); });
  addButton("getCutin", [this] { Api::getCutinImages(this, &ignoreStatus); });
  addButton("getFullsize", [this] { Api::getFullSizeUnitImages(this, &ignoreStatus); });
  addButton("sendUserData", [this] { Api::registerUser(kClientName, this, &ignoreStatus); });
  addButton("getUserData", [this] { Api::getUser(this, &readUserName); });
  addButton("getUserUnits", [this] { Api::getUserUnits(this, &ignoreRows); });
  addButton(kEraseButton, [this] { askBeforeErasing(); });
}

void ApiDebug::askBeforeErasing() {
  DialogLayer* dialog = DialogLayer::create(true);
  dialog->makeTemplateDialogWithText(this, kDialogSize, std::vector<std::string>{kYes, kNo}, kEraseQuestion, [this](int button) {
    // The number follows the order of the labels: 0 is yes and 1 is no, so anything but yes leaves
    // the data alone.
    if (button == 0) eraseUserData();
  });
}

// Clears the client's own data first, then the stored user id and tutorial mark. An empty tutorial
// mark means the tutorial is not finished.
void ApiDebug::eraseUserData() {
  Api::eraseUserData();
  engine::Prefs& prefs = engine::Prefs::shared();
  prefs.setString(kUserIdKey, "");
  prefs.setString(kTutorialKey, "");
  // Writes both emptied keys out together, so a restart right afterwards finds them empty.
  prefs.flush();
  Api::getUserRankMaster();
  DialogLayer* dialog = DialogLayer::create(true);
  dialog->makeTemplateDialogWithText(this, kDialogSize, kOk, kErasedText, nullptr);
}

void ApiDebug::addTestData() {
  GameStatus& game = GameStatus::getInstance();
  game.TestCardData2();
  game.leaderSerial = kTestLeaderSerial;
  game.eventBannerNo = 0;
  game.eventGachaPages = 0;
  game.duelRecordText = kDuelRecordText;
  game.winStreakRewardText = kWinStreakRewardText;
  // Added behind the ids already present, whereas the fields above are overwritten.
  game.tradeUnitIds.insert(game.tradeUnitIds.end(), std::begin(kTradeUnitIds), std::end(kTradeUnitIds));
  game.userIdStr = "ServerMode--";
  game.TestUnitRecode();
  // Set after TestUnitRecode, so these marks have the last word for their units. Unit 56 is not in
  // the list and gets the detail mark on its own.
  for (int unitId : kSeenUnitIds) game.setUnitRecode(unitId, GameStatus::RECODE_SEEN);
  game.setUnitRecode(kDetailUnitId, GameStatus::RECODE_DETAIL);
}

void ApiDebug::addRestartButtons() {
  // Step 0 is the registration and 99 the finished tutorial. The callbacks capture nothing, so
  // they don't depend on the scene they replace.
  addButton("初回起動", [] { restartAt(0); });
  addButton("通常起動", [] { restartAt(99); });
}
