#pragma once
// The container of the game's lists: a clipped area of page layers, one
// shown at a time. A sideways swipe slides to the neighbouring page (wrapping
// around), a vertical drag scrolls a page taller than the area, a side bar
// shows where, star icons show the current page, and sprite buttons on the
// pages answer taps.
//
// A button's callback may clear the container (PageClear): the callback runs
// from a copy, the walk ends at the first hit and the container stays alive
// until the touch handler returns.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/RcPtr.h"
#include "engine/base/Rect2.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/nodes/Layer.h"

namespace engine {
class ClipNode;
class Sprite;
}  // namespace engine

class PageAndScrollLayer : public engine::Layer {
 public:
  using TapCallback = std::function<void(const engine::Touch*)>;
  using ButtonCallback = std::function<void()>;

  struct Button {
    engine::RcPtr<engine::Sprite> sprite;
    std::string normalImage;
    std::string pressedImage;
    ButtonCallback callback;
    uint8_t page = 0;
    uint8_t index = 0;
  };

  // Lock bits of the current touch; a page change sets them all.
  enum TouchLock : int {
    LOCK_UP = 1,
    LOCK_RIGHT = 2,
    LOCK_DOWN = 4,
    LOCK_LEFT = 8,
    LOCK_BUTTONS = 64,
    LOCK_ALL = 0xFF,
  };

  static constexpr float kWidth = 640;
  static constexpr float kHeight = 960;
  static constexpr float kSwipeThreshold = 48;
  static constexpr float kTapThreshold = 30;
  static constexpr double kSlideTime = 0.4;
  static constexpr float kSideBarX = 576;
  static constexpr float kSideBarBottom = 16;
  static constexpr float kSideBarTop = 592;
  static constexpr float kIconSpacing = 32;
  static constexpr const char* kIconOff = "unit_star_empty.png";
  static constexpr const char* kIconOn = "unit_star_full.png";
  static constexpr const char* kSideBar = "sidebar.png";
  static constexpr const char* kFontPath = "fonts/font_1_kokugl_1.15_rls.ttf";
  static constexpr float kFontSize = 30;

  static PageAndScrollLayer* create();
  ~PageAndScrollLayer() override;
  bool init() override;
  bool onTouchBegan(const engine::Touch& touch);
  void onTouchMoved(const engine::Touch& touch);
  void onTouchEnded(const engine::Touch& touch);
  void onTouchCancelled(const engine::Touch& touch);

  // Only the size counts: the clip stands at the container's origin.
  void setClippingRect(engine::Rect2 rect);
  void setClippingRect(engine::Size2 size);
  void addPageLayer(engine::Node* layer);
  void Reflesh();
  // Wraps: past the end gives the first page, below 0 the last.
  void setPage(int n);
  void setCurrentPageVisivle();
  void PageChangeAnimation(bool toRight, int from, int to);
  void PageIconUpdata();

  engine::Sprite* addButton(int page, const std::string& image, const std::string& pressedImage,
                            engine::Vec2 position, ButtonCallback callback);
  engine::Sprite* addButton(const std::string& image, const std::string& pressedImage, engine::Vec2 position,
                            ButtonCallback callback);
  engine::Sprite* addButton(const std::string& image, const std::string& pressedImage, const std::string& label,
                            engine::Vec2 position, ButtonCallback callback);
  engine::Sprite* getButtonSprite(int n) const;
  engine::Sprite* getButtonSprite(int page, int n) const;
  void setCallbackTapAction(TapCallback callback) { tapCallback_ = std::move(callback); }
  void PageClear();
  int getTouchStop() const { return lock_; }

  int currentPage() const { return current_; }
  int pageCount() const { return int(pages_.size()); }
  engine::Node* page(int i) const { return pages_[i].get(); }
  engine::ClipNode* clippingNode() const { return clip_; }
  engine::Rect2 clippingRect() const { return clipRect_; }
  engine::Sprite* sideBar() const { return sideBar_; }
  engine::Sprite* pageIcon(int i) const { return icons_[i].get(); }
  bool pageChanging() const { return pageChanging_; }

 private:
  // The swipe and drag directions of the touch so far, as lock bits.
  int checkSwipe(const engine::Touch& touch);
  void dragPage(const engine::Touch& touch);
  void placeSideBar(float pageY);
  bool insideClip(engine::Vec2 world) const;
  bool onButton(const Button& button, engine::Vec2 world) const;
  void showNormalImages();
  void resetTouch();
  float clipHeight() const { return clipRect_.h; }

  std::vector<engine::RcPtr<engine::Node>> pages_;
  std::vector<engine::RcPtr<engine::Sprite>> icons_;
  std::vector<Button> buttons_;
  int current_ = 0;
  engine::Rect2 clipRect_;
  engine::ClipNode* clip_ = nullptr;     // a child, held by the tree
  engine::Sprite* sideBar_ = nullptr;    // a child, held by the tree
  engine::RcPtr<engine::TouchListener> listener_;
  TapCallback tapCallback_;
  engine::Vec2 lastPoint_;
  bool moving_ = false;
  bool pageChanging_ = false;
  bool sideBarDrag_ = false;
  bool dragStarted_ = false;
  int lock_ = 0;
};
