#pragma once
// A scroll view: a clipped window of the view size onto a container that is
// dragged inside it.
//
// The offset is the container's position in the view (the container is
// placed by its lower-left corner). Along a scrolled axis it runs from
// view - content (min: the content's top, or left end, at the view's edge) to
// 0 (max: its bottom, or right end); content smaller than the view stays at
// min. Setters and drags clamp to that range, and every change is reported to
// the delegate's onScrolled. No inertia, no bounce.
//
// Its touch listener claims a touch that begins inside the view while the
// scroller and all its ancestors are visible, and never swallows, so other
// listeners still see the taps.
#include "engine/base/RcPtr.h"
#include "engine/input/TouchListener.h"
#include "engine/nodes/ClipNode.h"
#include "engine/nodes/ScrollerDelegate.h"

namespace engine {

class Scroller : public ClipNode {
 public:
  enum class Direction { Vertical, Horizontal, Both };

  // A vertical scroller; a null container gets an empty node of the view's size.
  static Scroller* create(Size2 viewSize, Node* container = nullptr);
  Scroller(Size2 viewSize, Node* container);
  bool init() override;

  Node* container() const { return container_.get(); }
  void setContainer(Node* container);
  Size2 viewSize() const { return contentSize(); }
  void setViewSize(Size2 size);
  Size2 containerSize() const { return container_->contentSize(); }
  Direction direction() const { return direction_; }
  void setDirection(Direction d) { direction_ = d; }

  Vec2 offset() const { return container_->position(); }
  void setOffset(Vec2 offset);
  Vec2 minOffset() const;
  Vec2 maxOffset() const;
  // The content's top edge at the view's top edge.
  void scrollToTop();

  void setDelegate(ScrollerDelegate* delegate) { delegate_ = delegate; }  // not owned
  ScrollerDelegate* delegate() const { return delegate_; }
  bool isDragging() const { return dragging_; }
  TouchListener* listener() const { return listener_.get(); }

  void exited() override;

 private:
  bool began(const Touch& t);
  void moved(const Touch& t);
  void ended(const Touch& t);
  bool scrolls(bool vertical) const;

  RcPtr<Node> container_;
  RcPtr<TouchListener> listener_;
  ScrollerDelegate* delegate_ = nullptr;
  Direction direction_ = Direction::Vertical;
  int touchId_ = -1;
  bool dragging_ = false;
};

}  // namespace engine
