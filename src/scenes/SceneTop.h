#pragma once
// The hub the player lives in between duels: a status bar above, a menu bar
// below, its own top page (the leader's illustration and the owned units)
// and the five pages behind the menu, one shown at a time. Every start
// downloads the player's server-owned data again, then opens the page the
// tutorial step and GameStatus::returnPage choose.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/ApiManager.h"
#include "engine/base/RcPtr.h"
#include "engine/input/KeyCode.h"
#include "engine/input/KeyListener.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/nodes/ColourLayer.h"
#include "scenes/HubPage.h"
#include "scenes/PageId.h"
#include "scenes/SceneLayer.h"

namespace engine {
class MenuButton;
class Scene;
class Sprite;
}  // namespace engine
class DecorateLabel;
class DialogLayer;

class SceneTop : public SceneLayer {
 public:
  // The hub's own page and the five behind the menu.
  enum MenuItem { MENU_TOP, MENU_QUEST, MENU_DUEL, MENU_DECK, MENU_SHOP, MENU_OTHER, MENU_COUNT };
  // The shown status numbers, in this order.
  enum Shown { SHOWN_RANK, SHOWN_COIN, SHOWN_EXP, SHOWN_EXP_SPAN, SHOWN_STAMINA, SHOWN_STAMINA_MAX, SHOWN_CRYSTAL,
               SHOWN_TICKET, SHOWN_COUNT };
  static constexpr int kTicketIcons = 5;
  static constexpr float kBarWidth = 326.0f;
  static constexpr double kSlideTime = 0.15;
  static constexpr float kSlideDistance = 640.0f;
  static constexpr const char* kFailureText = "通信に失敗しました。";
  static constexpr const char* kRetryButton = "リトライ";
  static constexpr const char* kRefusalButton = "O K";
  static constexpr const char* kRefusalText =
      "デッキにセットされていない#{i16}があります。\n\n所持一覧BOXから対象の#{i16}を\n合成対象BOXに上フリックしてください。"
      "\n\n次に、所持一覧BOXを右フリックして\nデッキBOXに表示を切り替え、\n合成対象BOX内の#{i16}を下フリックして\n"
      "デッキにセットしてください。";

  // Builds the page object for a page number at the given origin; null
  // leaves that page's slot empty.
  using PageMaker = std::function<std::unique_ptr<HubPage>(int page, engine::Vec2 origin)>;
  // Null puts back the game's own pages.
  static void setPageMaker(PageMaker maker);

  static engine::Scene* createScene();
  static SceneTop* create();
  SceneTop();
  ~SceneTop() override;
  bool init() override;
  void update(float dt) override;

  void SceneIDChanger(int id);
  void Refresh();
  void BackKey();
  void Time_update(float dt);
  void UserStatus_update();
  void MenuEnable_updata();
  static float getStatusNumMVC(float shown, float target, float step);
  // Whether a menu item takes taps at a tutorial step.
  static bool menuEnabledAt(int item, int step);
  static bool touchSprite(const engine::Sprite* sprite, const engine::Touch& touch);
  bool onTouchBegan_TouchMark(const engine::Touch& touch);
  // Developer builds open the developer test scene from here.
  void DebugMode();
  void setDisplayTitle(bool) {}

  bool onTouchBegan(const engine::Touch& touch);
  void onTouchMoved(const engine::Touch& touch);
  void onTouchEnded(const engine::Touch& touch);
  void onTouchCancelled(const engine::Touch& touch);
  void onKeyPressed(engine::KeyEvent& event);
  void onKeyReleased(engine::KeyEvent& event);

  int currentPage() const { return currentPage_; }
  bool switchLocked() const { return switchLock_; }
  const ApiManager& apiManager() const { return apiManager_; }
  float shown(int which) const { return shown_[which]; }
  HubPage* page(int id) const;
  engine::Layer* baseLayer() const { return base_; }
  engine::Layer* topPageLayer() const { return topPage_; }
  engine::Layer* effectLayer() const { return effect_; }
  engine::MenuButton* menuItem(int item) const { return menuItems_[item]; }
  engine::Sprite* leaderIllustration() const { return leader_; }
  engine::Sprite* staminaBar() const { return staminaBar_; }
  engine::Sprite* expBar() const { return expBar_; }
  const std::vector<engine::Sprite*>& ticketIcons() const { return tickets_; }

 private:
  static constexpr int kPages = 5;

  void addLayers();
  void addMenuBar();
  void addStatusBar();
  void addStatusLabels();
  void addTopPageParts();
  void startDownloads();
  void addPages();
  void listen();
  void onDownloadEnd();
  void onDownloadError();
  void route();
  void showLeader();
  bool refusedByTutorial();
  // The deck or the quest page when shown: the pages that take touches.
  HubPage* touchedPage() const;
  void refreshShown(int id);
  void startSwitch(int id);
  void switchTo(int id);
  void unlock();
  DialogLayer* showDialog(engine::Size2 size, const std::string& button, const std::string& text,
                          std::function<void(int)> onButton = [](int) {});
  bool isQueued(int code) const;
  static void setBarWidth(engine::Sprite* bar, float width);
  static int slotOf(int id);

  engine::ColourLayer* background_ = nullptr;
  engine::Layer* base_ = nullptr;
  engine::ColourLayer* header_ = nullptr;
  engine::ColourLayer* footer_ = nullptr;
  engine::ColourLayer* effect_ = nullptr;
  engine::Layer* topPage_ = nullptr;
  engine::Sprite* backgroundPicture_ = nullptr;

  std::array<engine::MenuButton*, MENU_COUNT> menuItems_ = {};
  engine::Sprite* menuFrameLeft_ = nullptr;

  engine::Sprite* statusFrame_ = nullptr;
  engine::Sprite* staminaBar_ = nullptr;
  engine::Sprite* expBar_ = nullptr;
  std::vector<engine::Sprite*> tickets_;
  DecorateLabel* nameLabel_ = nullptr;
  DecorateLabel* rankLabel_ = nullptr;
  DecorateLabel* coinLabel_ = nullptr;
  DecorateLabel* crystalLabel_ = nullptr;
  DecorateLabel* expLabel_ = nullptr;
  DecorateLabel* staminaLabel_ = nullptr;
  DecorateLabel* countdownLabel_ = nullptr;
  float easingStep_ = 1.0f;
  float shown_[SHOWN_COUNT] = {};
  int missingStamina_ = 0;
  bool statusWritten_ = false;

  engine::Sprite* leader_ = nullptr;
  engine::Sprite* rarity_ = nullptr;
  engine::Sprite* banner_ = nullptr;
  DecorateLabel* titleLabel_ = nullptr;
  DecorateLabel* colourLabel_ = nullptr;
  DecorateLabel* marqueeLabel_ = nullptr;

  int currentPage_ = PAGE_TOP;
  bool switchLock_ = false;
  std::string refusalText_ = kRefusalText;
  ApiManager apiManager_;
  // Quest, duel, deck, shop, other.
  std::array<std::unique_ptr<HubPage>, kPages> pages_;
  engine::RcPtr<engine::TouchListener> touchListener_;
  engine::RcPtr<engine::TouchListener> touchMarkListener_;
  engine::RcPtr<engine::KeyListener> keyListener_;
};
