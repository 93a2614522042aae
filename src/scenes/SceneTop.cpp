#include "scenes/SceneTop.h"

#include <algorithm>
#include <cmath>

#include "api/Api2.h"
#include "api/ApiCallType.h"
#include "data/DataSetting.h"
#include "data/GameStatus.h"
#include "data/UnitData.h"
#include "data/Utility.h"
#include "engine/act/Act.h"
#include "engine/base/Log.h"
#include "engine/fx/Emitter.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuButton.h"
#include "engine/nodes/Sprite.h"
#include "engine/stage/Stage.h"
#include "scenes/SceneDeck.h"
#include "scenes/SceneDuel.h"
#include "scenes/SceneEtcMenu.h"
#include "scenes/SceneQuest.h"
#include "scenes/SceneShop.h"
#include "scenes/TutorialStep.h"
#ifdef QV_DEVELOPER_SCENE
#include "scenes/developer/ApiDebug.h"
#endif
#include "ui/DecorateLabel.h"
#include "ui/DialogLayer.h"
#include "ui/FlexibleWindow.h"
#include "ui/ScreenSize.h"
#include "ui/SoundManager.h"

namespace {

constexpr const char* kMenuSheet = "MenuTexture.plist";
constexpr const char* kSheets[][2] = {{kMenuSheet, "MenuTexture.png"},
                                      {"unit_faces.plist", "unit_faces.png"},
                                      {"unit_frames.plist", "unit_frames.png"}};
constexpr engine::Size2 kFailureSize{512, 256};
constexpr engine::Size2 kRefusalSize{512, 480};
constexpr float kDialogLabelLift = 32;
constexpr int kDialogLabelWidth = 448;
constexpr engine::Rgb kEnabledTint{255, 255, 255};
constexpr engine::Rgb kDisabledTint{128, 128, 128};
constexpr double kTouchMarkTime = 0.1;
constexpr double kSlideEaseRate = 5;
constexpr float kSlideScale = 0.9f;

// The downloads of every start, each with its first argument.
constexpr std::pair<int, const char*> kDownloads[] = {{API_GET_USER, ""},
                                                      {API_GET_USER_UNITS, ""},
                                                      {API_GET_BATTLE_CLEAR_FLAG, ""},
                                                      {API_GET_BOOK, ""},
                                                      {API_GET_NEW_NOTICE, "1"}};

// Build order of the pages, with each one's z order in the base layer.
constexpr std::pair<int, int> kPageOrder[] = {
    {PAGE_QUEST, 11}, {PAGE_DECK, 13}, {PAGE_SHOP, 14}, {PAGE_DUEL, 12}, {PAGE_OTHER, 15}};
constexpr int kTopPageZ = 10;

struct MenuEntry {
  const char* normal;
  const char* selected;
  int page;
};
constexpr MenuEntry kMenuEntries[SceneTop::MENU_COUNT] = {
    {"button_top_01.png", "button_top_02.png", PAGE_TOP},       {"button_quest_01.png", "button_quest_02.png", PAGE_QUEST},
    {"button_duel_01.png", "button_duel_02.png", PAGE_DUEL},    {"button_deck_01.png", "button_deck_02.png", PAGE_DECK},
    {"button_gshop_01.png", "button_gshop_02.png", PAGE_SHOP}, {"button_other_01.png", "button_other_02.png", PAGE_OTHER}};
// The visible items, left to right.
constexpr int kMenuRow[] = {SceneTop::MENU_TOP, SceneTop::MENU_QUEST, SceneTop::MENU_DECK, SceneTop::MENU_SHOP,
                            SceneTop::MENU_OTHER};
constexpr int kMenuRowWidth = 576;
constexpr int kMenuItemWidth = 96;
constexpr engine::Vec2 kMenuOrigin{80, 48};
constexpr int kMenuZ = 99;

bool isPageWithObject(int id) {
  return id == PAGE_QUEST || id == PAGE_DUEL || id == PAGE_DECK || id == PAGE_SHOP || id == PAGE_OTHER;
}

SceneTop::PageMaker& pageMaker() {
  static SceneTop::PageMaker maker;
  return maker;
}

// The game's pages; a page without a class leaves its slot empty.
std::unique_ptr<HubPage> gamePage(int page, engine::Vec2 origin) {
  if (page == PAGE_QUEST) return std::make_unique<SceneQuest>(origin);
  if (page == PAGE_OTHER) return std::make_unique<SceneEtcMenu>(origin);
  if (page == PAGE_DECK) return std::make_unique<SceneDeck>(origin);
  if (page == PAGE_DUEL) return std::make_unique<SceneDuel>(origin);
  if (page == PAGE_SHOP) return std::make_unique<SceneShop>(origin);
  return nullptr;
}

// A sheet frame; an empty sprite when the sheet lacks it.
engine::Sprite* frameSprite(const std::string& name) {
  engine::Sprite* sprite = engine::Sprite::createFromFrame(name);
  return sprite ? sprite : engine::Sprite::create();
}

engine::Sprite* placed(engine::Sprite* sprite, engine::Vec2 anchor, engine::Vec2 at) {
  sprite->setAnchor(anchor);
  sprite->setPosition(at);
  return sprite;
}

DecorateLabel* label(engine::Node* parent, engine::Vec2 anchor, engine::Vec2 at, const std::string& text = "") {
  DecorateLabel* label = DecorateLabel::create();
  if (!label) return nullptr;
  label->setAnchorPoint(anchor);
  label->setPosition(at);
  label->setText(text);
  parent->add(label);
  return label;
}

void show(DecorateLabel* label, const std::string& text) {
  if (label) label->setText(text);
}

std::string shownNumber(float value) { return engine::strf("#{c02}%d", static_cast<int>(value)); }

int tutorialStep() { return GameStatus::getInstance().playerStatus.tutorialProgress; }

}  // namespace

