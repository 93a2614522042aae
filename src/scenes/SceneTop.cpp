// The hub's frame: its layers, the pages behind the menu, the listeners,
// and the per-frame pump that hands each frame to the shown page.
#include "scenes/SceneTop.h"

#include <algorithm>

#include "data/GameStatus.h"
#include "engine/base/Log.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/nodes/Sprite.h"
#include "engine/stage/Stage.h"
#include "scenes/SceneDeck.h"
#include "scenes/SceneDuel.h"
#include "scenes/SceneEtcMenu.h"
#include "scenes/SceneQuest.h"
#include "scenes/SceneShop.h"
#include "ui/ScreenSize.h"
#include "ui/SoundManager.h"

namespace {

// Named apart from the list because the destructor removes this sheet alone; the hub leaves the
// two unit sheets in place.
constexpr const char* kMenuSheet = "MenuTexture.plist";
constexpr const char* kSheets[][2] = {{kMenuSheet, "MenuTexture.png"},
                                      {"unit_faces.plist", "unit_faces.png"},
                                      {"unit_frames.plist", "unit_frames.png"}};

// Build order of the pages, with each one's z order in the base layer.
constexpr std::pair<int, int> kPageOrder[] = {
    {PAGE_QUEST, 11}, {PAGE_DECK, 13}, {PAGE_SHOP, 14}, {PAGE_DUEL, 12}, {PAGE_OTHER, 15}};
// Below the pages' 11 to 15, so a shown page is drawn over the top page.
constexpr int kTopPageZ = 10;

// The static is built on first use and starts empty, which addPages() takes to mean gamePage. It
// is shared by all hubs.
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

}  // namespace

// Read only while a hub builds its pages, so a hub that is already open keeps the ones it has.
void SceneTop::setPageMaker(PageMaker maker) { pageMaker() = std::move(maker); }

engine::Scene* SceneTop::createScene() { return sceneWith<SceneTop>(); }

SceneTop* SceneTop::create() { return engine::make<SceneTop>(); }

SceneTop::SceneTop() : easingStep_(1.0f) {}

SceneTop::~SceneTop() {
  // The pages go first, while the base layer they were attached to is still held.
  for (auto& page : pages_) page.reset();
  engine::InputHub& input = engine::Stage::instance().input();
  // The casts give the three pointers one common type for the list. They are null when init() gave
  // up before listen().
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
  // addLayers() only leaves gaps; this is where a missing layer is noticed, before the bars, pages
  // and listeners that need them.
  if (!background_ || !base_ || !header_ || !footer_ || !effect_ || !topPage_) return false;
  addMenuBar();
  addStatusBar();
  addTopPageParts();
  // Only queues the batch. It is driven from update(), which is registered at the end of init(),
  // so the pages exist by the time the end callback routes to one.
  startDownloads();
  addPages();
  listen();
  SoundManager* sound = SoundManager::GetInstance();
  sound->PlayBGM(SoundManager::BGM_TOP, true);
  sound->PreLoadSE(SoundManager::SE_DECIDE);
  std::fill(std::begin(shown_), std::end(shown_), 0.0f);
  switchLock_ = false;
  // Holds until the download ends and route() picks the real page.
  currentPage_ = PAGE_TOP;
  engine::Stage::instance().ticker().everyFrame(this);
  return true;
}

void SceneTop::addLayers() {
  ScreenSize& screen = ScreenSize::getInstance();
  // Returns the layer in its own type, so one helper serves both layer classes, and passes null
  // through for init() to find. The reference taken here is given back in the destructor.
  auto keepAt = [this, &screen](auto* layer, int rect, int z) {
    if (!layer) return layer;
    screen.setLayerRect(layer, rect);
    layer->retain();
    add(layer, z);
    return layer;
  };
  background_ = keepAt(engine::ColourLayer::create({0, 0, 0}, 255), ScreenSize::LAYER_SCREEN, 0);
  // At 10 the base layer lies above the header's 1 and the footer's 2, so page content that
  // reaches into the bars covers them.
  base_ = keepAt(engine::Layer::create(), ScreenSize::LAYER_MAIN, 10);
  header_ = keepAt(engine::ColourLayer::create({0, 0, 0}, 0), ScreenSize::LAYER_HEADER, 1);
  footer_ = keepAt(engine::ColourLayer::create({0, 0, 0}, 0), ScreenSize::LAYER_FOOTER, 2);
  // The topmost layer at 99: dialogs and the download pump are given this one, so they appear
  // above the pages and bars.
  effect_ = keepAt(engine::ColourLayer::create({0, 0, 0}, 0), ScreenSize::LAYER_DESIGN, 99);
  addMarginLayers();
  // Leaves topPage_ null as well, and init() then fails.
  if (!background_ || !base_) return;
  // Lets one opacity change on the base layer fade the top page and the other pages with it.
  base_->setCascadeOpacity(true);
  base_->setVisible(false);

  const engine::Rect2 main = screen.getRect(ScreenSize::LAYER_MAIN);
  if ((topPage_ = engine::Layer::create())) {
    topPage_->retain();
    topPage_->setContentSize({main.w, main.h});
    // The same origin, main.x and 0, that addPages() hands to the page makers.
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

void SceneTop::addPages() {
  // The conditional yields a temporary copy of the maker, which the const reference keeps alive
  // until the function returns.
  const PageMaker& maker = pageMaker() ? pageMaker() : PageMaker(gamePage);
  const engine::Vec2 origin{ScreenSize::getInstance().getRect(ScreenSize::LAYER_MAIN).x, 0};
  for (const auto& [id, z] : kPageOrder) {
    // Build order and slot order differ: the deck is built second but goes into slot 2, the duel
    // page fourth into slot 1. Each id in kPageOrder must be known to slotOf(), since -1 is not
    // checked here.
    std::unique_ptr<HubPage>& slot = pages_[slotOf(id)];
    slot = maker(id, origin);
    if (!slot) continue;
    slot->setParent(base_, z);
    // Every page starts hidden; route() chooses the one to open after the download.
    slot->setDisplay(false);
  }
}

// The lambdas capture this without holding a reference, which works because the destructor removes
// all three listeners from the input hub. The touch marks get a listener of their own, tied to the
// effect layer instead of the scene.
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

// Gives the index into pages_, in the order quest, duel, deck, shop, other. The hub's own page has
// no object and gives -1, like any unknown number.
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

// Null means either a number without a slot or a slot the maker left empty, so callers must check.
HubPage* SceneTop::page(int id) const {
  const int slot = slotOf(id);
  return slot < 0 ? nullptr : pages_[slot].get();
}

// --- per frame

void SceneTop::update(float dt) {
  // These three run before the checks below, so stamina recovery, the status bar and the menu
  // state keep up even while the hub is hidden or downloading.
  Time_update(dt);
  UserStatus_update();
  MenuEnable_updata();
  if (parent() && !parent()->isVisible()) return;
  if (apiManager_.getNetworkState() != NETWORK_IDLE) {
    apiManager_.DownloadUpdata(effect_);
    // The shown page gets no frame while a download is running.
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
    // Valid values that have no page object to update.
    case 0:
    case PAGE_TOP:
    case PAGE_NONE:
    case 9: break;
    // Any other number falls back to the top page. Only the number is corrected here; no page is
    // switched or redrawn.
    default: currentPage_ = PAGE_TOP; break;
  }
}

// The frame time is unused: runTimeRecover() is called once a frame without it.
void SceneTop::Time_update(float) { GameStatus::getInstance().playerStatus.runTimeRecover(); }
