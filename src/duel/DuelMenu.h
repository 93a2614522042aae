/*
 * Keeps the parts and the touch state of a draggable menu on one layer. The last two touch points
 * and the flags for following and full opening carry what one touch callback leaves for the next.
 * Child nodes are held by counted references, and their getters hand out plain pointers that the
 * caller does not own. The setters just store: none of them moves a node, changes the dim or
 * applies a draw order by itself.
 */
#pragma once
// The duel's pull-out side menu: a tab at the left edge that the player drags to the right
// to slide out a belt with "パス" and "リタイア"; the screen behind dims while it is out. The
// menu is never disabled: the pass function it is given decides whether a pass is allowed.
#include <functional>

#include "engine/act/TimedAction.h"
#include "engine/base/RcPtr.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/ScrollerDelegate.h"
#include "engine/nodes/Sprite.h"

class DuelMenu : public engine::ColourLayer, public engine::ScrollerDelegate {
 public:
  using PassFunction = std::function<void()>;

  // The two limits lie 456 apart, which is the whole width that the scroll time below refers to.
  static constexpr float S_SCROLL_WIDTH_MIN = 40;
  static constexpr float S_SCROLL_WIDTH_MAX = 496;
  // A duration in spite of its name: a larger number makes the slide slower.
  static constexpr double AUTO_SCROLL_SPEED = 0.125;  // seconds for the whole width
  // About half of the opacity range of 0 to 255, so the screen behind still shows through.
  static constexpr uint8_t kOpenDim = 128;
  static constexpr double kDimTime = 0.1;
  static constexpr float kTabLift = 48;
  static constexpr float kPassX = 150;
  static constexpr float kRetireX = 350;
  static constexpr float kArrowTravel = 100;
  static constexpr double kArrowTime = 0.5;
  static constexpr double kRetireDelay = 0.5;
  static constexpr uint16_t kRetirePage = 2;  // the quest page
  static constexpr const char* kTab = "main_button_menu_01.png";
  static constexpr const char* kArrow = "menu_arrow.png";
  static constexpr const char* kBelt = "main_button_line.png";
  static constexpr const char* kButtonNormal = "main_button_submenu_01.png";
  static constexpr const char* kButtonSelected = "main_button_submenu_02.png";
  // The line breaks are part of the text, so a new wording has to bring its own.
  static constexpr const char* kRetireQuestion =
      "リタイアしますか？\nここでリタイアすると、\n報酬は受け取れません。\n本当によろしいですか";

  static DuelMenu* create(float closeZ, float openZ, PassFunction pass);
  DuelMenu(float closeZ, float openZ, PassFunction pass);
  ~DuelMenu() override;

  void SetCloseZ();
  void SetOpenZ();
  engine::TimedAction* GetOpenAction();
  engine::TimedAction* GetCloseAction();
  void menuPassCallback(engine::MenuButton* sender);
  void RetireDialog(int z);
  void ShowMenuArrow();
  void HideMenuArrow();
  // Offered for a help page; the duel itself does not call them.
  bool IsSelectedMenuButton() const;
  bool AddButton(engine::MenuButton* item);
  void HelpDialog(int z);

  // Nothing scrolls the menu: both stay empty.
  void onScrolled(engine::Scroller& view) override { (void)view; }
  void onZoomed(engine::Scroller& view) override { (void)view; }

  virtual bool onTouchBegan(const engine::Touch& touch);
  virtual void onTouchMoved(const engine::Touch& touch);
  virtual void onTouchEnded(const engine::Touch& touch);

  virtual engine::ColourLayer* getMyLayer() const { return myLayer_.get(); }
  // Drops the reference to the old node and takes one to the new, but neither is added to or
  // removed from the node tree; the other node setters work the same way.
  virtual void setMyLayer(engine::ColourLayer* v) { myLayer_ = v; }
  virtual engine::Sprite* getBeltSprite() const { return beltSprite_.get(); }
  virtual void setBeltSprite(engine::Sprite* v) { beltSprite_ = v; }
  virtual engine::Menu* getButtons() const { return buttons_.get(); }
  virtual void setButtons(engine::Menu* v) { buttons_ = v; }
  virtual engine::Sprite* getOpenSprite() const { return openSprite_.get(); }
  virtual void setOpenSprite(engine::Sprite* v) { openSprite_ = v; }
  virtual engine::Vec2 getLastTouchPoint() const { return lastTouchPoint_; }
  virtual void setLastTouchPoint(engine::Vec2 v) { lastTouchPoint_ = v; }
  virtual engine::Vec2 getOneBeforeLastTouchPoint() const { return oneBeforeLastTouchPoint_; }
  // Neither point setter shifts the other, so the old last point must be stored here before
  // setLastTouchPoint overwrites it. With the last point at x 120 and a new touch at 150, this one
  // takes 120 and the last point then takes 150.
  virtual void setOneBeforeLastTouchPoint(engine::Vec2 v) { oneBeforeLastTouchPoint_ = v; }
  virtual bool getIsFollowing() const { return isFollowing_; }
  virtual void setIsFollowing(bool v) { isFollowing_ = v; }
  virtual bool getIsFullOpen() const { return isFullOpen_; }
  // Changes the flag alone, so the caller has to keep it in step with where the tab stands.
  virtual void setIsFullOpen(bool v) { isFullOpen_ = v; }
  virtual float getOpenGlobalZ() const { return openGlobalZ_; }
  virtual void setOpenGlobalZ(float v) { openGlobalZ_ = v; }
  virtual float getCloseGlobalZ() const { return closeGlobalZ_; }
  virtual void setCloseGlobalZ(float v) { closeGlobalZ_ = v; }
  // Returns a copy of the function, along with whatever it captured by value.
  virtual PassFunction getPassFunc() const { return passFunc_; }
  virtual void setPassFunc(PassFunction v) { passFunc_ = std::move(v); }
  virtual engine::Sprite* getMenuArrow() const { return menuArrow_.get(); }
  virtual void setMenuArrow(engine::Sprite* v) { menuArrow_ = v; }
  bool init() override;

  engine::TouchListener* touchListener() const { return touchListener_.get(); }

 private:
  void buildTab(float height);
  void buildButtons();
  engine::MenuButton* beltButton(const char* text, float x, engine::MenuButton::Callback callback);
  void listen();
  void onRetireAnswer(int index);
  void retire();
  // The tab's x as the dim's opacity.
  uint8_t dimAt(float x) const;

  engine::RcPtr<engine::ColourLayer> myLayer_;
  engine::RcPtr<engine::Sprite> beltSprite_;
  engine::RcPtr<engine::Menu> buttons_;
  engine::RcPtr<engine::Sprite> openSprite_;
  engine::Vec2 lastTouchPoint_;
  engine::Vec2 oneBeforeLastTouchPoint_;
  // A new menu starts out closed and with no drag in progress.
  bool isFollowing_ = false;
  bool isFullOpen_ = false;
  float openGlobalZ_ = 0;
  float closeGlobalZ_ = 0;
  // May be empty as far as its type goes, and calling an empty std::function throws
  // std::bad_function_call.
  PassFunction passFunc_;
  engine::RcPtr<engine::Sprite> menuArrow_;
  // Members are destroyed in reverse order, so this reference is released before those to the
  // nodes above.
  engine::RcPtr<engine::TouchListener> touchListener_;
};