void SceneTop::setPageMaker(PageMaker maker) { pageMaker() = std::move(maker); }

engine::Scene* SceneTop::createScene() { return sceneWith<SceneTop>(); }

SceneTop* SceneTop::create() { return engine::make<SceneTop>(); }

SceneTop::SceneTop() : easingStep_(1.0f) {}

SceneTop::~SceneTop() {
  for (auto& page : pages_) page.reset();
  engine::InputHub& input = engine::Stage::instance().input();
  for (engine::Listener* listener : {static_cast<engine::Listener*>(touchListener_.get()),
                                     static_cast<engine::Listener*>(touchMarkListener_.get()),
                                     static_cast<engine::Listener*>(keyListener_.get())})
    if (listener) input.remove(listener);
  SpriteRelease(leader_);
  SpriteRelease(backgroundPicture_);
  LayerRelease(topPage_);
  for (engine::Node* layer : std::initializer_list<engine::Node*>{background_, base_, header_, footer_, effect_})
    LayerRelease(layer);
  engine::Stage::instance().frames().removeSheet(kMenuSheet);
}

bool SceneTop::init() {
  if (!SceneLayer::init()) return false;
  engine::log("SceneTop:Init");
  for (const auto& sheet : kSheets) engine::Stage::instance().frames().addSheet(sheet[0], sheet[1]);
  addLayers();
  if (!background_ || !base_ || !header_ || !footer_ || !effect_ || !topPage_) return false;
  addMenuBar();
  addStatusBar();
  addTopPageParts();
  startDownloads();
  addPages();
  listen();
  SoundManager* sound = SoundManager::GetInstance();
  sound->PlayBGM(SoundManager::BGM_TOP, true);
  sound->PreLoadSE(SoundManager::SE_DECIDE);
  std::fill(std::begin(shown_), std::end(shown_), 0.0f);
  switchLock_ = false;
  currentPage_ = PAGE_TOP;
  engine::Stage::instance().ticker().everyFrame(this);
  return true;
}

