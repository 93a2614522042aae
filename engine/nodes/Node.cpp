/*
 * Keeps the tree and walks it for entering, leaving, clean-up and drawing. A parent owns its
 * children by counted reference while the pointer back is plain, so removal and the destructor
 * must clear it. Walks that run hooks go over a copy of the child list, because a hook may change
 * the list itself.
 */
#include "engine/nodes/Node.h"

#include <algorithm>

#include "engine/act/ActionRunner.h"
#include "engine/base/Make.h"
#include "engine/gfx/DrawList.h"
#include "engine/input/InputHub.h"
#include "engine/stage/Stage.h"
#include "engine/stage/Ticker.h"

namespace engine {

namespace {
// One counter for all nodes, so siblings with equal z still have a strict order.
uint64_t nextArrival() {
  static uint64_t counter = 0;
  return ++counter;
}
}  // namespace

Node* Node::create() { return make<Node>(); }

Node::~Node() {
  if (Stage* stage = Stage::current()) {
    stage->actions().removeAllFor(this);
    stage->ticker().removeAllFor(this);
    stage->input().removeAllFor(this);
  }
  // A child held elsewhere can outlive this node and would keep a dangling parent.
  for (auto& child : children_) child->parent_ = nullptr;
}

void Node::add(Node* child) { add(child, child->z_, child->tag_); }

void Node::add(Node* child, int z) { add(child, z, child->tag_); }

void Node::add(Node* child, int z, int tag) {
  // A node that already has a parent stays where it is; detach it first to move it.
  if (!child || child->parent_ || child == this) return;
  child->parent_ = this;
  child->z_ = z;
  child->tag_ = tag;
  child->arrival_ = nextArrival();
  children_.emplace_back(child);
  if (onStage_) child->enterTree();
}

void Node::detach(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
  auto it = std::find_if(children_.begin(), children_.end(), [child](const RcPtr<Node>& c) { return c.get() == child; });
  if (it == children_.end()) return;
  // The parent's reference goes to the pool: whoever is running on this
  // node (a callback, an action step) may go on until the frame ends.
  child->retain();
  child->autorelease();
  // Erased only after the retain above: were the parent's reference the last one, the child would
  // die here while the lines below still use it.
  children_.erase(it);
  // Cleared before the exit walk, so the removed node's exited() already sees no parent.
  child->parent_ = nullptr;
  if (child->onStage_) child->exitTree();
  if (cleanup) child->cleanupTree();
}

void Node::clearChildren(bool cleanup) {
  while (!children_.empty()) removeChild(children_.back().get(), cleanup);
}

Node* Node::childByTag(int tag) const {
  for (auto& c : children_)
    if (c->tag_ == tag) return c.get();
  return nullptr;
}

Node* Node::childByName(const std::string& name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

std::vector<Node*> Node::sortedChildren() const {
  std::vector<Node*> out;
  out.reserve(children_.size());
  for (auto& c : children_) out.push_back(c.get());
  std::sort(out.begin(), out.end(), [](const Node* a, const Node* b) {
    return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
  });
  return out;
}

void Node::enterTree() {
  onStage_ = true;
  if (Stage* stage = Stage::current()) enteredFrame_ = stage->frameCount();
  RcPtr<Node> keep(this);
  entered();
  std::vector<RcPtr<Node>> snapshot = children_;
  // Tested again for each child, since a hook that ran before may have removed it, let it enter
  // already, or taken this node off the stage.
  for (auto& c : snapshot)
    if (c->parent_ == this && onStage_ && !c->onStage_) c->enterTree();
}

void Node::exitTree() {
  RcPtr<Node> keep(this);
  exited();
  std::vector<RcPtr<Node>> snapshot = children_;
  for (auto& c : snapshot)
    if (c->onStage_) c->exitTree();
  // Cleared last, so onStage() is still true inside exited().
  onStage_ = false;
}

void Node::cleanup() { cleanupTree(); }

void Node::cleanupTree() {
  // Input registrations are left alone here; the destructor removes those.
  if (Stage* stage = Stage::current()) {
    stage->actions().removeAllFor(this);
    stage->ticker().removeAllFor(this);
  }
  std::vector<RcPtr<Node>> snapshot = children_;
  for (auto& c : snapshot) c->cleanupTree();
}

bool Node::isVisibleInTree() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->visible_) return false;
  return true;
}

uint8_t Node::displayedOpacity() const {
  if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
  // The chain ends at the first parent that does not cascade. Opacity 128 under a cascading parent
  // displayed at 128 gives 16384 / 255 = 64.
  return uint8_t(opacity_ * parent_->displayedOpacity() / 255);
}

Rgb Node::displayedColour() const {
  if (!parent_ || !parent_->cascadeColour_) return colour_;
  return colour_.times(parent_->displayedColour());
}

void Node::setZ(int z) {
  z_ = z;
  arrival_ = nextArrival();
}

Affine Node::localTransform() const {
  Vec2 a{anchor_.x * size_.w, anchor_.y * size_.h};
  Vec2 at = cornerAtPosition_ ? position_ + a : position_;
  // Applied right to left: the anchor point goes to the origin, is scaled and rotated there, then
  // moves to its place. With size 100 x 50, anchor 0.5, 0.5 and position 10, 10, the unscaled,
  // unrotated corner lands at -40, -15, or at 10, 10 under the corner rule.
  return Affine::translation(at) * Affine::rotation(rotation_) * Affine::scaling(scaleX_, scaleY_) *
         Affine::translation(-a);
}

Affine Node::worldTransform() const {
  Affine m = localTransform();
  // Each ancestor goes on the left, as its transform applies after those below it.
  for (const Node* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
  return m;
}

Vec2 Node::toWorld(Vec2 local) const { return worldTransform().apply(local); }

Vec2 Node::toLocal(Vec2 world) const { return worldTransform().inverse().apply(world); }

Rect2 Node::boundingBox() const { return localTransform().boundingBox({0, 0, size_.w, size_.h}); }

bool Node::hit(Vec2 local) const { return Rect2(0, 0, size_.w, size_.h).contains(local); }

Action* Node::run(Action* action) {
  // With no current stage the action is handed back without being started.
  if (Stage* stage = Stage::current()) stage->actions().add(action, this);
  return action;
}

void Node::stop(Action* action) { Stage::instance().actions().stop(action); }

void Node::stopActions() { Stage::instance().actions().removeAllFor(this); }

void Node::stopTagged(int tag) { Stage::instance().actions().stopTagged(this, tag); }

void Node::stopAllTagged(int tag) { Stage::instance().actions().stopAllTagged(this, tag); }

Action* Node::findTagged(int tag) const { return Stage::instance().actions().findTagged(this, tag); }

int Node::runningActionCount() const { return Stage::instance().actions().runningCount(this); }

void Node::visit(DrawList& list, const Affine& parentWorld) {
  // Returning here skips the children too, so hiding a node hides its subtree.
  if (!visible_) return;
  Affine world = parentWorld * localTransform();
  visitChildren(list, world, false);
  draw(list, world);
  visitChildren(list, world, true);
}

void Node::visitChildren(DrawList& list, const Affine& world, bool front) {
  // Runs twice per visit and sorts each time: z -1 is drawn in the first pass, z 0 and above in
  // the second.
  for (Node* child : sortedChildren())
    if ((child->z_ >= 0) == front) child->visit(list, world);
}

}  // namespace engine
