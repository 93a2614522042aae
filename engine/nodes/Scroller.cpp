/*
 * Moves a container node about behind a clip rectangle. One touch at a time is followed through
 * touchId_: began() claims it, moved() turns its movement into a new offset, and ended() or
 * exited() frees it. Drags and scrollToTop() both go through setOffset(), which clamps, places the
 * container and tells the delegate.
 */
#include "engine/nodes/Scroller.h"

#include <algorithm>

#include "engine/base/Make.h"
#include "engine/stage/Stage.h"

namespace engine {

namespace {

float clampAxis(float value, float view, float content) {
  const float low = view - content;
  // A view of 100 over content of 300 gives -200..0. Content of 60 gives low 40, and the max lifts
  // the upper bound to 40 as well, since std::clamp needs ordered bounds.
  return std::clamp(value, low, std::max(low, 0.0f));
}

}  // namespace

Scroller* Scroller::create(Size2 viewSize, Node* container) { return make<Scroller>(viewSize, container); }

Scroller::Scroller(Size2 viewSize, Node* container)
    : ClipNode(Rect2(0, 0, viewSize.w, viewSize.h)), container_(container) {}

bool Scroller::init() {
  if (!ClipNode::init()) return false;
  Node* content = container_.get();
  if (!content) {
    content = Node::create();
    content->setContentSize(viewSize());
  }
  // setContainer() ignores the node already held, so the member is emptied first; otherwise the
  // container would never be anchored or added.
  container_ = nullptr;
  setContainer(content);
  listener_ = TouchListener::create();
  listener_->onBegan = [this](const Touch& t) { return began(t); };
  listener_->onMoved = [this](const Touch& t) { moved(t); };
  listener_->onEnded = [this](const Touch& t) { ended(t); };
  listener_->onCancelled = [this](const Touch& t) { ended(t); };
  Stage::instance().input().addTouchListener(listener_.get(), this);
  return true;
}

void Scroller::setContainer(Node* container) {
  if (!container || container == container_.get()) return;
  if (container_) container_->detach();
  container_ = container;
  container->setAnchor({0, 0});
  add(container);
}

void Scroller::setViewSize(Size2 size) {
  setContentSize(size);
  setClip(Rect2(0, 0, size.w, size.h));
}

Vec2 Scroller::minOffset() const {
  const Size2 view = viewSize(), content = containerSize();
  return {view.w - content.w, view.h - content.h};
}

Vec2 Scroller::maxOffset() const {
  const Vec2 low = minOffset();
  return {std::max(low.x, 0.0f), std::max(low.y, 0.0f)};
}

void Scroller::setOffset(Vec2 offset) {
  const Size2 view = viewSize(), content = containerSize();
  container_->setPosition(clampAxis(offset.x, view.w, content.w), clampAxis(offset.y, view.h, content.h));
  if (delegate_) delegate_->onScrolled(*this);
}

void Scroller::scrollToTop() { setOffset({offset().x, minOffset().y}); }

bool Scroller::scrolls(bool vertical) const {
  return direction_ == Direction::Both || (direction_ == Direction::Vertical) == vertical;
}

bool Scroller::began(const Touch& t) {
  if (touchId_ >= 0 || !isVisibleInTree()) return false;
  const Vec2 local = toLocal(t.location);
  const Size2 view = viewSize();
  if (local.x < 0 || local.y < 0 || local.x >= view.w || local.y >= view.h) return false;
  touchId_ = t.id;
  dragging_ = false;
  return true;
}

void Scroller::moved(const Touch& t) {
  if (t.id != touchId_) return;
  const Vec2 delta = toLocal(t.location) - toLocal(t.previous);
  const Vec2 step{scrolls(false) ? delta.x : 0, scrolls(true) ? delta.y : 0};
  // Movement purely across the scroll axis neither starts a drag nor reaches the delegate.
  if (step == Vec2()) return;
  dragging_ = true;
  setOffset(offset() + step);
}

void Scroller::ended(const Touch& t) {
  if (t.id != touchId_) return;
  touchId_ = -1;
  dragging_ = false;
}

void Scroller::exited() {
  // A touch still held here would otherwise leave touchId_ set, and began() would refuse later
  // touches.
  touchId_ = -1;
  dragging_ = false;
}

}  // namespace engine
