/*
 * Queues touch, key and text events and hands them to registered listeners in dispatchQueued().
 * Listeners are tried in the sequence built by ordered(), which follows drawing order for those
 * tied to nodes. A touch is offered when it begins, and the listeners that claim it get its later
 * events directly. A live focused listener takes keys alone, and text goes nowhere else. Callbacks
 * may add or remove listeners while events are handed out, so the loops run over copies and check
 * live() before each call.
 */
#include "engine/input/InputHub.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "engine/nodes/Node.h"

namespace engine {

namespace {

// Drawing order of every node on stage, visible or not.
void walk(Node* node, std::vector<Node*>& out) {
  // The search for the first z of 0 or more relies on children sorted by z. Children at -1, 0 and
  // 2 give the order -1, the node, 0, 2, each with its own subtree.
  std::vector<Node*> kids = node->sortedChildren();
  auto front = std::find_if(kids.begin(), kids.end(), [](Node* c) { return c->z() >= 0; });
  for (auto it = kids.begin(); it != front; ++it) walk(*it, out);
  out.push_back(node);
  for (auto it = front; it != kids.end(); ++it) walk(*it, out);
}

// Front-most first: rank 0 is drawn last.
std::unordered_map<const Node*, size_t> frontRanks(const std::vector<Node*>& roots) {
  std::vector<Node*> drawn;
  for (Node* root : roots) walk(root, drawn);
  // A stable sort keeps tree order among nodes of equal global z.
  std::stable_sort(drawn.begin(), drawn.end(), [](Node* a, Node* b) { return a->globalZ() < b->globalZ(); });
  std::unordered_map<const Node*, size_t> rank;
  for (size_t i = 0; i < drawn.size(); ++i) rank[drawn[i]] = drawn.size() - 1 - i;
  return rank;
}

}  // namespace

// A fixed listener has no node, so its registration and enabled flag alone decide.
bool InputHub::live(const Listener& l) {
  return l.registered_ && l.enabled_ && (!l.node_ || l.node_->onStage());
}

template <class L>
void InputHub::registerListener(std::vector<RcPtr<L>>& list, L* listener, Node* node, int priority) {
  // A listener already registered keeps its first node, priority and order.
  if (!listener || listener->registered_) return;
  listener->node_ = node;
  listener->priority_ = priority;
  listener->order_ = nextOrder_++;
  listener->registered_ = true;
  list.emplace_back(listener);
}

void InputHub::addTouchListener(TouchListener* listener, Node* node) {
  // A null node registers nothing, rather than becoming a fixed listener of priority 0.
  if (node) registerListener(touchListeners_, listener, node, 0);
}

void InputHub::addTouchListener(TouchListener* listener, int fixedPriority) {
  registerListener(touchListeners_, listener, nullptr, fixedPriority);
}

void InputHub::addKeyListener(KeyListener* listener, Node* node) {
  if (node) registerListener(keyListeners_, listener, node, 0);
}

void InputHub::addKeyListener(KeyListener* listener, int fixedPriority) {
  registerListener(keyListeners_, listener, nullptr, fixedPriority);
}

void InputHub::remove(Listener* listener) {
  if (!listener || !listener->registered_) return;
  RcPtr<Listener> keep(listener);  // its callback may be the caller
  // Copies of the lists held by a running dispatch, the claimers of a touch and keyFocus_ may
  // still refer to the listener; this flag makes live() turn it down there.
  listener->registered_ = false;
  auto drop = [listener](auto& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [listener](const auto& l) { return l.get() == listener; }),
               list.end());
  };
  drop(touchListeners_);
  drop(keyListeners_);
}

void InputHub::removeAllFor(const Node* node) {
  // Gathered first, because remove() erases from the lists being walked.
  std::vector<Listener*> gone;
  for (auto& l : touchListeners_)
    if (l->node_ == node) gone.push_back(l.get());
  for (auto& l : keyListeners_)
    if (l->node_ == node) gone.push_back(l.get());
  for (Listener* l : gone) remove(l);
}