void SceneTop::addLayers() {
  ScreenSize& screen = ScreenSize::getInstance();
  auto keepAt = [this, &screen](auto* layer, int rect, int z) {
    if (!layer) return layer;
    screen.setLayerRect(layer, rect);
    layer->retain();
    add(layer, z);
    return layer;
  };
  background_ = keepAt(engine::ColourLayer::create({0, 0, 0}, 255), ScreenSize::LAYER_SCREEN, 0);
  base_ = keepAt(engine::Layer::create(), ScreenSize::LAYER_MAIN, 10);
  header_ = keepAt(engine::ColourLayer::create({0, 0, 0}, 0), ScreenSize::LAYER_HEADER, 1);
  footer_ = keepAt(engine::ColourLayer::create({0, 0, 0}, 0), ScreenSize::LAYER_FOOTER, 2);
  effect_ = keepAt(engine::ColourLayer::create({0, 0, 0}, 0), ScreenSize::LAYER_DESIGN, 99);
  addMarginLayers();
  if (!background_ || !base_) return;
  base_->setCascadeOpacity(true);
  base_->setVisible(false);

  const engine::Rect2 main = screen.getRect(ScreenSize::LAYER_MAIN);
  if ((topPage_ = engine::Layer::create())) {
    topPage_->retain();
    topPage_->setContentSize({main.w, main.h});
    topPage_->setPosition(main.x, 0);
    topPage_->setCascadeOpacity(true);
    topPage_->setVisible(false);
    base_->add(topPage_, kTopPageZ);
  }
  backgroundPicture_ = picture("top_bg.png");
  backgroundPicture_->retain();
  backgroundPicture_->setPosition(background_->contentSize().w / 2, background_->contentSize().h / 2);
  background_->add(backgroundPicture_);
}

void SceneTop::addMenuBar() {
  footer_->add(placed(frameSprite("frame_menu_01.png"), {0.5f, 0.5f}, {16, 48}));
  menuFrameLeft_ = static_cast<engine::Sprite*>(footer_->children().back().get());
  footer_->add(placed(frameSprite("frame_menu_02.png"), {0.5f, 0.5f}, {624, 48}));

  engine::Menu* menu = engine::Menu::create();
  if (!menu) return;
  for (int item = 0; item < MENU_COUNT; ++item) {
    const MenuEntry& entry = kMenuEntries[item];
    const int target = entry.page;
    menuItems_[item] = engine::MenuButton::fromFiles(entry.normal, entry.selected, "", [this, target](auto*) {
      if (!switchLock_) SceneIDChanger(target);
    });
    if (menuItems_[item]) menu->add(menuItems_[item]);
  }
  if (menuItems_[MENU_DUEL]) menuItems_[MENU_DUEL]->setVisible(false);
  const std::vector<int> xs = Utility::calSpaceInterval(kMenuRowWidth, kMenuItemWidth, 5);
  for (size_t i = 0; i < xs.size(); ++i)
    if (engine::MenuButton* item = menuItems_[kMenuRow[i]]) item->setPosition(static_cast<float>(xs[i]), 0);
  menu->setPosition(kMenuOrigin);
  footer_->add(menu, kMenuZ);
}

void SceneTop::addStatusBar() {
  statusFrame_ = placed(frameSprite("frame_status.png"), {0, 0}, {0, 0});
  header_->add(statusFrame_);
  const engine::Vec2 topLeft{0, 1};
  const std::pair<const char*, engine::Vec2> captions[] = {{"status_coin.png", {464, 96}},
                                                           {"status_item.png", {464, 144}},
                                                           {"status_rank.png", {288, 144}},
                                                           {"status_exp.png", {20, 96}},
                                                           {"status_stamina.png", {20, 48}}};
  for (const auto& [name, at] : captions) statusFrame_->add(placed(frameSprite(name), topLeft, at));
  for (int i = 0; i < kTicketIcons; ++i) {
    engine::Sprite* ticket = picture("status_ticket.png");
    placed(ticket, topLeft, {464 + i * ticket->contentSize().w, 48});
    ticket->setVisible(false);
    statusFrame_->add(ticket);
    tickets_.push_back(ticket);
  }
  staminaBar_ = placed(frameSprite("status_bar_01.png"), {0, 0}, {110, 23});
  expBar_ = placed(frameSprite("status_bar_02.png"), {0, 0}, {110, 71});
  statusFrame_->add(staminaBar_);
  statusFrame_->add(expBar_);
  addStatusLabels();
}

void SceneTop::addStatusLabels() {
  const engine::Vec2 topLeft{0, 1};
  const engine::Vec2 topRight{1, 1};
  nameLabel_ = label(header_, topLeft, {24, 144});
  rankLabel_ = label(header_, topLeft, {352, 144});
  coinLabel_ = label(header_, topLeft, {496, 96});
  crystalLabel_ = label(header_, topLeft, {496, 144});
  expLabel_ = label(header_, topRight, {424, 96});
  staminaLabel_ = label(header_, topRight, {424, 48});
  if ((countdownLabel_ = DecorateLabel::create())) {
    countdownLabel_->setTextSize(25);
    countdownLabel_->setAnchorPoint(topLeft);
    countdownLabel_->setPosition(168, 48);
    countdownLabel_->setText("あと00：00");
    header_->add(countdownLabel_);
  }
}

