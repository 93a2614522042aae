/*
 * Builds a bar next to a scroller and keeps it in step with the content. init() measures both,
 * sizes and places the bar, then hangs the layer on the scroller's parent. After that refresh()
 * reads the content length and offset again, while the view's length and place stay as init()
 * found them. Sizing comes before placing, since the position depends on barLength_.
 */
#include "ui/ScrollBarView.h"

#include "engine/act/Act.h"
#include "engine/base/Make.h"
#include "engine/stage/Stage.h"
#include "ui/ExtendScale9Sprite.h"

namespace {
const char* const kFadeTimer = "scrollbar fade";
}

ScrollBarView* ScrollBarView::create(engine::Scroller* scrollView, BarType type) {
  // init() reads the scroller and adds the bar to its parent, so both must exist beforehand.
  return scrollView && scrollView->parent() ? engine::make<ScrollBarView>(scrollView, type) : nullptr;
}

ScrollBarView::ScrollBarView(engine::Scroller* scrollView, BarType type)
    : ColourLayer({0, 0, 0}, 0, {0, 0}), scrollView_(scrollView), type_(type) {}

bool ScrollBarView::init() {
  if (!ColourLayer::init()) return false;
  setAnchor({0, 0});
  const engine::Vec2 view = scrollView_->position();
  const engine::Size2 viewSize = scrollView_->viewSize();
  if (vertical()) {
    bar_ = ExtendScale9Sprite::create("scrollbar_vertical.png", {0, 0, kThickness, kShortest}, {1, 4, 8, 12});
    if (!bar_) return false;
    bar_->setAnchor({0.5f, 0});
    // Anchored at mid-width, the bar needs half its width to stand with its left edge on the
    // layer's. The fade then narrows it towards its own centre line.
    bar_->setPosition(bar_->contentSize().w / 2, 0);
    // For a view at x 20 and 300 wide, inside gives 310 and outside 320.
    setPosition(view.x + viewSize.w - (type_ == BAR_VERTICAL_INSIDE ? kThickness : 0), view.y);
  } else {
    // Lying down: the vertical picture's rectangle and insets turned by a quarter.
    bar_ = ExtendScale9Sprite::create("scrollbar_horizontal.png", {0, 0, kShortest, kThickness}, {4, 1, 12, 8});
    if (!bar_) return false;
    bar_->setAnchor({0, 0.5f});
    // The bar is centred on the layer's y, so half its height plus 1 leaves a gap of one unit to
    // the view's edge on either side.
    const float lift = bar_->contentSize().h / 2 + 1;
    setPosition(view.x, view.y + (type_ == BAR_HORIZONTAL_INSIDE ? lift : -lift));
  }
  viewLength_ = viewAlongAxis();
  contentLength_ = contentAlongAxis();
  // The picture's own length counts until setBarScale() accepts another.
  barLength_ = vertical() ? bar_->contentSize().h : bar_->contentSize().w;

  setVisible(true);
  add(bar_);
  setBarScale();
  setBarPosition(offsetAlongAxis());
  scrollView_->parent()->add(this, kOrder, kTag);
  scheduleFadeOut();
  return true;
}

float ScrollBarView::viewAlongAxis() const {
  return vertical() ? scrollView_->viewSize().h : scrollView_->viewSize().w;
}

float ScrollBarView::contentAlongAxis() const {
  return vertical() ? scrollView_->containerSize().h : scrollView_->containerSize().w;
}

float ScrollBarView::offsetAlongAxis() const {
  return vertical() ? scrollView_->offset().y : scrollView_->offset().x;
}

void ScrollBarView::setBarScale() {
  // Noted before the early returns, so refresh() doesn't try again for a content length already
  // turned down.
  resizedContent_ = contentLength_;
  if (contentLength_ <= 0) return;
  // A view of 200 over content of 800 gives 200 / 800 * 200 = 50. Content of 3000 gives about 13,
  // below kShortest, and the bar keeps its last size.
  const float length = viewLength_ / contentLength_ * viewLength_;
  if (length < kShortest || length >= viewLength_) return;
  bar_->setContentSize(vertical() ? engine::Size2(kThickness, length) : engine::Size2(length, kThickness));
  barLength_ = length;
}

void ScrollBarView::setBarPosition(float offset) {
  if (contentLength_ <= 0) return;
  // The offset runs negative as the content scrolls. With view 100, content 400 and bar 25, offset
  // 0 gives -25 + 25 = 0, and offset -300 gives 50 + 25 = 75, where the bar touches the far end.
  const float p = (-offset - viewLength_) / contentLength_ * viewLength_ + barLength_;
  // Beyond either end, with one unit of slack for rounding, the bar stays where it was.
  if (p < 0 || p > viewLength_ - barLength_ + 1) return;
  if (vertical()) {
    bar_->setPosition(bar_->position().x, p);
  } else if (p != 0) {
    bar_->setPosition(p, bar_->position().y);
  }
}

void ScrollBarView::refresh() {
  // A scale below 1 means a fade has begun or finished, so the bar grows back first.
  if (bar_->scaleX() < 1 || bar_->scaleY() < 1) bar_->run(engine::act::scaleTo(kGrowTime, 1, 1));
  scheduleFadeOut();
  contentLength_ = contentAlongAxis();
  setVisible(contentLength_ > viewLength_);
  if (contentLength_ != resizedContent_) setBarScale();
  setBarPosition(offsetAlongAxis());
}

void ScrollBarView::scheduleFadeOut() {
  // The same key replaces the pending fade-out.
  engine::Stage::instance().ticker().after(this, kFadeTimer, kFadeDelay, [this] { fadeOut(); });
}

void ScrollBarView::fadeOut() {
  // Only the thickness goes to 0; the length keeps its scale.
  bar_->run(vertical() ? engine::act::scaleTo(kFadeTime, 0, 1) : engine::act::scaleTo(kFadeTime, 1, 0));
}