template <class L>
std::vector<RcPtr<L>> InputHub::ordered(const std::vector<RcPtr<L>>& list, const std::vector<Node*>& roots) const {
  auto rank = frontRanks(roots);
  // Sorts by group, then by rank or priority, then by registration. Priority -5 has a key starting
  // (0, -5), the front-most node (1, 0) and fixed priority 0 (2, 0), so they run in that order. A
  // listener whose node is not under the given roots is left out.
  std::vector<std::pair<std::tuple<int, long long, uint64_t>, RcPtr<L>>> keyed;
  for (const auto& l : list) {
    if (l->node_) {
      auto it = rank.find(l->node_);
      if (it != rank.end()) keyed.push_back({{1, (long long)it->second, l->order_}, l});
    } else {
      keyed.push_back({{l->priority_ < 0 ? 0 : 2, l->priority_, l->order_}, l});
    }
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<RcPtr<L>> out;
  for (auto& k : keyed) out.push_back(k.second);
  return out;
}

void InputHub::queueTouch(TouchPhase phase, int id, Vec2 design, Vec2 view) {
  queue_.push_back({Event::Kind::Touch, phase, id, design, view, false, {}});
}

void InputHub::queueKey(int code, bool down) {
  queue_.push_back({Event::Kind::Key, TouchPhase::Began, code, {}, {}, down, {}});
}

void InputHub::queueText(std::string utf8) {
  queue_.push_back({Event::Kind::Text, TouchPhase::Began, 0, {}, {}, false, std::move(utf8)});
}

void InputHub::dispatchQueued(const std::vector<Node*>& roots) {
  std::vector<Event> batch;
  // Events queued by a callback land in the emptied queue and wait for the next dispatch.
  batch.swap(queue_);
  for (const Event& e : batch) {
    if (e.kind == Event::Kind::Key)
      key(e, roots);
    else if (e.kind == Event::Kind::Text)
      text(e);
    else if (e.phase == TouchPhase::Began)
      touchBegan(e, roots);
    else
      touchFollowUp(e);
  }
}

void InputHub::touchBegan(const Event& e, const std::vector<Node*>& roots) {
  // An id that begins again while still held first cancels the old touch, so its claimers see it
  // close.
  if (touches_.count(e.id)) touchFollowUp({Event::Kind::Touch, TouchPhase::Cancelled, e.id, e.design, e.view, false, {}});
  Active active;
  active.touch = {e.id, e.design, e.design, e.design, e.view, e.view, e.view};
  for (auto& listener : ordered(touchListeners_, roots)) {
    if (!live(*listener)) continue;
    // The callback may take its node off the stage; this reference keeps the node alive until the
    // call returns.
    RcPtr<Node> keepNode(listener->node());
    // Calling a copy lets the callback replace onBegan while it runs.
    auto began = listener->onBegan;
    if (!began || !began(active.touch)) continue;
    active.claimers.push_back(listener);
    // Swallowing counts only after a claim: a listener that declines lets the touch pass on.
    if (listener->swallows()) break;
  }
  // With no claimer nothing is stored, so later events of this id end at the lookup in
  // touchFollowUp().
  if (!active.claimers.empty()) touches_[e.id] = std::move(active);
}

void InputHub::touchFollowUp(const Event& e) {
  auto it = touches_.find(e.id);
  if (it == touches_.end()) return;
  Touch& t = it->second.touch;
  // A touch at (10, 10) that moves to (12, 10) reports 10 as its previous x and 12 as its current
  // one.
  t.previous = t.location;
  t.viewPrevious = t.viewLocation;
  t.location = e.design;
  t.viewLocation = e.view;
  // Touch and claimers are copied, and a finished touch is erased, before any callback runs: a
  // callback may call cancelAllTouches() or clear(), which would leave `t` and `it` invalid.
  Touch touch = t;
  std::vector<RcPtr<TouchListener>> claimers = it->second.claimers;
  if (e.phase != TouchPhase::Moved) touches_.erase(it);
  for (auto& listener : claimers) {
    if (!live(*listener)) continue;
    RcPtr<Node> keepNode(listener->node());
    auto fn = e.phase == TouchPhase::Moved ? listener->onMoved
              : e.phase == TouchPhase::Ended ? listener->onEnded
                                             : listener->onCancelled;
    if (fn) fn(touch);
  }
}

void InputHub::cancelAllTouches() {
  // Ids are gathered first because each cancel erases an entry. A callback may also close other
  // touches, hence the second lookup.
  std::vector<int> ids;
  for (auto& [id, active] : touches_) ids.push_back(id);
  for (int id : ids) {
    auto it = touches_.find(id);
    if (it == touches_.end()) continue;
    Touch t = it->second.touch;
    // Passing the last known position makes the cancel report no movement.
    touchFollowUp({Event::Kind::Touch, TouchPhase::Cancelled, id, t.location, t.viewLocation, false, {}});
  }
}

bool InputHub::focused() const { return keyFocus_ && live(*keyFocus_); }

void InputHub::key(const Event& e, const std::vector<Node*>& roots) {
  KeyEvent event(e.id);
  // The order is worked out anew for each key, so it reflects what earlier callbacks changed. With
  // focus, the other listeners get nothing even if the key is not consumed.
  auto listeners = focused() ? std::vector<RcPtr<KeyListener>>{keyFocus_} : ordered(keyListeners_, roots);
  for (auto& listener : listeners) {
    if (!live(*listener)) continue;
    RcPtr<Node> keepNode(listener->node());
    auto fn = e.down ? listener->onPressed : listener->onReleased;
    if (fn) fn(event);
    if (event.consumed()) break;
  }
}

void InputHub::text(const Event& e) {
  if (!focused()) return;
  RcPtr<KeyListener> listener = keyFocus_;
  RcPtr<Node> keepNode(listener->node());
  auto fn = listener->onText;
  if (fn) fn(e.text);
}

void InputHub::clear() {
  keyFocus_.reset();
  // Clearing the flags stops a dispatch in progress from calling these listeners and lets them be
  // registered again. Open touches are dropped without a call to onCancelled.
  for (auto& l : touchListeners_) l->registered_ = false;
  for (auto& l : keyListeners_) l->registered_ = false;
  touchListeners_.clear();
  keyListeners_.clear();
  queue_.clear();
  touches_.clear();
}

}  // namespace engine