void SceneTop::addTopPageParts() {
  engine::Sprite* marquee = picture("frame_marquee.png");
  const engine::Size2 marqueeSize = marquee->contentSize();
  marquee->setPosition(marqueeSize.w / 2, marqueeSize.h / 2);
  topPage_->add(marquee, 1);
  marqueeLabel_ = label(marquee, {0.5f, 1}, {marqueeSize.w / 2, 40});

  engine::Sprite* title = placed(picture("frame_title.png"), {0, 0}, {0, topPage_->contentSize().h - 48});
  title->setCascadeOpacity(true);
  topPage_->add(title);
  const engine::Size2 titleSize = title->contentSize();
  rarity_ = engine::Sprite::create();
  rarity_->setPosition(104, 24);
  title->add(rarity_);
  if ((titleLabel_ = DecorateLabel::create())) {
    titleLabel_->setTextSize(50);
    titleLabel_->setAnchorPoint({0.5f, 0.5f});
    titleLabel_->setPosition(titleSize.w / 2, titleSize.h / 2);
    titleLabel_->setText("トップ");
    title->add(titleLabel_);
  }
  colourLabel_ = label(title, {1, 0.5f}, {titleSize.w - 64, titleSize.h / 2});

  banner_ = placed(engine::Sprite::create(), {0, 0}, {0, 72});
  banner_->setVisible(false);
  topPage_->add(banner_);
}

// The calls that a failed batch left queued run first in the next one, so a
// retry adds only the others.
void SceneTop::startDownloads() {
  apiManager_.resetMember();
  for (const auto& [code, first] : kDownloads)
    if (!isQueued(code)) apiManager_.addApiProcess(code, first, "");
  apiManager_.setDLErrCallback([this] { onDownloadError(); });
  apiManager_.setDLEndCallback([this] { onDownloadEnd(); });
}

void SceneTop::addPages() {
  const PageMaker& maker = pageMaker() ? pageMaker() : PageMaker(gamePage);
  const engine::Vec2 origin{ScreenSize::getInstance().getRect(ScreenSize::LAYER_MAIN).x, 0};
  for (const auto& [id, z] : kPageOrder) {
    std::unique_ptr<HubPage>& slot = pages_[slotOf(id)];
    slot = maker(id, origin);
    if (!slot) continue;
    slot->setParent(base_, z);
    slot->setDisplay(false);
  }
}

void SceneTop::listen() {
  engine::InputHub& input = engine::Stage::instance().input();
  touchListener_ = engine::TouchListener::create();
  touchListener_->onBegan = [this](const engine::Touch& t) { return onTouchBegan(t); };
  touchListener_->onMoved = [this](const engine::Touch& t) { onTouchMoved(t); };
  touchListener_->onEnded = [this](const engine::Touch& t) { onTouchEnded(t); };
  touchListener_->onCancelled = [this](const engine::Touch& t) { onTouchCancelled(t); };
  input.addTouchListener(touchListener_.get(), this);

  keyListener_ = engine::KeyListener::create();
  keyListener_->onPressed = [this](engine::KeyEvent& e) { onKeyPressed(e); };
  keyListener_->onReleased = [this](engine::KeyEvent& e) { onKeyReleased(e); };
  input.addKeyListener(keyListener_.get(), this);

  touchMarkListener_ = engine::TouchListener::create();
  touchMarkListener_->setSwallow(true);
  touchMarkListener_->onBegan = [this](const engine::Touch& t) { return onTouchBegan_TouchMark(t); };
  input.addTouchListener(touchMarkListener_.get(), effect_);
}

int SceneTop::slotOf(int id) {
  switch (id) {
    case PAGE_QUEST: return 0;
    case PAGE_DUEL: return 1;
    case PAGE_DECK: return 2;
    case PAGE_SHOP: return 3;
    case PAGE_OTHER: return 4;
    default: return -1;
  }
}

HubPage* SceneTop::page(int id) const {
  const int slot = slotOf(id);
  return slot < 0 ? nullptr : pages_[slot].get();
}

// --- per frame

