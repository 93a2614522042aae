#pragma once
// A thin indicator beside a scroll view: a nine-slice bar whose length shows
// the visible share of the content and whose place follows the offset, shown
// only while the content is longer than the view and shrunk away half a
// second after the last refresh.
#include "engine/base/RcPtr.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/nodes/Scroller.h"

class ExtendScale9Sprite;

class ScrollBarView : public engine::ColourLayer {
 public:
  enum BarType {
    BAR_VERTICAL_INSIDE = 1,
    BAR_VERTICAL_OUTSIDE = 2,
    BAR_HORIZONTAL_INSIDE = 3,
    BAR_HORIZONTAL_OUTSIDE = 4,
  };

  static constexpr float kThickness = 10;
  static constexpr float kShortest = 20;
  static constexpr double kFadeDelay = 0.5;
  static constexpr double kFadeTime = 0.1;
  static constexpr double kGrowTime = 0.05;
  static constexpr int kOrder = 1000;
  static constexpr int kTag = 1000;

  // Added to the scroll view's parent; null on failure.
  static ScrollBarView* create(engine::Scroller* scrollView, BarType type);
  ScrollBarView(engine::Scroller* scrollView, BarType type);
  bool init() override;

  // When the view scrolls or its content changes.
  void refresh();
  // Accepted and ignored: the bar always fades after the same delay.
  void setBarFade(bool on) { (void)on; }
  void setBarFadeDelayTime(float seconds) { (void)seconds; }

  ExtendScale9Sprite* bar() const { return bar_; }
  float barLength() const { return barLength_; }

 private:
  bool vertical() const { return type_ == BAR_VERTICAL_INSIDE || type_ == BAR_VERTICAL_OUTSIDE; }
  float viewAlongAxis() const;
  float contentAlongAxis() const;
  float offsetAlongAxis() const;
  void setBarScale();
  void setBarPosition(float offset);
  void scheduleFadeOut();
  void fadeOut();

  engine::RcPtr<engine::Scroller> scrollView_;
  BarType type_;
  ExtendScale9Sprite* bar_ = nullptr;  // a child, held by the tree
  float viewLength_ = 0;
  float contentLength_ = 0;
  float resizedContent_ = 0;
  float barLength_ = 0;
};
