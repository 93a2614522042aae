/*
 * Steps the updates, components and timers of nodes from three lists of shared entries. Cancelling
 * only marks an entry dead; each run walks a snapshot of its list, tests the flag before touching
 * the node, and prunes at the end. Callbacks can therefore schedule and cancel during a run: a
 * cancellation counts at once, a new entry waits for the next run. Nodes are held as raw pointers,
 * so removeAllFor() must be called before a node is destroyed.
 */
#include "engine/stage/Ticker.h"

#include <algorithm>

#include "engine/act/TimedAction.h"
#include "engine/base/RcPtr.h"
#include "engine/nodes/Node.h"
#include "engine/stage/MainQueue.h"

namespace engine {

namespace {
template <class T>
void dropDead(std::vector<std::shared_ptr<T>>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const std::shared_ptr<T>& e) { return e->dead; }),
             list.end());
}
}  // namespace

void Ticker::everyFrame(Node* node, int priority) {
  // A node that is already scheduled keeps its first priority; stop it before scheduling it with
  // another.
  if (!node || isEveryFrame(node)) return;
  auto entry = std::make_shared<Update>(Update{node, priority, nextOrder_++});
  // Equal priorities fall back to the order number, so with priorities 0, 0, 5 in the list a new 0
  // goes in third, ahead of the 5.
  auto at = std::upper_bound(updates_.begin(), updates_.end(), entry, [](const auto& a, const auto& b) {
    return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
  });
  updates_.insert(at, entry);
}

void Ticker::stopEveryFrame(Node* node) {
  for (auto& u : updates_)
    if (u->node == node) u->dead = true;
}

bool Ticker::isEveryFrame(const Node* node) const {
  return std::any_of(updates_.begin(), updates_.end(), [node](const auto& u) { return !u->dead && u->node == node; });
}

void Ticker::addComponent(Node* node) {
  if (std::any_of(components_.begin(), components_.end(), [node](const auto& c) { return !c->dead && c->node == node; }))
    return;
  components_.push_back(std::make_shared<Update>(Update{node, 0, nextOrder_++}));
}

void Ticker::removeComponent(Node* node) {
  for (auto& c : components_)
    if (c->node == node) c->dead = true;
}

void Ticker::after(Node* node, const std::string& key, double delay, std::function<void()> fn) {
  arm(node, key, delay, std::move(fn), 1);
}

void Ticker::every(Node* node, const std::string& key, double interval, std::function<void()> fn, int repeats) {
  arm(node, key, interval, std::move(fn), repeats);
}

void Ticker::arm(Node* node, const std::string& key, double interval, std::function<void()> fn, int repeats) {
  // With repeats 0 this returns before the cancel, so a timer already armed under the key stays.
  if (!node || repeats == 0) return;
  cancel(node, key);
  timers_.push_back(std::make_shared<Timer>(Timer{node, key, interval, repeats, std::move(fn)}));
}

void Ticker::cancel(Node* node, const std::string& key) {
  for (auto& t : timers_)
    if (t->node == node && t->key == key) t->dead = true;
}

bool Ticker::hasTimer(const Node* node, const std::string& key) const {
  return std::any_of(timers_.begin(), timers_.end(),
                     [&](const auto& t) { return !t->dead && t->node == node && t->key == key; });
}

void Ticker::postToMain(std::function<void()> fn) { MainQueue::instance().post(std::move(fn)); }

void Ticker::runUpdates(double dt, uint64_t frame) {
  auto snapshot = updates_;
  for (auto& u : snapshot) {
    // A node that entered in frame 7 is skipped while frame is 7 and gets its first update in
    // frame 8.
    if (u->dead || !u->node->onStage() || u->node->enteredFrame() >= frame) continue;
    // Holds the node through its own update, which may release the last other reference to it.
    RcPtr<Node> keep(u->node);
    keep->update(float(dt));
  }
  prune();
}

void Ticker::runComponents(double dt) {
  auto snapshot = components_;
  for (auto& c : snapshot) {
    if (c->dead || !c->node->onStage()) continue;
    RcPtr<Node> keep(c->node);
    keep->stepComponent(float(dt));
  }
  prune();
}

void Ticker::runTimers(double dt) {
  auto snapshot = timers_;
  for (auto& t : snapshot) {
    if (t->dead || !t->node->onStage()) continue;
    t->elapsed += dt;
    if (t->elapsed < t->interval - kTimeEpsilon) continue;
    // The overshoot is dropped: a 1.0 s timer stepped by 0.4 s fires at 1.2 s and next at 2.4 s.
    t->elapsed = 0;
    // Marked dead before the callback, so hasTimer() is already false inside it and the callback
    // can arm the same key again. A negative count is never decremented.
    if (t->left > 0 && --t->left == 0) t->dead = true;
    RcPtr<Node> keep(t->node);
    auto fn = t->fn;
    if (fn) fn();
  }
  prune();
}

void Ticker::removeAllFor(const Node* node) {
  for (auto& u : updates_)
    if (u->node == node) u->dead = true;
  for (auto& c : components_)
    if (c->node == node) c->dead = true;
  for (auto& t : timers_)
    if (t->node == node) t->dead = true;
}

void Ticker::clear() {
  updates_.clear();
  components_.clear();
  timers_.clear();
}

void Ticker::prune() {
  dropDead(updates_);
  dropDead(components_);
  dropDead(timers_);
}

}  // namespace engine