void SceneTop::update(float dt) {
  Time_update(dt);
  UserStatus_update();
  MenuEnable_updata();
  if (parent() && !parent()->isVisible()) return;
  if (apiManager_.getNetworkState() != NETWORK_IDLE) {
    apiManager_.DownloadUpdata(effect_);
    return;
  }
  switch (currentPage_) {
    case PAGE_QUEST:
    case PAGE_DUEL:
    case PAGE_DECK:
    case PAGE_SHOP:
    case PAGE_OTHER:
      if (HubPage* shown = page(currentPage_)) shown->update(dt);
      break;
    case 0:
    case PAGE_TOP:
    case PAGE_NONE:
    case 9: break;
    default: currentPage_ = PAGE_TOP; break;
  }
}

void SceneTop::Time_update(float) { GameStatus::getInstance().playerStatus.runTimeRecover(); }

void SceneTop::UserStatus_update() {
  GameStatus& game = GameStatus::getInstance();
  const PlayerStatus& player = game.playerStatus;
  const float targets[SHOWN_COUNT] = {static_cast<float>(player.rank),    static_cast<float>(player.gold),
                                      game.getNowRankExp(),               static_cast<float>(player.rankExp),
                                      static_cast<float>(player.stamina), static_cast<float>(player.staminaMax),
                                      static_cast<float>(player.crystal), static_cast<float>(player.ticket)};
  for (int i = 0; i < SHOWN_COUNT; ++i)
    shown_[i] = getStatusNumMVC(shown_[i], targets[i], i == SHOWN_COIN ? 2 * easingStep_ : easingStep_);
  // Stamina above its cap has nothing left to count down.
  missingStamina_ = std::max(0, player.staminaMax - player.stamina);
  // The bars measure the easing numbers against the real cap and span: the shown
  // cap and span ease as well, and would make a bar shrink while its number grows.
  setBarWidth(staminaBar_, kBarWidth * shown_[SHOWN_STAMINA] / static_cast<float>(player.staminaMax));
  setBarWidth(expBar_, kBarWidth * shown_[SHOWN_EXP] / static_cast<float>(player.rankExp));

  // The first frame keeps the texts of the build.
  if (!statusWritten_) {
    statusWritten_ = true;
    return;
  }
  show(nameLabel_, player.name);
  show(rankLabel_, shownNumber(shown_[SHOWN_RANK]));
  show(coinLabel_, shownNumber(shown_[SHOWN_COIN]));
  show(expLabel_, engine::strf("%s/%d", shownNumber(shown_[SHOWN_EXP]).c_str(), static_cast<int>(shown_[SHOWN_EXP_SPAN])));
  show(staminaLabel_, engine::strf("%s/%d", shownNumber(shown_[SHOWN_STAMINA]).c_str(),
                                   static_cast<int>(shown_[SHOWN_STAMINA_MAX])));
  show(crystalLabel_, shownNumber(shown_[SHOWN_CRYSTAL]));
  show(countdownLabel_, engine::strf("あと%02d：%02d", missingStamina_ / 60, missingStamina_ % 60));
  const int tickets = std::clamp(static_cast<int>(shown_[SHOWN_TICKET]), 0, kTicketIcons);
  for (int i = 0; i < kTicketIcons; ++i) tickets_[i]->setVisible(i < tickets);
}

// A ratio past the cap, or of an empty cap, must not read beyond the bar's
// own picture.
void SceneTop::setBarWidth(engine::Sprite* bar, float width) {
  if (!bar || !bar->texture()) return;
  const float kept = std::isfinite(width) ? std::clamp(width, 0.0f, kBarWidth) : 0.0f;
  const engine::Rect2 region = bar->region();
  bar->setRegion({region.x, region.y, kept, region.h});
}

float SceneTop::getStatusNumMVC(float shown, float target, float step) {
  const float d = shown - target;
  const float distance = std::fabs(d);
  if (distance <= step) return target;
  const float root = std::sqrt(distance) - step;
  return target + d * root * root / distance;
}

void SceneTop::MenuEnable_updata() {
  const int step = tutorialStep();
  for (int item = 0; item < MENU_COUNT; ++item) {
    engine::MenuButton* button = menuItems_[item];
    if (!button) continue;
    const bool on = menuEnabledAt(item, step);
    button->setEnabled(on);
    button->setColour(on ? kEnabledTint : kDisabledTint);
  }
}

