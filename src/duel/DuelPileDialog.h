#pragma once
// What the deck list and the grave list share: a dimmed screen, a window with a scrolled
// grid of cards six to a row, a close button and the card count. A touch that begins and
// ends outside the window closes the list; every touch is kept from the board behind it.
#include "engine/act/TimedAction.h"
#include "engine/base/RcPtr.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/MenuButton.h"
#include "engine/nodes/Scroller.h"
#include "engine/nodes/ScrollerDelegate.h"
#include "engine/nodes/TextLabel.h"
#include "ui/ExtendScale9Sprite.h"
#include "ui/ScrollBarView.h"

class DuelPileDialog : public engine::Layer, public engine::ScrollerDelegate {
 public:
  static constexpr const char* kWindowFrame = "window_main_00.png";
  static constexpr const char* kCloseNormal = "button_win_close_01.png";
  static constexpr const char* kCloseSelected = "button_win_close_02.png";
  static constexpr const char* kFontPath = "fonts/font_1_kokugl_1.15_rls.ttf";
  static constexpr float kInset = 32;
  static constexpr float kViewX = 20;
  static constexpr float kViewSideLess = 40;
  static constexpr int kPerRow = 6;
  static constexpr float kCell = 100;
  static constexpr float kCountSize = 30;
  static constexpr float kCountInset = 30;
  static constexpr engine::Rgb kCountColour{0, 60, 230};
  static constexpr uint8_t kDim = 128;
  static constexpr double kScaleTime = 0.25;

  // Where card i of the grid stands in content of that height, and the height for n cards.
  static engine::Vec2 GridPlace(int i, float contentHeight);
  static float ContentHeight(int n);

  ~DuelPileDialog() override;

  virtual engine::TimedAction* GetOpenAction();
  virtual engine::TimedAction* GetCloseAction();
  void menuCloseCallback(engine::MenuButton* sender);

  // No view reports to the lists.
  void onScrolled(engine::Scroller& view) override { (void)view; }
  void onZoomed(engine::Scroller& view) override { (void)view; }

  virtual bool onTouchBegan(const engine::Touch& touch);
  virtual void onTouchEnded(const engine::Touch& touch);

  virtual bool getfTouchBG() const { return fTouchBG_; }
  virtual void setfTouchBG(bool v) { fTouchBG_ = v; }
  virtual engine::Layer* get_Layer() const { return layer_.get(); }
  virtual void set_Layer(engine::Layer* v) { layer_ = v; }
  virtual engine::Layer* getScrollLayer() const { return scrollLayer_.get(); }
  virtual void setScrollLayer(engine::Layer* v) { scrollLayer_ = v; }
  virtual ExtendScale9Sprite* getS9Sprite() const { return s9Sprite_.get(); }
  virtual void setS9Sprite(ExtendScale9Sprite* v) { s9Sprite_ = v; }
  virtual engine::TextLabel* getNumLabel() const { return numLabel_.get(); }
  virtual void setNumLabel(engine::TextLabel* v) { numLabel_ = v; }
  virtual int getTouchBeginId() const { return touchBeginId_; }
  virtual void setTouchBeginId(int v) { touchBeginId_ = v; }
  virtual ScrollBarView* getMyScrollBarView() const { return myScrollBarView_.get(); }
  virtual void setMyScrollBarView(ScrollBarView* v) { myScrollBarView_ = v; }

  engine::Scroller* scrollView() const { return scrollView_.get(); }
  engine::TouchListener* touchListener() const { return touchListener_.get(); }

 protected:
  struct Shape {
    float windowHeight;
    float windowY;  // of the window's middle, as a share of the screen's height
    float viewHeightLess;
    float viewY;
  };
  // The frame for n cards; the content is left to the list.
  bool buildFrame(const Shape& shape, int n);
  // The window's scaling out, with whatever else closes with it.
  virtual engine::TimedAction* scaleOutAction();

 private:
  void buildWindow(const Shape& shape, engine::Size2 screen);
  void buildView(const Shape& shape, int n);
  void buildCloseButton();
  void buildCount(int n);
  void listen();

  bool fTouchBG_ = false;
  engine::RcPtr<engine::Layer> layer_;
  engine::RcPtr<engine::Layer> scrollLayer_;
  engine::RcPtr<ExtendScale9Sprite> s9Sprite_;
  engine::RcPtr<engine::TextLabel> numLabel_;
  int touchBeginId_ = -1;
  engine::RcPtr<ScrollBarView> myScrollBarView_;
  engine::RcPtr<engine::Scroller> scrollView_;
  engine::RcPtr<engine::TouchListener> touchListener_;
};