bool SceneTop::menuEnabledAt(int item, int s) { return tutorialMenuEnabled(kMenuEntries[item].page, s); }

// --- the start-up download

// A user table that gives no record is a failed download: the player keeps the
// record held in memory and may try again.
void SceneTop::onDownloadEnd() {
  if (!DataSetting::setUserData()) {
    onDownloadError();
    return;
  }
  Refresh();
  route();
}

void SceneTop::route() {
  GameStatus& game = GameStatus::getInstance();
  const int step = tutorialStep();
  currentPage_ = PAGE_NONE;
  if (const int page = tutorialStartPage(step)) {
    SceneIDChanger(page);
  } else if (game.returnPage != 0 && !tutorialKeepsReturnPage(step)) {
    const int stored = game.returnPage;
    SceneIDChanger(stored == PAGE_TOP || isPageWithObject(stored) ? stored : PAGE_TOP);
    game.returnPage = 0;
  } else {
    SceneIDChanger(PAGE_TOP);
  }
}

bool SceneTop::isQueued(int code) const {
  const auto& queued = apiManager_.queue();
  return std::any_of(queued.begin(), queued.end(), [code](const auto& call) { return call.type == code; });
}

// Without the player's data no menu button may be enabled, so the retry is the
// only way on and the back key must not close it.
void SceneTop::onDownloadError() {
  if (DialogLayer* dialog = showDialog(kFailureSize, kRetryButton, kFailureText, [this](int) { startDownloads(); }))
    dialog->setBackkeyClose(false);
}

DialogLayer* SceneTop::showDialog(engine::Size2 size, const std::string& button, const std::string& text,
                                  std::function<void(int)> onButton) {
  DialogLayer* dialog = DialogLayer::create(true);
  if (!dialog) return nullptr;
  FlexibleWindow* window = dialog->makeTemplateDialog(effect_, size, button, std::move(onButton));
  if (!window) return dialog;
  if (DecorateLabel* message = DecorateLabel::create()) {
    message->setAnchorPoint({0.5f, 0.5f});
    message->setHorizon(engine::HAlign::Centre);
    message->setWidth(kDialogLabelWidth);
    message->setPosition(window->contentSize().w / 2, window->contentSize().h / 2 + kDialogLabelLift);
    message->setText(text);
    window->add(message);
  }
  return dialog;
}

// --- the top page

void SceneTop::Refresh() {
  engine::log("SceneTop:Refresh");
  if (leader_) {
    leader_->detach();
    SpriteRelease(leader_);
    leader_ = nullptr;
  }
  showLeader();
  GameStatus& game = GameStatus::getInstance();
  if (game.eventBannerNo != 0 && banner_->showFile(engine::strf("event_banner_%02d.png", game.eventBannerNo)))
    banner_->setVisible(true);
  else
    banner_->setVisible(false);
  show(marqueeLabel_, Utility::getPlayerUnitInfoString());
}

void SceneTop::showLeader() {
  const int id = GameStatus::getInstance().getLeaderUnitID();
  if (id == 0) return;
  if ((leader_ = Api2::readImage("FullSizeUnit", engine::strf("unit_illust_%05d.enc", id)))) {
    leader_->retain();
    leader_->setAnchor({0.5f, 0.5f});
    leader_->setPosition(320, 336);
    leader_->setVisible(true);
    topPage_->add(leader_);
  }
  const UnitData& units = UnitData::getInstance();
  const UnitData::UnitStatus2& unit = units.getUnitStatus(id);
  show(titleLabel_, unit.name);
  rarity_->showFrame(engine::strf("unit_rarity_%02d.png", (unit.rarity + 2) / 3));
  show(colourLabel_, engine::strf("#{i%02d}", unit.colorId * 3 + unit.grade));
}

// --- page switching

void SceneTop::SceneIDChanger(int id) {
  SoundManager::GetInstance()->PlaySE(SoundManager::SE_DECIDE);
  if (refusedByTutorial()) return;
  if (id == currentPage_) {
    refreshShown(id);
  } else if (id >= 1 && id <= 9) {
    startSwitch(id);
  } else {
    currentPage_ = PAGE_HIDDEN;
    for (auto& page : pages_)
      if (page) page->setDisplay(false);
  }
}

// While the tutorial asks for units to be moved into deck 1, no page may
// leave the deck page.
bool SceneTop::refusedByTutorial() {
  const int step = tutorialStep();
  if (!tutorialNeedsDeckOne(step)) return false;
  const auto& cards = GameStatus::getInstance().playerCards;
  if (std::all_of(cards.begin(), cards.end(), [](const GameStatus::PlayerCardData& c) { return c.deckId == 1; }))
    return false;
  showDialog(kRefusalSize, kRefusalButton, refusalText_);
  return true;
}

void SceneTop::refreshShown(int id) {
  if (id == PAGE_TOP) {
    Refresh();
  } else if (HubPage* shown = page(id)) {
    shown->Reflesh();
  }
}

void SceneTop::startSwitch(int id) {
  using namespace engine::act;
  switchLock_ = true;
  base_->stopActions();
  const int step = tutorialStep();
  if (tutorialSwitchesInstantly(step)) {
    base_->run(sequence({call([this, id] { switchTo(id); }), call([this] { unlock(); })}));
    return;
  }
  base_->run(sequence({together({fadeTo(kSlideTime, 0), scaleTo(kSlideTime, kSlideScale)}), call([this] {
                         base_->setPosition(kSlideDistance, base_->position().y);
                         base_->setOpacity(255);
                         base_->setScale(1.0f);
                       }),
                       call([this, id] { switchTo(id); }),
                       easeOut(moveBy(kSlideTime, {-kSlideDistance, 0}), kSlideEaseRate),
                       call([this] { unlock(); })}));
}

void SceneTop::unlock() {
  switchLock_ = false;
  base_->setPosition(0, base_->position().y);
}

void SceneTop::switchTo(int id) {
  currentPage_ = id;
  topPage_->setVisible(false);
  base_->setVisible(false);
  for (auto& page : pages_)
    if (page) page->setDisplay(false);
  if (id == PAGE_TOP) {
    Refresh();
    base_->setVisible(true);
    topPage_->setVisible(true);
  } else if (isPageWithObject(id)) {
    base_->setVisible(true);
    if (HubPage* shown = page(id)) {
      shown->Reflesh();
      shown->setDisplay(true);
    }
  }
}

// --- input

HubPage* SceneTop::touchedPage() const {
  return currentPage_ == PAGE_DECK || currentPage_ == PAGE_QUEST ? page(currentPage_) : nullptr;
}

bool SceneTop::onTouchBegan(const engine::Touch& touch) {
  if (switchLock_) return false;
  if (HubPage* target = touchedPage(); target && touch.id == 0) target->onTouchBegan(touch);
  return true;
}

void SceneTop::onTouchMoved(const engine::Touch& touch) {
  if (HubPage* target = touchedPage()) target->onTouchMoved(touch);
}

void SceneTop::DebugMode() {
#ifdef QV_DEVELOPER_SCENE
  engine::Stage::instance().replace(ApiDebug::createScene());
#endif
}

void SceneTop::onTouchEnded(const engine::Touch& touch) {
  if (touch.id != 0) return;
  if (touchSprite(menuFrameLeft_, touch)) DebugMode();
  if (HubPage* target = touchedPage()) target->onTouchEnded(touch);
}

void SceneTop::onTouchCancelled(const engine::Touch& touch) {
  if (HubPage* target = touchedPage()) target->onTouchCancelled(touch);
}

bool SceneTop::touchSprite(const engine::Sprite* sprite, const engine::Touch& touch) {
  return HubPage::tapsInside(sprite, touch);
}

bool SceneTop::onTouchBegan_TouchMark(const engine::Touch& touch) {
  if (engine::Emitter* mark = engine::Emitter::create("particle_texture.plist")) {
    mark->setDuration(kTouchMarkTime);
    mark->setRemoveWhenDone(true);
    mark->setPosition(effect_->toLocal(touch.location));
    effect_->add(mark);
  }
  return false;
}

void SceneTop::onKeyPressed(engine::KeyEvent&) {}

void SceneTop::onKeyReleased(engine::KeyEvent& event) {
  if (event.code() == engine::kKeyBack) BackKey();
}

void SceneTop::BackKey() {
  if (!tutorialTakesBackKey(tutorialStep())) return;
  if (currentPage_ == PAGE_TOP) {
    engine::Stage::instance().quit();
  } else if (HubPage* shown = page(currentPage_)) {
    shown->BackKey();
  }
}
